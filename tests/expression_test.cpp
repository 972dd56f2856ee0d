// Expressions as -e takes them: their values as the program writes them, the errors it finds and
// where, and random expressions against an evaluation of their own.
#include "calculator/expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/calculation.h"
#include "calculator/help.h"
#include "evaluated.h"

namespace {

// The expected text is compared whole. Some tables spell out the prefix "error: " in it, while the
// table of errors leaves it to the loop, so a row cannot be moved between them unchanged.
struct Case {
    const char* text;
    const char* expected;
};

TEST(Expression, WritesEachValueAsTheDialogueWritesItsResults)
{
    // Parts have six significant digits, and the plus stays before a negative imaginary part.
    // Powers group from the right and bind tighter than a sign: 2^3^2 is 2^9 = 512, and -2^2 is
    // -4. Zeros come out without a sign, which also decides branches: arg(0*-1) is 0 and not pi,
    // and sqrt(1/(-4)) is +0.5i. A number too small for a double, 1e-400, reads as 0 and is no
    // error.
    const Case cases[] = {
        {"1", "1+0i"},
        {"1.5", "1.5+0i"},
        {".5", "0.5+0i"},
        {"2e3", "2000+0i"},
        {"2.5E-3", "0.0025+0i"},
        {"2i", "0+2i"},
        {"3.5j", "0+3.5i"},
        {"i", "0+1i"},
        {"j*j", "-1+0i"},
        {"1e10", "1e+10+0i"},
        {"(1+2j)*(3+4j)", "-5+10i"},
        {" ( 1 + 2i ) * ( 3 + 4i ) ", "-5+10i"},
        {"\t3-4i", "3+-4i"},
        {"1+2*3", "7+0i"},
        {"(1+2)*3", "9+0i"},
        {"8/2/2", "2+0i"},
        {"8-2-2", "4+0i"},
        {"2^3^2", "512+0i"},
        {"-2^2", "-4+0i"},
        {"2^-1", "0.5+0i"},
        {"--2", "2+0i"},
        {"+2", "2+0i"},
        {"-0", "0+0i"},
        {"(1+i)^8", "16+0i"},
        {"i^4", "1+0i"},
        {"-5*-1", "5+0i"},
        {"0*-1", "0+0i"},
        {"sqrt(1/(-4))", "0+0.5i"},
        {"arg(0*-1)", "0+0i"},
        {"1E-2J", "0+0.01i"},
        {"2I", "0+2i"},
        {"J", "0+1i"},
        {"2**10", "1024+0i"},
        {"2**-1", "0.5+0i"},
        {"1\n+\t2\r\f\v", "3+0i"},
        {"2^0.5", "1.41421+0i"},
        {"(-8)^(1/3)", "1+1.73205i"},
        {"i^i", "0.20788+0i"},
        {"0^0.5", "0+0i"},
        {"0^(1+i)", "0+0i"},
        {"(1+2i)^3", "-11+-2i"},
        {"2^-1024", "5.56268e-309+0i"},
        {"10^-309", "1e-309+0i"},
        {"2^-1074", "4.94066e-324+0i"},
        {"2^1023", "8.98847e+307+0i"},
        {"(-1)^1e300", "1+0i"},
        {"1.0000001^1e9", "2.6881e+43+0i"},
        {"(0.6+0.8i)^1e15", "-0.199428+1.00282i"},
        {"2^0", "1+0i"},
        {"0^0", "1+0i"},
        {"(1+i)^-2", "0+-0.5i"},
        {"(-1)^999999", "-1+0i"},
        {"(1+2i)/(3+4i)", "0.44+0.08i"},
        {"1/(1e300+1e300i)", "5e-301+-5e-301i"},
        {"1e300i/(1e300+1e300i)", "0.5+0.5i"},
        {"1/i", "0+-1i"},
        {"(2147483647-2147483648i)*(2147483647-2147483646i)", "0+-9.22337e+18i"},
        {"re(3+4i)", "3+0i"},
        {"im(3+4i)", "4+0i"},
        {"abs(3+4i)", "5+0i"},
        {"arg(-1)", "3.14159+0i"},
        {"arg(i)", "1.5708+0i"},
        {"conj(3)", "3+0i"},
        {"conj(3+4i)", "3+-4i"},
        {"sqrt(-4)", "0+2i"},
        {"sqrt(2i)", "1+1i"},
        {"exp(0)", "1+0i"},
        {"log(1)", "0+0i"},
        {"log(-1)", "0+3.14159i"},
        {"abs(sqrt(3+4i))", "2.23607+0i"},
        {"1e-400", "0+0i"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluated(c.text), c.expected) << c.text;
    }
}

TEST(Expression, TellsWhatIsWrongAndWhere)
{
    // Columns count from 1, and an error at the end of the text points one past it: three blanks
    // give column 4. An operation that fails is placed at its operator, a function at its name. In
    // 1/(1e308*10) the product at column 9 is reported, although dividing 1 by infinity would give
    // a finite 0, so intermediate values count too. The hint about * appears where an operand
    // follows, as in 2x, and not for 1 $.
    const Case cases[] = {
        {"", "expected a number, i, j, a function or '(' at column 1"},
        {"   ", "expected a number, i, j, a function or '(' at column 4"},
        {"(1+2i", "expected ')' at column 6"},
        {"1+", "expected a number, i, j, a function or '(' at column 3"},
        {"2x", "expected an operator at column 2 (write * for a product)"},
        {"2 i", "expected an operator at column 3 (write * for a product)"},
        {"1 2", "expected an operator at column 3 (write * for a product)"},
        {"(1+2i)(3+4i)", "expected an operator at column 7 (write * for a product)"},
        {"2pi", "expected an operator at column 2 (write * for a product)"},
        {"2 (3)", "expected an operator at column 3 (write * for a product)"},
        {"(1+2i))", "unexpected ')' at column 7"},
        {"1 ) 2", "unexpected ')' at column 3"},
        {"1 $", "expected an operator at column 3"},
        {")", "expected a number, i, j, a function or '(' at column 1"},
        {"sine(1)", "unknown function 'sine' at column 1"},
        {"2*x", "unknown name 'x' at column 3"},
        {"pi(2)", "expected an operator at column 3 (write * for a product)"},
        {"abs 3", "expected '(' at column 5"},
        {"abs()", "expected a number, i, j, a function or '(' at column 5"},
        {"1/0", "division by zero at column 2"},
        {"1/(1-1)", "division by zero at column 2"},
        {"0^-1", "division by zero at column 2"},
        {"0^-0.5", "division by zero at column 2"},
        {"0^i", "division by zero at column 2"},
        {"2^1e300", "a value on the way is not finite at column 2"},
        // The exponent's parts overflow the other way from each other: inf less inf.
        {"(-1e300)^(1e308+1e308i)", "a value on the way is not finite at column 9"},
        {"exp(1000)", "a value on the way is not finite at column 1"},
        {"atanh(1)", "a value on the way is not finite at column 1"},
        {"1e308*10", "a value on the way is not finite at column 6"},
        {"1/(1e308*10)", "a value on the way is not finite at column 9"},
        {"2^999999", "a value on the way is not finite at column 2"},
        {"log(0)", "a value on the way is not finite at column 1"},
        {"log10(0)", "a value on the way is not finite at column 1"},
        {"atan(i)", "a value on the way is not finite at column 1"},
        {"atanh(-1)", "a value on the way is not finite at column 1"},
        {"cosh(1e300)", "a value on the way is not finite at column 1"},
        {"1e400", "number beyond the range of a double at column 1"},
        {"1+1e400i", "number beyond the range of a double at column 3"},
        {"1..2", "expected an operator at column 3 (write * for a product)"},
        {"1\x01", "expected an operator at column 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluated(c.text), std::string("error: ") + c.expected) << c.text;
    }
}

TEST(Expression, ReadsTheSignsBeyondAsciiAsWhatTheyShow)
{
    // Columns count characters, not bytes: π×π+(1 is six characters in nine bytes, and its missing
    // parenthesis is at column 7. Malformed UTF-8 is reported by its first offending byte, as with
    // the overlong \xc0\xaf and the surrogate \xed\xa0\x80. A valid but unknown character is shown
    // with its code point, and U+202E, which would turn the direction of the text, as escaped
    // bytes.
    const Case cases[] = {
        {"2×3", "6+0i"},
        {"3·4", "12+0i"},
        {"6÷3", "2+0i"},
        {"10−1", "9+0i"},
        {"−2^2", "-4+0i"},
        {"2π", "error: expected an operator at column 2 (write * for a product)"},
        {"π", "3.14159+0i"},
        {"√(4)", "2+0i"},
        {"√4^2", "4+0i"},
        {"√-4", "0+2i"},
        {"√√16", "2+0i"},
        {"2√2", "error: expected an operator at column 2 (write * for a product)"},
        {"2€3", "error: unexpected character '€' (U+20AC) at column 2"},
        {"7 – 2", "error: unexpected character '–' (U+2013) at column 3"},
        {"1+2\xff", "error: invalid byte 0xff at column 4"},
        {"1+\xc3", "error: invalid byte 0xc3 at column 3"},
        {"\xc0\xaf", "error: invalid byte 0xc0 at column 1"},
        {"\xed\xa0\x80", "error: invalid byte 0xed at column 1"},
        {"1\u202e", "error: unexpected character '\\xe2\\x80\\xae' (U+202E) at column 2"},
        {"1 😀", "error: unexpected character '😀' (U+1F600) at column 3"},
        {"π×π+(1", "error: expected ')' at column 7"},
        {"√", "error: expected a number, i, j, a function or '(' at column 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluated(c.text), c.expected) << c.text;
    }
}

TEST(Expression, ReadsPhasorsInExactDegreesUnlessRadiansAreAskedFor)
{
    // The angle sign binds tighter than * and /, and looser than ^: 2∠30*3 is 6∠30, 10∠45 / 5∠30
    // is 2∠15, and 1∠2^2 has an angle of 4 degrees. Whole turns are taken off in degrees without
    // loss: 1e22 leaves 280 when divided by 360, so the result is cos 280° and sin 280°. Quarter
    // turns give exact zeros, as 1∠90 shows.
    const Case cases[] = {
        {"5∠30°", "4.33013+2.5i"},
        {"5<30", "4.33013+2.5i"},
        {"5<30deg", "4.33013+2.5i"},
        {"5 ∠ 30 °", "4.33013+2.5i"},
        {"5 < 30 deg", "4.33013+2.5i"},
        {"1<0.5rad", "0.877583+0.479426i"},
        {"1∠(pi/4)rad", "0.707107+0.707107i"},
        {"1∠90", "0+1i"},
        {"1∠180", "-1+0i"},
        {"1∠-90", "0+-1i"},
        {"1∠270", "0+-1i"},
        {"1∠360", "1+0i"},
        {"1∠1e22", "0.173648+-0.984808i"},
        {"230∠-120", "-115+-199.186i"},
        {"(1+i)∠90", "-1+1i"},
        {"2∠30*3", "5.19615+3i"},
        {"2^-1∠30", "0.433013+0.25i"},
        {"-5∠30", "-4.33013+-2.5i"},
        {"10∠45 / 5∠30", "1.93185+0.517638i"},
        {"√4∠90", "0+2i"},
        {"1∠2^2", "0.997564+0.0697565i"},
        {"5<30degx", "error: expected an operator at column 5 (write * for a product)"},
        {"5<30x", "error: expected an operator at column 5 (write * for a product)"},
        {"1∠i", "error: a phasor's angle must be real at column 3"},
        {"1∠(1+i)", "error: a phasor's angle must be real at column 3"},
        {"1∠2∠3", "error: a phasor takes one angle at column 4"},
        {"1∠30°°", "error: a degree sign stands only after a phasor's angle at column 6"},
        {"sin(30°)", "error: a degree sign stands only after a phasor's angle at column 7"},
        {"30°", "error: a degree sign stands only after a phasor's angle at column 3"},
        {"°", "error: a degree sign stands only after a phasor's angle at column 1"},
        {"∠30", "error: expected a number, i, j, a function or '(' at column 1"},
        {"1∠", "error: expected a number, i, j, a function or '(' at column 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluated(c.text), c.expected) << c.text;
    }
}

// The value at 17 digits, which reads back to the same double.
std::string exactly(const std::string& text)
{
    // A failure returns the bare message, without the "error: " that evaluated() adds. No row of
    // the table that uses this expects one, so it shows up as a mismatch.
    const expression::Value value = expression::evaluate(text);
    char written[formatted_size];
    return value.evaluated ? std::string(written, format(written, value.value, 17)) : value.error;
}

TEST(Expression, PhasorsAndPrefixesRoundOnceToTheNearestDouble)
{
    // Seventeen digits expose an error in the last bit that six would hide. Reading 10 and
    // multiplying by 1e-6 rounds twice and gives 9.9999999999999991e-06, while the double nearest
    // to 1e-5 is the 1.0000000000000001e-05 expected here. Likewise the cosine of a rounded pi/3
    // misses 0.5, which 1∠60 must give. The two micro rows differ: one has the micro sign U+00B5,
    // the other the Greek letter U+03BC.
    const Case cases[] = {
        {"5∠30", "4.3301270189221936+2.5i"},
        {"230∠-120", "-115+-199.18584287042088i"},
        {"1∠60", "0.5+0.8660254037844386i"},
        {"1∠45", "0.70710678118654757+0.70710678118654757i"},
        {"1e-300∠60", "5.0000000000000001e-301+8.6602540378443869e-301i"},
        {"1e300∠-30", "8.6602540378443868e+299+-5.0000000000000003e+299i"},
        {"10u", "1.0000000000000001e-05+0i"},
        {"3.3n", "3.3000000000000002e-09+0i"},
        {"2.2µ", "2.2000000000000001e-06+0i"},
        {"2.2μ", "2.2000000000000001e-06+0i"},
        {"4.7k", "4700+0i"},
        {"1.5M", "1500000+0i"},
        {"2G", "2000000000+0i"},
        {"1T", "1000000000000+0i"},
        {"1m", "0.001+0i"},
        {"1p", "9.9999999999999998e-13+0i"},
        {"1f", "1.0000000000000001e-15+0i"},
        {"2.5e3k", "2500000+0i"},
        {"1e-3k", "1+0i"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exactly(c.text), c.expected) << c.text;
    }
}

TEST(Expression, ReadsImpedancesInParallelAndNumbersWithPrefixes)
{
    // Parallel means l*r/(l+r): for 100 and -50i that is -5000i/(100-50i) = 20-40i. It binds
    // looser than * and tighter than +, so 1 + 2 || 2 is 1 + 1 = 2. The rows at 1e300 and 1e-300
    // would overflow or vanish if the product were formed as it stands. A prefix must touch its
    // number and end it, hence the errors for 2 k and 2k2. The twenty-digit exponents exceed 64
    // bits, yet still give a range error or 0 by their sign.
    const Case cases[] = {
        {"100 || -50i", "20+-40i"},
        {"1k || 2k || 2k", "500+0i"},
        {"2*3 || 6", "3+0i"},
        {"0 || 5", "0+0i"},
        {"1 + 2 || 2", "2+0i"},
        {"1e300 || 1e300", "5e+299+0i"},
        {"1e-300 || 1e-300", "5e-301+0i"},
        {"1e308 || 1e308i", "5e+307+5e+307i"},
        {"1k || 1/(j*2*pi*1k*100n)", "716.957+-450.477i"},
        {"5 || -5", "error: division by zero at column 3"},
        {"1 | 2", "error: expected an operator at column 3"},
        {"1 ||", "error: expected a number, i, j, a function or '(' at column 5"},
        {"2pi", "error: expected an operator at column 2 (write * for a product)"},
        {"2ki", "error: expected an operator at column 2 (write * for a product)"},
        {"2k2", "error: expected an operator at column 2 (write * for a product)"},
        {"2 k", "error: expected an operator at column 3 (write * for a product)"},
        {"2µi", "error: expected an operator at column 2"},
        {"1e400k", "error: number beyond the range of a double at column 1"},
        {"1e99999999999999999999k", "error: number beyond the range of a double at column 1"},
        {"1e-99999999999999999999k", "0+0i"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluated(c.text), c.expected) << c.text;
    }
}

TEST(Expression, WritesPolarFormsThatReadBack)
{
    // The angle runs from -180 to 180 degrees, and the sign of the imaginary part picks the end:
    // -1 is at 180°, but -1-1e-300i at -180°, although its angle rounds to the same size. Zero has
    // the angle 0.
    const struct {
        const char* text;
        Angle angle;
        const char* written;
    } cases[] = {
        {"3+4i", Angle::degrees, "5∠53.1301°"},    {"i", Angle::degrees, "1∠90°"},
        {"-1", Angle::degrees, "1∠180°"},          {"0", Angle::degrees, "0∠0°"},
        {"-2i", Angle::degrees, "2∠-90°"},         {"-1-1e-300i", Angle::degrees, "1∠-180°"},
        {"3+4i", Angle::radians, "5∠0.927295rad"}, {"-1", Angle::radians, "1∠3.14159rad"},
    };
    for (const auto& c : cases) {
        const expression::Value value = expression::evaluate(c.text);
        char written[polar_formatted_size];
        EXPECT_EQ(std::string(written, format_polar(written, value.value, default_digits, c.angle)),
                  c.written)
            << c.text;
    }
    // At 17 digits every value reads back to within a few ulps of its larger part: values made
    // from random bits, the same on every build, with parts of any sizes up to 2^±1000 and signs.
    std::mt19937_64 random_numbers(20270104);
    // Builds a double from one random word: the top eleven bits choose the exponent, bit 52 the
    // sign and the low 52 bits the fraction.
    const auto any_part = [&random_numbers]() {
        const std::uint64_t bits = random_numbers();
        // The biased exponent runs from 23 to 2023, which is 2^-1000 to 2^1000. It reaches neither
        // 0 nor 2047, so no part is zero, subnormal, infinite or not a number.
        const std::uint64_t exponent = 1023 - 1000 + (bits >> 53U) % 2001;
        // The mask keeps the 52 bits of the fraction; the sign is bit 52 and is moved to bit 63
        // when the parts are put together below.
        const std::uint64_t sign_and_fraction = bits & ((std::uint64_t{1} << 52U) - 1);
        double part = 0;
        const std::uint64_t made =
            ((bits >> 52U & 1U) << 63U) | (exponent << 52U) | sign_and_fraction;
        std::memcpy(&part, &made, sizeof part);
        return part;
    };
    for (int n = 0; n < 20000; ++n) {
        const Complex z = parts(any_part(), any_part());
        for (const Angle angle : {Angle::degrees, Angle::radians}) {
            char written[polar_formatted_size];
            const std::string text(written, format_polar(written, z, 17, angle));
            const expression::Value back = expression::evaluate(text);
            // Fatal on failure, since the value of an expression that was not evaluated says
            // nothing about the rounding.
            ASSERT_TRUE(back.evaluated) << text << ": " << back.error;
            const double larger = std::fmax(std::fabs(z.re), std::fabs(z.im));
            // The distance to the next double above the larger part. The smaller part is held to
            // the same distance: with parts as far apart as 2^1000 and 2^-1000, a length and an
            // angle of 17 digits cannot keep the smaller one to its own precision.
            const double ulp = std::nextafter(larger, HUGE_VAL) - larger;
            EXPECT_LE(std::fmax(std::fabs(back.value.re - z.re), std::fabs(back.value.im - z.im)),
                      4 * ulp)
                << text;
        }
    }
}

TEST(Expression, ComplaintShowsTheFortyBytesAroundWhereItWentWrong)
{
    // 49 digits, nine more than are shown, so that a cut can fall at the end, at the start or at
    // both.
    const std::string long_text = "1234567890123456789012345678901234567890123456789";
    // The column counts characters from 0 here, while the messages count from 1: (1+2i fails at
    // column 6 and is passed as 5. Near an end the window shifts to stay full: column 48 shows the
    // last 40 digits, and column 25 shows those from index 5 to 44, with dots on both sides.
    // Backslashes and single quotes are escaped like control characters, as \x5c and \x27.
    const struct {
        std::string text;
        std::size_t column;
        const char* shown;
    } cases[] = {
        {"(1+2i", 5, "(1+2i: why"},
        {long_text, 3, "1234567890123456789012345678901234567890...: why"},
        {long_text, 48, "...0123456789012345678901234567890123456789: why"},
        {long_text, 25, "...6789012345678901234567890123456789012345...: why"},
        {std::string("\x01\\'"), 0, "\\x01\\x5c\\x27: why"},
        {"2€3", 1, "2€3: why"},
        {std::string(50, 'x') + "∠€", 50, "...xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx∠€: why"},
        {"√" + long_text, 45, "...0123456789012345678901234567890123456789: why"},
        {"\xff\xc3\xa9\u202e", 1, "\\xffé\\xe2\\x80\\xae: why"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calculator::shown_around(c.text, c.column) + ": why", c.shown) << c.text;
    }
}

// A quotient's parts each within an ulp where the parts are doubles apart, and every number
// divided by itself exactly 1: random numbers with parts of any size up to 2^+-1000 and signs.
TEST(Expression, DividesANumberByItselfToExactlyOne)
{
    std::mt19937_64 random_numbers(20270109);
    // Like the parts of the polar test, but assembled by arithmetic: 1 + fraction lies from 1 to
    // below 2, and ldexp scales it exactly, by a power from -1000 to 1000.
    const auto any_part = [&random_numbers]() {
        const std::uint64_t bits = random_numbers();
        const int exponent = static_cast<int>((bits >> 53U) % 2001) - 1000;
        const double fraction =
            static_cast<double>(bits & ((std::uint64_t{1} << 52U) - 1)) * 0x1p-52;
        return std::ldexp(1 + fraction, exponent) * (((bits >> 52U) & 1U) != 0 ? -1 : 1);
    };
    for (int k = 0; k < 20000; ++k) {
        // Each seventh number is real, which covers a divisor whose imaginary part is exactly 0.
        const Complex z = parts(any_part(), k % 7 == 0 ? 0 : any_part());
        const Complex q = quotient(z, z);
        // No tolerance is allowed. Squaring the parts of a divisor near 2^1000 would pass the
        // range of a double, and near 2^-1000 it would give 0, so neither may happen on the way to
        // this 1.
        EXPECT_TRUE(q.re == 1 && q.im == 0)
            << z.re << "+" << z.im << "i gives " << q.re << "+" << q.im << "i";
    }
    // Worked results, compared exactly: (1+2i)/(3+4i) is (11+2i)/25 = 0.44+0.08i. In the row of
    // 1e308 the sum of the divisor's two parts is already beyond the largest double, but the
    // quotient is 1.
    const struct {
        Complex l;
        Complex r;
        Complex q;
    } cases[] = {
        {parts(1, 2), parts(3, 4), parts(0.44, 0.08)},
        {parts(1e308, 1e308), parts(1e308, 1e308), parts(1, 0)},
        {parts(7, 0), parts(2, 0), parts(3.5, 0)},
        {parts(0, 1), parts(0, 2), parts(0.5, 0)},
        {parts(1, 0), parts(0, 1), parts(0, -1)},
    };
    for (const auto& c : cases) {
        const Complex q = quotient(c.l, c.r);
        EXPECT_EQ(q.re, c.q.re) << c.l.re << "+" << c.l.im << "i";
        EXPECT_EQ(q.im, c.q.im) << c.l.re << "+" << c.l.im << "i";
    }
}

// The prompt's help, and Tab, which completes the names that help lists, know every name that the
// reader knows of itself, and no other.
TEST(Expression, HelpKnowsEveryBuiltInNameAndNoOther)
{
    // The two loops together make the lists equal: the first finds a built-in name that lacks help
    // or is not reserved, the second a help entry that the reader does not know. A name added to
    // one side must be added to the other.
    const std::vector<std::string_view> names = expression::built_in_names();
    for (const std::string_view name : names) {
        EXPECT_NE(help::about(name), nullptr) << name;
        EXPECT_TRUE(expression::reserved(name)) << name;
    }
    for (std::size_t k = 0; k < help::entry_count; ++k) {
        const std::string_view name = help::entries[k].name;
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST(Expression, NestsAThousandDeepAndNoDeeper)
{
    // Repeats the opening before a single 1 and the closing after it. An empty closing suits the
    // minus, which has nothing to close.
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int level = 0; level < depth; ++level) {
            text += open;
        }
        text += "1";
        for (int level = 0; level < depth; ++level) {
            text += close;
        }
        return text;
    };
    // Exactly the limit still evaluates, whether the levels are parentheses, calls or signs. The
    // thousand signs are an even number, so they cancel and leave +1.
    EXPECT_EQ(evaluated(nested(expression::deepest, "(", ")")), "1+0i");
    EXPECT_EQ(evaluated(nested(expression::deepest, "abs(", ")")), "1+0i");
    EXPECT_EQ(evaluated(nested(expression::deepest, "-", "")), "1+0i");
    const std::string deeper = "nesting deeper than 1000 at column 1001";
    // One level more fails at the first opening beyond the limit, the 1001st character, and not at
    // the end of the text.
    EXPECT_EQ(evaluated(nested(expression::deepest + 1, "(", ")")), "error: " + deeper);
    EXPECT_EQ(evaluated(nested(expression::deepest + 1, "-", "")), "error: " + deeper);
    // Far deeper than any stack would hold, an error all the same.
    EXPECT_EQ(evaluated(nested(1000000, "(", ")")), "error: " + deeper);
    // Powers group from the right, so this chain nests as well. The first seven characters are
    // compared, which asks for an error but leaves open which one and where.
    EXPECT_EQ(evaluated(nested(1000000, "1^", "")).substr(0, 7), "error: ");
}

// A random expression of integers and decimals with + - * / ^, parentheses and unary minus, as a
// tree that computes its own value with the standard library's complex numbers.
struct Node {
    // The operator decides which other fields count: a number uses number and written and has no
    // children, a negation has left alone, and the rest have both. The right child of ^ is a whole
    // number from -3 to 3.
    char op;  // 'n' for a number, '~' for a negation, else the operator
    std::complex<double> number;
    std::string written;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;

    // How tightly it binds: a child that binds less tightly than its place asks is parenthesised.
    int binding() const
    {
        // The order the program's reader must agree with. Negation stands below ^, so -2^2 means
        // -(2^2) and a negated base needs parentheses; a number binds tightest and never gets any.
        switch (op) {
        case '+':
        case '-':
            return 1;
        case '*':
        case '/':
            return 2;
        case '~':
            return 3;
        case '^':
            return 4;
        default:
            return 5;
        }
    }
};

// Makes random trees and writes them as text. Both make() and text() draw from the same random
// numbers, so an added or removed draw in either, even for a blank, changes the trees that follow.
// The fixed seed in the test makes a failure repeatable with the same library.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::unique_ptr<Node> make(int depth)
    {
        auto node = std::make_unique<Node>();
        // At depth 0 the choice is forced to a number, which ends the recursion. Above that, three
        // choices in ten give a number, one a negation, one a power and five a binary operator.
        const int choice = depth == 0 ? 0 : pick(0, 9);
        if (choice <= 2) {
            node->op = 'n';
            if (pick(0, 1) == 0) {
                const int whole = pick(0, 20);
                node->number = whole;
                node->written = std::to_string(whole);
            } else {
                const int tenths = pick(1, 99);
                // Both ways lead to the same double: 37 is written as 3.7, and 37 / 10.0, a single
                // rounded division, is the double nearest to 3.7. The leaf therefore starts
                // without any error.
                node->number = tenths / 10.0;
                node->written = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
            }
            if (pick(0, 3) == 0) {
                node->number *= std::complex<double>(0, 1);
                node->written += "i";
            }
            return node;
        }
        if (choice == 3) {
            node->op = '~';
            node->left = make(depth - 1);
            return node;
        }
        if (choice == 4) {
            node->op = '^';
            node->left = make(depth - 1);
            // The exponent is a small whole number rather than a subtree, so that reference() can
            // work the power out by plain multiplication.
            auto exponent = std::make_unique<Node>();
            exponent->op = 'n';
            const int n = pick(-3, 3);
            exponent->number = n;
            exponent->written = std::to_string(n);
            node->right = std::move(exponent);
            return node;
        }
        static const char ops[] = {'+', '-', '*', '/'};
        node->op = ops[pick(0, 3)];
        // Left and right are made in separate statements, which fixes the order of their draws; as
        // arguments of one call their order would be open.
        node->left = make(depth - 1);
        node->right = make(depth - 1);
        return node;
    }

    // The text of the tree, with only the parentheses its precedence needs, and blanks here and
    // there.
    std::string text(const Node& node)
    {
        switch (node.op) {
        case 'n':
            return node.written;
        case '~':
            // Place 3 lets another negation or a power stand bare and encloses sums and products:
            // a negated product is written -(2*3).
            return "-" + blank() + operand(*node.left, 3, true);
        case '^':
            // Place 5 encloses any base but a number, as (2^3)^2 needs, since 2^3^2 would be read
            // as 2^9. The exponent is written bare even when negative, as in 2^-1.
            return operand(*node.left, 5, true) + blank() + "^" + blank() + node.right->written;
        default:
            return operand(*node.left, node.binding(), true) + blank() + node.op + blank() +
                   operand(*node.right, node.binding(), false);
        }
    }

private:
    // A left operand needs to bind at least as tightly as its place, a right one more tightly:
    // the operators but ^ group from the left.
    std::string operand(const Node& child, int place, bool left)
    {
        // Take a minus, whose place is 1. A difference on its left has binding 1, which is not
        // below 1, and stays bare: 5-2-1. On its right 1 <= 1 holds, and it becomes 5-(2-1);
        // without the parentheses the text would have another value than the tree.
        const bool enclosed = left ? child.binding() < place : child.binding() <= place;
        const std::string inner = text(child);
        return enclosed ? "(" + blank() + inner + blank() + ")" : inner;
    }

    // One draw in five gives a blank, so spacing varies without changing the meaning.
    std::string blank() { return pick(0, 4) == 0 ? " " : ""; }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937 random_;
};

// The tree's value as the standard library computes it; false where it divides by zero or a value
// on the way is not finite. With it, a bound on the error of any evaluation that rounds each
// operation once or a few times, carried through the tree as a running error analysis does: each
// operation adds its own rounding to the errors of its operands as the operation scales them.
struct Bounded {
    std::complex<double> value;
    // An absolute bound on the distance from the exact value, for the complex number as a whole
    // and not for each part.
    double error;
};

bool reference(const Node& node, Bounded& result)
{
    // A few units in the last place of a complex operation's size, for the program's and the
    // library's roundings together.
    constexpr double rounding = 8 * 0x1p-52;
    Bounded left{};
    Bounded right{};
    // Numbers carry no error, as the text of each gives the same double that the tree holds.
    if (node.op == 'n') {
        result = {node.number, 0};
        return true;
    }
    // The right child is missing in a negation and is tested before it is followed. A failure
    // below ends the whole computation, and result is then not to be used.
    if (!reference(*node.left, left) || (node.right && !reference(*node.right, right))) {
        return false;
    }
    const double l = std::abs(left.value);
    const double r = std::abs(right.value);
    std::complex<double> value;
    double error = 0;
    if (node.op == '~') {
        value = -left.value;
        error = left.error;
    } else if (node.op == '^') {
        // Safe to narrow, as the generator writes whole exponents from -3 to 3 as leaves. For 0
        // the loop does not run and the power is 1 with no error, even for a base of 0.
        const int n = static_cast<int>(right.value.real());
        std::complex<double> p = 1;
        double p_error = 0;
        for (int times = 0; times < std::abs(n); ++times) {
            // Must come before p is multiplied, since it needs the size of the old p. The error of
            // a product is each factor's error times the size of the other factor, plus the new
            // rounding.
            p_error = std::abs(p) * left.error + l * p_error + rounding * std::abs(p) * l;
            p *= left.value;
        }
        // A negative power of zero is a division by zero, which the program reports as an error
        // too.
        if (n < 0 && p == 0.0) {
            return false;
        }
        value = n < 0 ? 1.0 / p : p;
        // A reciprocal turns an error e in p into about e/|p|² in 1/p: with |p| = 0.5, four times
        // as much. The division then adds its own rounding.
        error =
            n < 0 ? p_error / (std::abs(p) * std::abs(p)) + rounding * std::abs(value) : p_error;
    } else if (node.op == '/' && right.value == 0.0) {
        return false;
    } else if (node.op == '+' || node.op == '-') {
        value = node.op == '+' ? left.value + right.value : left.value - right.value;
        // The rounding is taken from the size of the result, but the errors of the operands are
        // added in full. When two nearly equal values cancel, the bound therefore stays as large
        // as they made it.
        error = left.error + right.error + rounding * std::abs(value);
    } else if (node.op == '*') {
        value = left.value * right.value;
        error = l * right.error + r * left.error + rounding * l * r;
    } else {
        value = left.value / right.value;
        // Where the divisor's error reaches its size, the quotient is not known at all.
        if (right.error >= r / 2) {
            return false;
        }
        // r - right.error is the least size the true divisor can have. The check above keeps it
        // over half of r, so the division neither fails nor changes sign.
        error = (left.error + std::abs(value) * right.error) / (r - right.error) +
                rounding * std::abs(value);
    }
    result = {value, error};
    // An overflow in the bound counts as a failure too, since an infinite tolerance would let any
    // value pass.
    return std::isfinite(value.real()) && std::isfinite(value.imag()) && std::isfinite(error);
}

TEST(Expression, AgreesWithTheStandardLibraryOnRandomExpressions)
{
    Generator generator(20261221);
    int compared = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        // Depths go round from 0 to 5, so one tree in six is a single number and the rest grow up
        // to five operators deep.
        const std::unique_ptr<Node> tree = generator.make(trial % 6);
        const std::string text = generator.text(*tree);
        Bounded expected{};
        const bool computed = reference(*tree, expected);
        const expression::Value value = expression::evaluate(text);
        if (!computed) {
            // Near a zero or an overflow the two may round apart; where either finds a value,
            // the program's must be finite.
            EXPECT_TRUE(!value.evaluated ||
                        (std::isfinite(value.value.re) && std::isfinite(value.value.im)))
                << text;
            // Such a tree is not counted as compared; too many of them make the last check of the
            // test fail.
            continue;
        }
        // Where the reference has a finite value, an error from the program is a failure, and it
        // ends the test at the first such text.
        ASSERT_TRUE(value.evaluated) << text << ": " << value.error;
        // Each part within the error that the tree's roundings bound, and a rounding of its own.
        const double tolerance = expected.error + 0x1p-52 * std::abs(expected.value);
        EXPECT_NEAR(value.value.re, expected.value.real(), tolerance) << text;
        EXPECT_NEAR(value.value.im, expected.value.imag(), tolerance) << text;
        ++compared;
    }
    // Guards against a test that passes by skipping: more than 15000 of the 20000 trees must have
    // reached the comparison.
    EXPECT_GT(compared, 15000);
}

}  // namespace
