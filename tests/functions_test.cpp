// Each function of expressions at its landmarks, as the program writes the value: at 0, at 1, -1,
// i and -i, at tiny and huge arguments, at pi and its multiples, on each cut and just below it
// (with a zero imaginary part a value on a cut is the one above it), and where a large argument
// must be reduced exactly. Each was checked against mpmath at 3,000 bits. Each function within a
// few ulps, of the larger part of its value, of what mpmath computes at 4,000 bits
// (fixtures/complex_functions.h), for small, large, tiny parts and parts near 1. And random
// expressions with every function, and of circuits with phasors, the functions of degrees, || and
// prefixes in both forms, written as the x86-64 Linux build writes them: every build, processor
// and C++ library must write the same bytes. The functions of degrees within an ulp of each part
// for a real angle, and a few of the larger part elsewhere, of what mpmath computes at 2,400 bits
// (fixtures/degree_functions.h).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculator/expression.h"
#include "complex/complex.h"
#include "evaluated.h"
#include "fixtures/complex_functions.h"
#include "fixtures/degree_functions.h"
#include "fixtures/random_expressions.h"

namespace {

// The expression's value as -d 17 writes it, or its error.
std::string written_in_full(const char* text)
{
    // Evaluates the text through the same entry point a typed expression would take, so parsing,
    // evaluation and formatting are all under test here, and a mismatch can come from any of the
    // three.
    const expression::Value value = expression::evaluate(text);
    // A refused expression becomes ordinary text, so a case that should give a number then fails
    // its comparison with the evaluator's own message shown, and value.value is not read.
    if (!value.evaluated) {
        return "error: " + value.error;
    }
    char written[formatted_size];
    // Seventeen significant digits tell any two different doubles apart, so comparing this text
    // notices a change of a single ulp, which six digits would mostly hide. The arguments are
    // evaluated before the string is constructed, so format has filled the buffer by the time it
    // is copied, and its result bounds how much of the buffer is taken.
    return {written, format(written, value.value, 17)};
}

// One row of the landmark table: the expression as typed, and the exact text expected for its
// value.
struct Landmark {
    const char* text;
    // Holds the real part, a plus sign, then the imaginary part with its own sign and an i, so a
    // negative imaginary part reads "+-", as in "1+-1i". Both parts are always present, a zero one
    // as a plain "0", and the numbers carry up to six significant digits.
    const char* written;
};

// The rows run function by function over much the same arguments, so a new function can be given
// the same list. Arguments without a finite value have no row: log(0), atan(i), atanh(1) and
// exp(1e300) among them.
TEST(Functions, WriteTheirLandmarkValues)
{
    // Some values look like noise but are right. The double pi falls short of the true one by
    // 1.22465e-16, which is what sin(pi) must give, and tan(pi/2) is 1/6.12323e-17, or
    // 1.63312e+16. A step of 1e-300 below a cut flips a sign and leaves a trace: sqrt(-4-1e-300i)
    // has the real part 1e-300/(2*2) = 2.5e-301. At 1e22 neighbouring doubles are 2097152 apart,
    // so the angle can only be reduced with many digits of pi; sin and cos there must agree with
    // the parts of exp(i*1e22).
    const Landmark landmarks[] = {
        {"sqrt(0)", "0+0i"},
        {"sqrt(1)", "1+0i"},
        {"sqrt(-1)", "0+1i"},
        {"sqrt(i)", "0.707107+0.707107i"},
        {"sqrt(-i)", "0.707107+-0.707107i"},
        {"sqrt(1e-300)", "1e-150+0i"},
        {"sqrt(1e300)", "1e+150+0i"},
        {"sqrt(pi)", "1.77245+0i"},
        {"sqrt(2*pi)", "2.50663+0i"},
        {"sqrt(pi/2)", "1.25331+0i"},
        {"sqrt(2)", "1.41421+0i"},
        {"sqrt(-2)", "0+1.41421i"},
        {"sqrt(2i)", "1+1i"},
        {"sqrt(-2i)", "1+-1i"},
        {"sqrt(0.5)", "0.707107+0i"},
        {"sqrt(3+4i)", "2+1i"},
        {"sqrt(1+i)", "1.09868+0.45509i"},
        {"sqrt(-1e-300i)", "7.07107e-151+-7.07107e-151i"},
        {"sqrt(-4)", "0+2i"},
        {"sqrt(-4-1e-300i)", "2.5e-301+-2i"},
        {"exp(0)", "1+0i"},
        {"exp(1)", "2.71828+0i"},
        {"exp(-1)", "0.367879+0i"},
        {"exp(i)", "0.540302+0.841471i"},
        {"exp(-i)", "0.540302+-0.841471i"},
        {"exp(1e-300)", "1+0i"},
        {"exp(pi)", "23.1407+0i"},
        {"exp(2*pi)", "535.492+0i"},
        {"exp(pi/2)", "4.81048+0i"},
        {"exp(2)", "7.38906+0i"},
        {"exp(-2)", "0.135335+0i"},
        {"exp(2i)", "-0.416147+0.909297i"},
        {"exp(-2i)", "-0.416147+-0.909297i"},
        {"exp(0.5)", "1.64872+0i"},
        {"exp(3+4i)", "-13.1288+-15.2008i"},
        {"exp(1+i)", "1.46869+2.28736i"},
        {"exp(-1e-300i)", "1+-1e-300i"},
        {"log(1)", "0+0i"},
        {"log(-1)", "0+3.14159i"},
        {"log(i)", "0+1.5708i"},
        {"log(-i)", "0+-1.5708i"},
        {"log(1e-300)", "-690.776+0i"},
        {"log(1e300)", "690.776+0i"},
        {"log(pi)", "1.14473+0i"},
        {"log(2*pi)", "1.83788+0i"},
        {"log(pi/2)", "0.451583+0i"},
        {"log(2)", "0.693147+0i"},
        {"log(-2)", "0.693147+3.14159i"},
        {"log(2i)", "0.693147+1.5708i"},
        {"log(-2i)", "0.693147+-1.5708i"},
        {"log(0.5)", "-0.693147+0i"},
        {"log(3+4i)", "1.60944+0.927295i"},
        {"log(1+i)", "0.346574+0.785398i"},
        {"log(-1e-300i)", "-690.776+-1.5708i"},
        {"log(-1-1e-300i)", "0+-3.14159i"},
        {"log10(1)", "0+0i"},
        {"log10(-1)", "0+1.36438i"},
        {"log10(i)", "0+0.682188i"},
        {"log10(-i)", "0+-0.682188i"},
        {"log10(1e-300)", "-300+0i"},
        {"log10(1e300)", "300+0i"},
        {"log10(pi)", "0.49715+0i"},
        {"log10(2*pi)", "0.79818+0i"},
        {"log10(pi/2)", "0.19612+0i"},
        {"log10(2)", "0.30103+0i"},
        {"log10(-2)", "0.30103+1.36438i"},
        {"log10(2i)", "0.30103+0.682188i"},
        {"log10(-2i)", "0.30103+-0.682188i"},
        {"log10(0.5)", "-0.30103+0i"},
        {"log10(3+4i)", "0.69897+0.402719i"},
        {"log10(1+i)", "0.150515+0.341094i"},
        {"log10(-1e-300i)", "-300+-0.682188i"},
        {"cis(0)", "1+0i"},
        {"cis(1)", "0.540302+0.841471i"},
        {"cis(-1)", "0.540302+-0.841471i"},
        {"cis(i)", "0.367879+0i"},
        {"cis(-i)", "2.71828+0i"},
        {"cis(1e-300)", "1+1e-300i"},
        {"cis(1e300)", "-0.575386+-0.817882i"},
        {"cis(pi)", "-1+1.22465e-16i"},
        {"cis(2*pi)", "1+-2.44929e-16i"},
        {"cis(pi/2)", "6.12323e-17+1i"},
        {"cis(2)", "-0.416147+0.909297i"},
        {"cis(-2)", "-0.416147+-0.909297i"},
        {"cis(2i)", "0.135335+0i"},
        {"cis(-2i)", "7.38906+0i"},
        {"cis(0.5)", "0.877583+0.479426i"},
        {"cis(3+4i)", "-0.0181323+0.0025847i"},
        {"cis(1+i)", "0.198766+0.30956i"},
        {"cis(-1e-300i)", "1+0i"},
        {"sin(0)", "0+0i"},
        {"sin(1)", "0.841471+0i"},
        {"sin(-1)", "-0.841471+0i"},
        {"sin(i)", "0+1.1752i"},
        {"sin(-i)", "0+-1.1752i"},
        {"sin(1e-300)", "1e-300+0i"},
        {"sin(1e300)", "-0.817882+0i"},
        {"sin(pi)", "1.22465e-16+0i"},
        {"sin(2*pi)", "-2.44929e-16+0i"},
        {"sin(pi/2)", "1+0i"},
        {"sin(2)", "0.909297+0i"},
        {"sin(-2)", "-0.909297+0i"},
        {"sin(2i)", "0+3.62686i"},
        {"sin(-2i)", "0+-3.62686i"},
        {"sin(0.5)", "0.479426+0i"},
        {"sin(3+4i)", "3.85374+-27.0168i"},
        {"sin(1+i)", "1.29846+0.634964i"},
        {"sin(-1e-300i)", "0+-1e-300i"},
        {"cos(0)", "1+0i"},
        {"cos(1)", "0.540302+0i"},
        {"cos(-1)", "0.540302+0i"},
        {"cos(i)", "1.54308+0i"},
        {"cos(-i)", "1.54308+0i"},
        {"cos(1e-300)", "1+0i"},
        {"cos(1e300)", "-0.575386+0i"},
        {"cos(pi)", "-1+0i"},
        {"cos(2*pi)", "1+0i"},
        {"cos(pi/2)", "6.12323e-17+0i"},
        {"cos(2)", "-0.416147+0i"},
        {"cos(-2)", "-0.416147+0i"},
        {"cos(2i)", "3.7622+0i"},
        {"cos(-2i)", "3.7622+0i"},
        {"cos(0.5)", "0.877583+0i"},
        {"cos(3+4i)", "-27.0349+-3.85115i"},
        {"cos(1+i)", "0.83373+-0.988898i"},
        {"cos(-1e-300i)", "1+0i"},
        {"tan(0)", "0+0i"},
        {"tan(1)", "1.55741+0i"},
        {"tan(-1)", "-1.55741+0i"},
        {"tan(i)", "0+0.761594i"},
        {"tan(-i)", "0+-0.761594i"},
        {"tan(1e-300)", "1e-300+0i"},
        {"tan(1e300)", "1.42145+0i"},
        {"tan(pi)", "-1.22465e-16+0i"},
        {"tan(2*pi)", "-2.44929e-16+0i"},
        {"tan(pi/2)", "1.63312e+16+0i"},
        {"tan(2)", "-2.18504+0i"},
        {"tan(-2)", "2.18504+0i"},
        {"tan(2i)", "0+0.964028i"},
        {"tan(-2i)", "0+-0.964028i"},
        {"tan(0.5)", "0.546302+0i"},
        {"tan(3+4i)", "-0.000187346+0.999356i"},
        {"tan(1+i)", "0.271753+1.08392i"},
        {"tan(-1e-300i)", "0+-1e-300i"},
        {"asin(0)", "0+0i"},
        {"asin(1)", "1.5708+0i"},
        {"asin(-1)", "-1.5708+0i"},
        {"asin(i)", "0+0.881374i"},
        {"asin(-i)", "0+-0.881374i"},
        {"asin(1e-300)", "1e-300+0i"},
        {"asin(1e300)", "1.5708+691.469i"},
        {"asin(pi)", "1.5708+1.81153i"},
        {"asin(2*pi)", "1.5708+2.52463i"},
        {"asin(pi/2)", "1.5708+1.02323i"},
        {"asin(2)", "1.5708+1.31696i"},
        {"asin(-2)", "-1.5708+1.31696i"},
        {"asin(2i)", "0+1.44364i"},
        {"asin(-2i)", "0+-1.44364i"},
        {"asin(0.5)", "0.523599+0i"},
        {"asin(3+4i)", "0.633984+2.30551i"},
        {"asin(1+i)", "0.666239+1.06128i"},
        {"asin(-1e-300i)", "0+-1e-300i"},
        {"asin(2-1e-300i)", "1.5708+-1.31696i"},
        {"asin(-2-1e-300i)", "-1.5708+-1.31696i"},
        {"acos(0)", "1.5708+0i"},
        {"acos(1)", "0+0i"},
        {"acos(-1)", "3.14159+0i"},
        {"acos(i)", "1.5708+-0.881374i"},
        {"acos(-i)", "1.5708+0.881374i"},
        {"acos(1e-300)", "1.5708+0i"},
        {"acos(1e300)", "0+-691.469i"},
        {"acos(pi)", "0+-1.81153i"},
        {"acos(2*pi)", "0+-2.52463i"},
        {"acos(pi/2)", "0+-1.02323i"},
        {"acos(2)", "0+-1.31696i"},
        {"acos(-2)", "3.14159+-1.31696i"},
        {"acos(2i)", "1.5708+-1.44364i"},
        {"acos(-2i)", "1.5708+1.44364i"},
        {"acos(0.5)", "1.0472+0i"},
        {"acos(3+4i)", "0.936812+-2.30551i"},
        {"acos(1+i)", "0.904557+-1.06128i"},
        {"acos(-1e-300i)", "1.5708+1e-300i"},
        {"acos(2-1e-300i)", "5.7735e-301+1.31696i"},
        {"acos(-2-1e-300i)", "3.14159+1.31696i"},
        {"atan(0)", "0+0i"},
        {"atan(1)", "0.785398+0i"},
        {"atan(-1)", "-0.785398+0i"},
        {"atan(1e-300)", "1e-300+0i"},
        {"atan(1e300)", "1.5708+0i"},
        {"atan(pi)", "1.26263+0i"},
        {"atan(2*pi)", "1.41297+0i"},
        {"atan(pi/2)", "1.00388+0i"},
        {"atan(2)", "1.10715+0i"},
        {"atan(-2)", "-1.10715+0i"},
        {"atan(2i)", "1.5708+0.549306i"},
        {"atan(-2i)", "1.5708+-0.549306i"},
        {"atan(0.5)", "0.463648+0i"},
        {"atan(3+4i)", "1.44831+0.158997i"},
        {"atan(1+i)", "1.01722+0.402359i"},
        {"atan(-1e-300i)", "0+-1e-300i"},
        {"atan(2i-1e-300i)", "1.5708+0.549306i"},
        {"atan(-2i-1e-300i)", "1.5708+-0.549306i"},
        {"sinh(0)", "0+0i"},
        {"sinh(1)", "1.1752+0i"},
        {"sinh(-1)", "-1.1752+0i"},
        {"sinh(i)", "0+0.841471i"},
        {"sinh(-i)", "0+-0.841471i"},
        {"sinh(1e-300)", "1e-300+0i"},
        {"sinh(pi)", "11.5487+0i"},
        {"sinh(2*pi)", "267.745+0i"},
        {"sinh(pi/2)", "2.3013+0i"},
        {"sinh(2)", "3.62686+0i"},
        {"sinh(-2)", "-3.62686+0i"},
        {"sinh(2i)", "0+0.909297i"},
        {"sinh(-2i)", "0+-0.909297i"},
        {"sinh(0.5)", "0.521095+0i"},
        {"sinh(3+4i)", "-6.54812+-7.61923i"},
        {"sinh(1+i)", "0.634964+1.29846i"},
        {"sinh(-1e-300i)", "0+-1e-300i"},
        {"cosh(0)", "1+0i"},
        {"cosh(1)", "1.54308+0i"},
        {"cosh(-1)", "1.54308+0i"},
        {"cosh(i)", "0.540302+0i"},
        {"cosh(-i)", "0.540302+0i"},
        {"cosh(1e-300)", "1+0i"},
        {"cosh(pi)", "11.592+0i"},
        {"cosh(2*pi)", "267.747+0i"},
        {"cosh(pi/2)", "2.50918+0i"},
        {"cosh(2)", "3.7622+0i"},
        {"cosh(-2)", "3.7622+0i"},
        {"cosh(2i)", "-0.416147+0i"},
        {"cosh(-2i)", "-0.416147+0i"},
        {"cosh(0.5)", "1.12763+0i"},
        {"cosh(3+4i)", "-6.58066+-7.58155i"},
        {"cosh(1+i)", "0.83373+0.988898i"},
        {"cosh(-1e-300i)", "1+0i"},
        {"tanh(0)", "0+0i"},
        {"tanh(1)", "0.761594+0i"},
        {"tanh(-1)", "-0.761594+0i"},
        {"tanh(i)", "0+1.55741i"},
        {"tanh(-i)", "0+-1.55741i"},
        {"tanh(1e-300)", "1e-300+0i"},
        {"tanh(1e300)", "1+0i"},
        {"tanh(pi)", "0.996272+0i"},
        {"tanh(2*pi)", "0.999993+0i"},
        {"tanh(pi/2)", "0.917152+0i"},
        {"tanh(2)", "0.964028+0i"},
        {"tanh(-2)", "-0.964028+0i"},
        {"tanh(2i)", "0+-2.18504i"},
        {"tanh(-2i)", "0+2.18504i"},
        {"tanh(0.5)", "0.462117+0i"},
        {"tanh(3+4i)", "1.00071+0.00490826i"},
        {"tanh(1+i)", "1.08392+0.271753i"},
        {"tanh(-1e-300i)", "0+-1e-300i"},
        {"asinh(0)", "0+0i"},
        {"asinh(1)", "0.881374+0i"},
        {"asinh(-1)", "-0.881374+0i"},
        {"asinh(i)", "0+1.5708i"},
        {"asinh(-i)", "0+-1.5708i"},
        {"asinh(1e-300)", "1e-300+0i"},
        {"asinh(1e300)", "691.469+0i"},
        {"asinh(pi)", "1.8623+0i"},
        {"asinh(2*pi)", "2.5373+0i"},
        {"asinh(pi/2)", "1.2334+0i"},
        {"asinh(2)", "1.44364+0i"},
        {"asinh(-2)", "-1.44364+0i"},
        {"asinh(2i)", "1.31696+1.5708i"},
        {"asinh(-2i)", "1.31696+-1.5708i"},
        {"asinh(0.5)", "0.481212+0i"},
        {"asinh(3+4i)", "2.29991+0.917617i"},
        {"asinh(1+i)", "1.06128+0.666239i"},
        {"asinh(-1e-300i)", "0+-1e-300i"},
        {"asinh(2i-1e-300i)", "1.31696+1.5708i"},
        {"asinh(-2i-1e-300i)", "1.31696+-1.5708i"},
        {"acosh(0)", "0+1.5708i"},
        {"acosh(1)", "0+0i"},
        {"acosh(-1)", "0+3.14159i"},
        {"acosh(i)", "0.881374+1.5708i"},
        {"acosh(-i)", "0.881374+-1.5708i"},
        {"acosh(1e-300)", "0+1.5708i"},
        {"acosh(1e300)", "691.469+0i"},
        {"acosh(pi)", "1.81153+0i"},
        {"acosh(2*pi)", "2.52463+0i"},
        {"acosh(pi/2)", "1.02323+0i"},
        {"acosh(2)", "1.31696+0i"},
        {"acosh(-2)", "1.31696+3.14159i"},
        {"acosh(2i)", "1.44364+1.5708i"},
        {"acosh(-2i)", "1.44364+-1.5708i"},
        {"acosh(0.5)", "0+1.0472i"},
        {"acosh(3+4i)", "2.30551+0.936812i"},
        {"acosh(1+i)", "1.06128+0.904557i"},
        {"acosh(-1e-300i)", "1e-300+-1.5708i"},
        {"acosh(0.5-1e-300i)", "1.1547e-300+-1.0472i"},
        {"acosh(-2-1e-300i)", "1.31696+-3.14159i"},
        {"atanh(0)", "0+0i"},
        {"atanh(i)", "0+0.785398i"},
        {"atanh(-i)", "0+-0.785398i"},
        {"atanh(1e-300)", "1e-300+0i"},
        {"atanh(1e300)", "1e-300+1.5708i"},
        {"atanh(pi)", "0.329765+1.5708i"},
        {"atanh(2*pi)", "0.16052+1.5708i"},
        {"atanh(pi/2)", "0.752469+1.5708i"},
        {"atanh(2)", "0.549306+1.5708i"},
        {"atanh(-2)", "-0.549306+1.5708i"},
        {"atanh(2i)", "0+1.10715i"},
        {"atanh(-2i)", "0+-1.10715i"},
        {"atanh(0.5)", "0.549306+0i"},
        {"atanh(3+4i)", "0.117501+1.40992i"},
        {"atanh(1+i)", "0.402359+1.01722i"},
        {"atanh(-1e-300i)", "0+-1e-300i"},
        {"atanh(2-1e-300i)", "0.549306+-1.5708i"},
        {"atanh(-2-1e-300i)", "-0.549306+-1.5708i"},
        {"abs(0)", "0+0i"},
        {"abs(1)", "1+0i"},
        {"abs(-1)", "1+0i"},
        {"abs(i)", "1+0i"},
        {"abs(-i)", "1+0i"},
        {"abs(1e-300)", "1e-300+0i"},
        {"abs(1e300)", "1e+300+0i"},
        {"abs(pi)", "3.14159+0i"},
        {"abs(2*pi)", "6.28319+0i"},
        {"abs(pi/2)", "1.5708+0i"},
        {"abs(2)", "2+0i"},
        {"abs(-2)", "2+0i"},
        {"abs(2i)", "2+0i"},
        {"abs(-2i)", "2+0i"},
        {"abs(0.5)", "0.5+0i"},
        {"abs(3+4i)", "5+0i"},
        {"abs(1+i)", "1.41421+0i"},
        {"abs(-1e-300i)", "1e-300+0i"},
        {"arg(0)", "0+0i"},
        {"arg(1)", "0+0i"},
        {"arg(-1)", "3.14159+0i"},
        {"arg(i)", "1.5708+0i"},
        {"arg(-i)", "-1.5708+0i"},
        {"arg(1e-300)", "0+0i"},
        {"arg(1e300)", "0+0i"},
        {"arg(pi)", "0+0i"},
        {"arg(2*pi)", "0+0i"},
        {"arg(pi/2)", "0+0i"},
        {"arg(2)", "0+0i"},
        {"arg(-2)", "3.14159+0i"},
        {"arg(2i)", "1.5708+0i"},
        {"arg(-2i)", "-1.5708+0i"},
        {"arg(0.5)", "0+0i"},
        {"arg(3+4i)", "0.927295+0i"},
        {"arg(1+i)", "0.785398+0i"},
        {"arg(-1e-300i)", "-1.5708+0i"},
        {"exp(i*1e22)", "0.523215+-0.852201i"},
        {"sin(1e22)", "-0.852201+0i"},
        {"cos(1e22)", "0.523215+0i"},
        {"e^(i*pi)", "-1+1.22465e-16i"},
        {"log(1+1e-10i)", "5e-21+1e-10i"},
        {"log(0.6+0.8i)", "2.22045e-17+0.927295i"},
        {"tanh(-30+i)", "-1+1.59245e-26i"},
        {"ln(-1)", "0+3.14159i"},
    };
    for (const Landmark& landmark : landmarks) {
        // The comparison is of text, so a zero written with a minus sign would fail where a
        // numeric comparison would accept it. An EXPECT lets the loop go on, and the expression
        // added to the message says which row failed.
        EXPECT_EQ(evaluated(landmark.text), landmark.written) << landmark.text;
    }
}

// Finite true values that a value on the way beyond the range, or below it, once refused.
TEST(Functions, GiveEveryFiniteValue)
{
    // The atanh and atan rows sit so near a pole that the square of the small part is below the
    // normal range or zero: for atanh(1+1e-160i) the real part is half of log(2/1e-160), or
    // 184.553. The tan and tanh rows have an angle whose double is beyond the range, 2e308 for
    // 1e308, and 1.8e308 for 9e307, just over the limit of about 1.7977e308. The rows also mirror
    // each other, since tan(x+yi) is tanh(y+xi) with its parts exchanged.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"atanh(1+1e-160i)", "184.553+0.785398i"}, {"atanh(-1-1e-300i)", "-345.734+-0.785398i"},
        {"atan(1e-160+1i)", "0.785398+184.553i"},  {"atan(-1e-154-1i)", "-0.785398+-177.646i"},
        {"tan(1e308+30i)", "-1.41546e-26+1i"},     {"tan(-9e307-23i)", "-1.1212e-20+-1i"},
        {"tanh(30+1e308i)", "1+-1.41546e-26i"},    {"tanh(-23+9e307i)", "-1+1.1212e-20i"},
    };
    // The row type has no name, so the loop variable has to be auto; the reference avoids copying
    // each row.
    for (const auto& c : cases) {
        EXPECT_EQ(evaluated(c.text), c.written) << c.text;
    }
}

