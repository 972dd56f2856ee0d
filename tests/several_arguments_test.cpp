// Functions of several arguments, and the statement that gives every n-th root.
#include <gtest/gtest.h>

#include <string>

#include "calculator/expression.h"

namespace {

// Each value that the statement gives, at the digits, a line each; or its error.
std::string given(const std::string& text, int digits)
{
    // The statement form accepts what a single-value expression refuses, such as root(8, 3) with
    // all its roots, so every case goes through it.
    const expression::Value value = expression::evaluate_statement(text);
    if (!value.evaluated) {
        return "error: " + value.error;
    }
    std::string lines;
    char written[formatted_size];
    // An empty list means the statement has one value, returned without a line end. The expected
    // texts thus also check the form: root(5, 1) and roots(0, 0, 2, 4) must give a lone value,
    // while root(1, 4) must give lines.
    if (value.all.empty()) {
        // What format returns bounds the text taken from the buffer, and the buffer is filled
        // before the string is built from it.
        return {written, format(written, value.value, digits)};
    }
    for (const Complex& each : value.all) {
        // The buffer is reused for each value, so its text is copied into the lines before the
        // next one overwrites it.
        lines += std::string(written, format(written, each, digits)) + "\n";
    }
    return lines;
}

// The order of the lines is part of what is checked. root counts k from the principal root by
// turns of 360/n degrees: for 8i and n = 3 the angles are 30, 150 and 270, so k = 1 gives
// -1.73205+1i. roots instead goes by rising real part, then rising imaginary part, lists a
// repeated root as often as it occurs, and passes over leading zero coefficients: 0, 0, 2, 4 is 2x
// + 4, whose root is -2.
TEST(SeveralArguments, GiveTheirValues)
{
    // Seventeen digits tell any two doubles apart, so those cases fix the result to the last bit:
    // log(1000, 10) must be 3, where a quotient of rounded logarithms can fall just short. Six
    // digits leave room for rounding. hypot(1e300, 1e300) has a finite result though the squares
    // would overflow.
    const struct {
        const char* text;
        int digits;
        const char* expected;
    } cases[] = {
        {"atan2(1, -1)", 6, "2.35619+0i"},
        {"atan2(0, -1)", 17, "3.1415926535897931+0i"},
        {"atan2(-1, 0)", 6, "-1.5708+0i"},
        {"hypot(1e300, 1e300)", 6, "1.41421e+300+0i"},
        {"hypot(3, -4)", 17, "5+0i"},
        {"log(8, 2)", 17, "3+0i"},
        {"log(-8, 2)", 6, "3+4.53236i"},
        {"log(100, 10)", 17, "2+0i"},
        {"log(1000, 10)", 17, "3+0i"},
        {"log(1e-5, 10)", 17, "-5+0i"},
        {"log(2^-1074, 2)", 17, "-1074+0i"},
        {"log(0.5, 4)", 17, "-0.5+0i"},
        {"log(i, i)", 17, "1+0i"},
        {"log(e)", 17, "1+0i"},
        {"root(8i, 3, 1)", 6, "-1.73205+1i"},
        {"root(8, 3, 0)", 17, "2+0i"},
        {"root(-8, 3, 1)", 17, "-2+0i"},
        {"root(16, 4, 2)", 17, "-2+0i"},
        {"root(2, 1, 0)", 17, "2+0i"},
        {"root(0, 5, 3)", 17, "0+0i"},
        {"root(8, 3, 0) + 1", 17, "3+0i"},
        {"root(8i, 3)", 6, "1.73205+1i\n-1.73205+1i\n0+-2i\n"},
        {"root(1, 6)", 17,
         "1+0i\n0.5+0.8660254037844386i\n-0.5+0.8660254037844386i\n-1+0i\n"
         "-0.5+-0.8660254037844386i\n0.5+-0.8660254037844386i\n"},
        {"root(1, 4)", 17, "1+0i\n0+1i\n-1+0i\n0+-1i\n"},
        {" root ( 27 , 3 ) ", 6, "3+0i\n-1.5+2.59808i\n-1.5+-2.59808i\n"},
        {"root(5, 1)", 6, "5+0i"},
        {"roots(1, 0, 0, -1)", 6, "-0.5+-0.866025i\n-0.5+0.866025i\n1+0i\n"},
        {"roots(1, 1+i, i)", 17, "-1+0i\n0+-1i\n"},
        {"roots(1, -6, 11, -6)", 17, "1+0i\n2+0i\n3+0i\n"},
        {"roots(1, -2, 1)", 17, "1+0i\n1+0i\n"},
        {"roots(1, -3, 3, -1)", 6, "1+0i\n1+0i\n1+0i\n"},
        {"roots(0, 0, 2, 4)", 17, "-2+0i"},
        {"roots(1, 0, -2)", 17, "-1.4142135623730951+0i\n1.4142135623730951+0i\n"},
        {"roots(1, 0, 0, 0)", 17, "0+0i\n0+0i\n0+0i\n"},
        {"roots(1, -2i, -1)", 17, "0+1i\n0+1i\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(given(c.text, c.digits), c.expected) << c.text;
    }
}

// Columns count from 1. A wrong number of arguments is reported at the function's name, an unfit
// argument where that argument starts: in root(8, 2.5) the 2.5 is at column 9. Input that breaks
// off is reported one past its end, so the nine characters of "root(8, 3" give column 10. The
// upper bound for k is n - 1, hence 0 to 2 for n = 3.
TEST(SeveralArguments, AreRefusedAtTheColumnOfWhatIsWrong)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"sin(1, 2)", "sin takes 1 argument, not 2 at column 1"},
        {"1 + exp(1, 2, 3, 4)", "exp takes 1 argument, not 4 at column 5"},
        {"atan2(1)", "atan2 takes 2 arguments, not 1 at column 1"},
        {"log(1, 2, 3)", "log takes 1 or 2 arguments, not 3 at column 1"},
        {"root(8)", "root takes 2 or 3 arguments, not 1 at column 1"},
        {"root(8, 2.5)", "n must be a whole number from 1 to 100000 at column 9"},
        {"root(8, 0)", "n must be a whole number from 1 to 100000 at column 9"},
        {"root(8, 100001)", "n must be a whole number from 1 to 100000 at column 9"},
        {"root(8, 3i, 0)", "n must be a whole number from 1 to 100000 at column 9"},
        {"root(8, 3, 3)", "k must be a whole number from 0 to 2 at column 12"},
        {"root(8, 3, -1)", "k must be a whole number from 0 to 2 at column 12"},
        {"roots(5)", "roots needs a polynomial of degree 1 or more at column 1"},
        {"roots(0, 0)", "roots needs a polynomial of degree 1 or more at column 1"},
        {"2 * roots(1, 2)",
         "roots(...) gives its roots, and stands as a statement of its own at column 5"},
        {"1 + root(8, 3)",
         "root(z, n) gives n values, and stands as a statement of its own at column 5"},
        {"root(8, 3) * 2",
         "root(z, n) gives n values, and stands as a statement of its own at column 1"},
        {"atan2(1i, 1)", "atan2 takes real arguments at column 7"},
        {"hypot(1, 2+i)", "hypot takes real arguments at column 10"},
        {"log(5, 1)", "a logarithm to the base 1 at column 1"},
        {"log(5, 0)", "a value on the way is not finite at column 1"},
        {"log(0, 2)", "a value on the way is not finite at column 1"},
        {"sin(1 2)", "expected ')' at column 7"},
        {"hypot(1 2)", "expected ',' or ')' at column 9"},
        {"atan2(1, )", "expected a number, i, j, a function or '(' at column 10"},
        {"root(8, 3", "expected ',' or ')' at column 10"},
    };
    for (const auto& c : cases) {
        // The digits play no part here, as a refusal formats no number.
        EXPECT_EQ(given(c.text, 6), std::string("error: ") + c.expected) << c.text;
    }
    // One coefficient stands here and the loop adds 101, which makes 102, the first count over the
    // limit.
    std::string beyond = "roots(1";
    for (int k = 1; k <= 101; ++k) {
        beyond += ", 1";
    }
    EXPECT_EQ(given(beyond + ")", 6),
              "error: roots takes at most 101 coefficients, not 102 at column 1");
    // Where a single value is asked for, as an assignment asks, the roots are refused too.
    EXPECT_FALSE(expression::evaluate("root(8, 3)").evaluated);
}

TEST(SeveralArguments, AreReservedNames)
{
    // log belongs here too, since it takes a base as an optional second argument.
    for (const char* name : {"atan2", "hypot", "root", "roots", "log"}) {
        EXPECT_TRUE(expression::reserved(name)) << name;
    }
}

}  // namespace