// A product or quotient whose exact value is below the normal range is rounded once, on the x87
// unit too, whose register rounds it to 53 bits first; and so is what a function makes of it.
TEST(Functions, RoundBelowTheNormalRangeOnceOnEveryBuild)
{
    // Rounding twice goes wrong at ties. The first product, about 2.02e-308, lies just under the
    // least normal double, 2.225e-308, where only 52 bits are left; rounded to 53 bits first, it
    // can land exactly halfway between two doubles, and the second rounding then goes to the even
    // one, whatever the true value was. At the far end, (5e-324)*0.75 is three quarters of the
    // least double and must round up to it, not down to zero.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"(23478205.923242494)*(8.59433456e-316)", "2.017795565008974e-308+0i"},
        {"sin(4.562339259193457e-309+588.5789092272969i)",
         "9.4347418794899865e-54+2.0679614871862656e+255i"},
        {"(3e-160)*(7e-160)", "2.0999766210836343e-319+0i"},
        {"1e-300/3e10", "3.3333333333331585e-311+0i"},
        {"(5e-324)*0.75", "4.9406564584124654e-324+0i"},
        {"2.5e-310/3", "8.3333333333333902e-311+0i"},
        {"(1e-200+1e-200i)*(3e-110+7e-111i)", "2.2999999999999782e-310+3.7000000000000035e-310i"},
        {"(1+2i)/(3e307+4e307i)", "4.3999999999999999e-308+8.0000000000000003e-309i"},
        {"exp(-709.5)*0.3", "2.2140444942037756e-309+0i"},
        // A part below the normal range beside a large one keeps its digits.
        {"exp(700+5e-324i)", "1.0142320547350045e+304+5.0109721515554451e-20i"},
        {"sinh(-186.06+5e-324i)", "-3.1900780383062069e+80+1.5761079662797329e-243i"},
        {"sin(3.33926436e-316+22.666310994562465i)", "1.1653988792425171e-306+3489986880.5624475i"},
        // Where a sine in degrees is below the least double, and its product not.
        {"cisd(5e-324-700i)", "202259.0871023887+1.7440517298196003e-320i"},
        {"sind(5e-324+700i)", "8.7202586490980015e-321+101129.54354872227i"},
        {"cosd(-1e-310+650i)", "42255.633346544826+7.3749992920619476e-308i"},
        // Where |z| itself is beyond the range.
        {"atan(1.5873698696131487e+308-1.078036742296064e+308i)",
         "1.5707963267948966+-2.9279309368530781e-309i"},
    };
    // These go through written_in_full because the differences at stake are in the last bit, which
    // the six digits of the landmark table would not show.
    for (const auto& c : cases) {
        EXPECT_EQ(written_in_full(c.text), c.written) << c.text;
    }
}

// A power that is not whole is e^(w log z) with the exponent and its angle as pairs: each part
// within two ulps of mpmath's value, where exp of the rounded product was hundreds of ulps off
// (10^268.5 921, (1e200-3e199i)^1.3 286, (0.6+0.8i)^(1e15+0.5) in the fifth digit); x^0.5 is
// sqrt(x) and e^w is exp(w), byte for byte.
TEST(Functions, TakePowersWithinTwoUlpsOfEachPart)
{
    // The pairs matter most where the exponent is large. For (0.6+0.8i)^(1e15+0.5) the angle is
    // about 9.27e14 radians, where doubles are 0.125 apart, so a rounded product would spoil the
    // result. The modulus counts too: the doubles 0.6 and 0.8 give a log of 2.22e-17, which times
    // 1e15 is 0.0222, so the result has modulus 1.0224 and not 1. (3+4i)^2.5 is (2+i)^5, exactly
    // -38+41i, and (-2)^1000.5 turns by 500 whole turns and a quarter, so its real part is exactly
    // 0. (-8)^(1/3) is the principal root, not -2.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"25^0.5", "5+0i"},
        {"9^0.5", "3+0i"},
        {"2^0.5", "1.4142135623730951+0i"},
        {"e^40", "2.3538526683702e+17+0i"},
        {"10^268.5", "3.1622776601683792e+268+0i"},
        {"2^888.5", "2.9184425424202859e+267+0i"},
        {"(3+4i)^2.5", "-38+41i"},
        {"i^i", "0.2078795763507619+0i"},
        {"(-2)^1000.5", "0+1.5153420044823246e+301i"},
        {"(1e-310+1e-310i)^0.7", "1.0867415827567826e-217+6.659560984177934e-218i"},
        {"(0.6+0.8i)^(1e15+0.5)", "-0.62684674660797646+0.80775795492851898i"},
        {"(-8)^(1/3)", "1.0000000000000002+1.7320508075688772i"},
        {"(-0.5-3i)^(-7.25+2i)", "-0.0063141035639714153+0.0079199184778606015i"},
        {"(1e200-3e199i)^1.3", "9.8260213168983625e+259+-3.9120402809704915e+259i"},
        {"(-1e-5+2i)^(300.5-0.25i)", "3.4880886097084794e+90+2.4567016358886626e+90i"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written_in_full(c.text), c.written) << c.text;
    }
    // Compares the parts as doubles with no tolerance, since both spellings should reach the same
    // result; zeros of either sign count as equal. One check covers both parts, and its message
    // names the two expressions.
    const auto expect_same = [](const std::string& one, const std::string& other) {
        const Complex a = expression::evaluate(one).value;
        const Complex b = expression::evaluate(other).value;
        EXPECT_TRUE(a.re == b.re && a.im == b.im) << one << " and " << other;
    };
    // The loop variable is a std::string and not auto, because the list holds character pointers,
    // which could not be joined to "(" with a plus. The brackets make the power apply to the whole
    // argument, such as 3+4i or -4, instead of to its last term.
    for (const std::string x : {"2", "3", "1e-300", "7.5e300", "0.1", "-4", "3+4i"}) {
        expect_same("(" + x + ")^0.5", "sqrt(" + x + ")");
    }
    // The double e is itself rounded, low by a relative 5.3e-17. Taking its log and multiplying by
    // 700.25 would turn that into a relative error of about 3.7e-14, more than a hundred ulps, so
    // equality with exp holds only if the base e stands for the exact number.
    for (const std::string w : {"40", "-3.5", "700.25", "1+2i"}) {
        expect_same("e^(" + w + ")", "exp(" + w + ")");
    }
}

// Near |z| = 1, log's real part is log1p of x^2 + y^2 - 1, made from the exact squares however
// much of them cancels; far from 1, the modulus is scaled first.
TEST(Functions, TakeLogsRealPartExactlyNearTheUnitCircle)
{
    // In the first row x is 1 - 2^-51 and y is 2^-25 - 2^-78. Their squares cancel down to x^2 +
    // y^2 - 1 = 2^-156, about 1.09e-47, and half of that is the 5.47e-48 expected; squares rounded
    // to doubles would lose it altogether. In the same way log(1+1e-20i) needs y^2/2 = 5e-41,
    // although 1 + 1e-40 rounds to 1. In the last rows, squaring the argument would overflow or
    // vanish.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"log(0.9999999999999996+2.980232238769531e-08i)",
         "5.4738221262688167e-48+2.9802322387695312e-08i"},
        {"log(0.8969805514025228+0.44207000622709774i)",
         "8.3214065392988903e-20+0.45790511384862631i"},
        {"log(1+1e-20i)", "4.9999999999999996e-41+9.9999999999999995e-21i"},
        {"log(0.6+0.8i)", "2.2204460492503132e-17+0.9272952180016123i"},
        // Far from 1, from a modulus that neither overflows nor loses digits below the normal
        // range.
        {"log(7e-323-9.04e-322i)", "-739.22766796468386+-1.4944423210001669i"},
        {"log(1e-310)", "-713.80137882815416+0i"},
        {"log(1.7976931348623157e308)", "709.78271289338397+0i"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written_in_full(c.text), c.written) << c.text;
    }
}

// The expected text is stored, not worked out again, so this test shows that a value has not moved
// and leaves its accuracy to the ulp tests below. Any intended change to rounding, formatting or
// error wording that reaches these expressions needs the table written anew.
TEST(Functions, WriteTheSameBytesOnEveryBuild)
{
    for (const WrittenExpression& expression : random_expressions) {
        EXPECT_EQ(evaluated(expression.text), expression.written) << expression.text;
    }
}

TEST(Functions, WriteTheSameBytesOfCircuitsInBothFormsOnEveryBuild)
{
    // Each circuit is checked twice, first as real and imaginary parts through evaluated, then in
    // polar form with the angle in degrees. The second check evaluates the text again because
    // evaluated hands back only a string, while format_polar needs the value.
    for (const WrittenCircuit& circuit : random_circuits) {
        EXPECT_EQ(evaluated(circuit.text), circuit.written) << circuit.text;
        const expression::Value value = expression::evaluate(circuit.text);
        char polar[polar_formatted_size];
        // A circuit that cannot be evaluated must give the same "error: " text in the polar
        // column, so format_polar is called only for a value that exists. Its result bounds the
        // text taken from the buffer.
        const std::string written =
            value.evaluated ? std::string(polar, format_polar(polar, value.value, default_digits,
                                                              Angle::degrees))
                            : "error: " + value.error;
        EXPECT_EQ(written, circuit.polar) << circuit.text;
    }
}

// A statement can have several values, and the expected text holds them one to a line, in order,
// at 17 digits.
TEST(Functions, WriteTheSameBytesOfStatementsOfSeveralArgumentsOnEveryBuild)
{
    for (const WrittenStatement& statement : random_statements) {
        const expression::Value value = expression::evaluate_statement(statement.text);
        // Starts with the error or with nothing. After an error the loop below adds no values, so
        // the text stays just the message.
        std::string written = value.evaluated ? "" : "error: " + value.error;
        char text[formatted_size];
        // An empty value.all means that the single result is in value.value, so it is wrapped in a
        // vector of one and both kinds take the same path. The conditional makes a temporary
        // vector, a copy of value.all in the other case, which the range-based for keeps alive
        // until the loop ends.
        for (const Complex& each :
             value.all.empty() ? std::vector<Complex>{value.value} : value.all) {
            if (value.evaluated) {
                // The newline goes before each value but the first, so the text has none at its
                // start or end. The buffer is reused for every value, which works because its text
                // is copied into the string before the next one is formatted.
                written +=
                    (written.empty() ? "" : "\n") + std::string(text, format(text, each, 17));
            }
        }
        EXPECT_EQ(written, statement.written) << statement.text;
    }
}

TEST(Functions, AreWithinAFewUlpsOfTheLargerPart)
{
    // The limit in ulps of the larger part, looser than the one for each part in the test after
    // the next function.
    constexpr double few = 4;
    for (const ComplexCase& c : complex_cases) {
        const expression::Function function = expression::function_named(c.function);
        // An ASSERT and not an EXPECT, because the function is called next: a name that is not
        // known must end the test here, before a null pointer is called.
        ASSERT_NE(function, nullptr) << c.function;
        // The fixture's doubles go straight to the function, with no parsing or formatting
        // between, so the error measured is the function's own.
        const Complex value = function(parts(c.x, c.y));
        // Both parts are measured by the larger one. Beside a part of 1e300, whose ulp is about
        // 1.5e284, an error in a small part would go unseen, which is why a later test measures
        // each part by itself.
        const double larger = std::fmax(std::fabs(c.re), std::fabs(c.im));
        // The distance between doubles of the larger part's size.
        const double ulp = std::nextafter(larger, HUGE_VAL) - larger;
        const double off = std::fmax(std::fabs(value.re - c.re), std::fabs(value.im - c.im));
        // Hexadecimal output shows the exact bits of argument and result, so a failing case can be
        // repeated without rounding; defaultfloat then puts the stream back.
        EXPECT_LE(off / ulp, few) << c.function << "(" << std::hexfloat << c.x << " + " << c.y
                                  << "i) is " << value.re << " + " << value.im << "i, not " << c.re
                                  << " + " << c.im << "i" << std::defaultfloat;
    }
}

// How many ulps of size value is from expected.
double ulps_off(double value, double expected, double size)
{
    // Returns early for equal values, which covers zeros of opposite sign and also equal
    // infinities, whose difference would not be a number.
    if (value == expected) {
        return 0;
    }
    // The spacing is that of size and not of expected, so the caller chooses the measure: the
    // part's own magnitude, or that of the larger part. With size 1 an ulp is 2^-52, and a value
    // of 1 + 2^-52 against 1 is one ulp off. With size 0 it is 2^-1074, the least double, so a
    // part expected to be zero allows next to nothing: 1e-300 would count as some 2e23 ulps.
    const double ulp = std::nextafter(size, HUGE_VAL) - size;
    return std::fabs(value - expected) / (ulp == 0 ? 0x1p-1074 : ulp);
}

// Each part, the small one beside a large one too, is within two ulps of itself over the
// fixture: exp, sin, cos, sinh and cosh scale before they multiply, and log takes |z|^2 - 1
// exactly near the unit circle (measured here: tan, tanh, cosh and asinh 2, every other 1).
TEST(Functions, AreWithinTwoUlpsOfEachPart)
{
    for (const ComplexCase& c : complex_cases) {
        const Complex value = expression::function_named(c.function)(parts(c.x, c.y));
        // Each part gets its own magnitude as the size, and the worse of the two is kept. This is
        // the stricter measure: a tiny part beside a huge one has to be right in its own last
        // digits.
        const double off = std::fmax(ulps_off(value.re, c.re, std::fabs(c.re)),
                                     ulps_off(value.im, c.im, std::fabs(c.im)));
        EXPECT_LE(off, 2) << c.function << "(" << std::hexfloat << c.x << " + " << c.y << "i) is "
                          << value.re << " + " << value.im << "i, not " << c.re << " + " << c.im
                          << "i" << std::defaultfloat;
    }
}

TEST(Functions, OfDegreesAreWithinAnUlpOfEachPartForARealAngleAndAFewOfTheLargerElsewhere)
{
    for (const ComplexCase& c : degree_cases) {
        const expression::Function function = expression::function_named(c.function);
        ASSERT_NE(function, nullptr) << c.function;
        const Complex value = function(parts(c.x, c.y));
        // True only if the angle and the expected result both lack an imaginary part. A function
        // such as cisd, which gives 0.5 as its imaginary part at 30 degrees, falls under the other
        // measure even for a real angle.
        const bool real = c.y == 0 && c.im == 0;
        const double larger = std::fmax(std::fabs(c.re), std::fabs(c.im));
        // For a real case only the real part is measured, against its own ulp: an expected 0.5
        // allows 2^-53. Otherwise both parts are measured by the larger one. The limit below
        // follows the same choice, 1 ulp or 4.
        const double off =
            real ? ulps_off(value.re, c.re, std::fabs(c.re))
                 : std::fmax(ulps_off(value.re, c.re, larger), ulps_off(value.im, c.im, larger));
        EXPECT_LE(off, real ? 1 : 4)
            << c.function << "(" << std::hexfloat << c.x << " + " << c.y << "i) is " << value.re
            << " + " << value.im << "i, not " << c.re << " + " << c.im << "i" << std::defaultfloat;
        // The measure above leaves out the imaginary part of a real case, so it is checked here,
        // and it must be zero exactly, not merely small; a zero of either sign passes.
        if (real) {
            EXPECT_EQ(value.im, 0) << c.function << "(" << std::hexfloat << c.x << ")";
        }
    }
}

}  // namespace
