#include "complex/complex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string displayed(Complex c)
{
    std::stringbuf written;
    Complex::display(c, written);
    return written.str();
}

using Operation = Complex (*)(const Complex&, const Complex&);

struct Case {
    const char* name;
    Complex l;
    Complex r;
    Operation operation;
    const char* expected;
};

constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();

// Comparing text tells -0 from 0, which == would not: in the negative zero case 0 * -5 is -0, and
// taking 1 * 0 from it leaves -0. Sums at the ends must leave 32 bits behind: min - max is
// -4294967295, shown with six digits as -4.29497e+09.
const Case cases[] = {
    {"sum", {1, 2}, {3, 4}, sum, "4+6i"},
    {"difference keeps the minus after the plus", {1, 2}, {3, 4}, difference, "-2+-2i"},
    {"product", {1, 2}, {3, 4}, product, "-5+10i"},
    {"product of another pair", {5, 6}, {7, 8}, product, "-13+82i"},
    {"zero sum", {0, 0}, {0, 0}, sum, "0+0i"},
    {"zero difference", {0, 0}, {0, 0}, difference, "0+0i"},
    {"zero product", {0, 0}, {0, 0}, product, "0+0i"},
    {"product with a negative zero real part", {0, 1}, {-5, 0}, product, "-0+-5i"},
    {"ten to the tenth in scientific notation", {100000, 0}, {100000, 0}, product, "1e+10+0i"},
    {"six digits in full", {999999, 0}, {0, 0}, sum, "999999+0i"},
    {"a million in scientific notation", {1000000, 0}, {0, 0}, sum, "1e+06+0i"},
    {"seven digits rounded to six", {1000001, 0}, {0, 0}, sum, "1e+06+0i"},
    {"largest integers, product rounded", {max, 0}, {max, 0}, product, "4.61169e+18+0i"},
    {"smallest integers, product", {min, min}, {min, 0}, product, "4.61169e+18+4.61169e+18i"},
    {"smallest integers, exact sum", {min, min}, {min, max}, sum, "-4.29497e+09+-1i"},
    {"ends, exact difference", {min, max}, {max, min}, difference, "-4.29497e+09+4.29497e+09i"},
    // With a fused multiply-add the real part would come out as 1: the first product is not a
    // double, and fusing skips its rounding.
    {"product rounded term by term", {max, min}, {max, min + 2}, product, "0+-9.22337e+18i"},
};

TEST(Complex, OperationsDisplayAsWritten)
{
    for (const Case& c : cases) {
        EXPECT_EQ(displayed(c.operation(c.l, c.r)), c.expected) << c.name;
    }
}

TEST(Complex, DisplayEndsNoLineAndLeavesTheStreamAsItWas)
{
    std::ostringstream written;
    Complex::display(Complex(1, -2), *written.rdbuf());
    Complex::display(Complex(-3, 4), *written.rdbuf());
    written << 0.5;
    EXPECT_EQ(written.str(), "1+-2i-3+4i0.5");
}

// A value made of any two doubles, as no pair of integers makes it.
Complex of(double re, double im)
{
    // The parts are set after construction so that they can hold values such as -0.0 or 0.5, which
    // an integer cannot carry.
    Complex c(0, 0);
    c.re = re;
    c.im = im;
    return c;
}

// What the standard stream writes for the value by default.
std::string streamed(Complex c)
{
    std::ostringstream written;
    written << c.re << '+' << c.im << 'i';
    return written.str();
}

TEST(Complex, DisplaysEveryValueExactlyAsTheStreamWritesIt)
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  2147483647.0 * 2147483647.0,
                                  -2147483648.0 * -2147483648.0,
                                  2147483647.0 * -2147483648.0,
                                  2.0 * 2147483647.0 * 2147483647.0};
    // Where the format turns to exponents, and where six digits round up to the next power.
    for (const double edge : {1e-5, 1e-4, 1e6, 1e16, 999999.5, 9999995.0, 0.000099999951}) {
        for (const double sign : {1.0, -1.0}) {
            double below = sign * edge;
            double above = sign * edge;
            // The first round adds the edge itself twice, and the next three add its nearest
            // neighbours, below towards zero and above away from it. With 7 edges and 2 signs this
            // makes 112 values on top of the 6 listed first.
            for (int ulp = 0; ulp < 4; ++ulp) {
                values.push_back(below);
                values.push_back(above);
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, sign * HUGE_VAL);
            }
        }
    }
    // A fixed seed makes the engine give the same sequence in each run, so a difference found once
    // can be found again.
    std::mt19937_64 random(20261220);
    // Operands across the whole range, small ones, and ones at the limits.
    std::uniform_int_distribution<std::int32_t> any(min, max);
    std::uniform_int_distribution<std::int32_t> small(-1000, 1000);
    const std::int32_t limits[] = {min, min + 1, -1, 0, 1, max - 1, max};
    // Of the kinds 0 to 9, six draw from the whole range, two from -1000 to 1000 and two from the
    // limits.
    const auto operand = [&](std::uint64_t kind) {
        return kind < 6 ? any(random) : kind < 8 ? small(random) : limits[random() % 7];
    };
    std::size_t checked = 0;
    std::size_t differing = 0;
    std::string first_difference;
    const auto check = [&](Complex c) {
        ++checked;
        const std::string expected = streamed(c);
        const std::string written = displayed(c);
        // Counts each difference but keeps the text of the first alone, so a broken format gives
        // one readable failure instead of up to a million and a half.
        if (written != expected && differing++ == 0) {
            first_difference = written + " where the stream writes " + expected;
        }
    };
    // Pairs each value with the next one, so all but the first and last are tried both as a real
    // and as an imaginary part. The bound at + 1 keeps the second index inside the vector.
    for (std::size_t at = 0; at + 1 < values.size(); ++at) {
        check(of(values[at], values[at + 1]));
    }
    for (int pair = 0; pair < 500000; ++pair) {
        // Drawn once for each pair, so all four operands are of the same kind and limits meet
        // limits, where products are largest and cancellation is most likely.
        const std::uint64_t kind = random() % 10;
        const Complex l(operand(kind), operand(kind));
        const Complex r(operand(kind), operand(kind));
        check(sum(l, r));
        check(difference(l, r));
        check(product(l, r));
    }
    EXPECT_EQ(differing, 0U) << "of " << checked << " values; the first: " << first_difference;
}

// With the shortest digits, each part is the fewest significant digits that read back as it, in
// fixed notation from 1e-4 to below 1e16, as Python's repr writes them.
TEST(Complex, WritesTheShortestDigitsThatReadBack)
{
    const struct {
        double value;
        const char* written;
    } shortest_cases[] = {
        {0.1 + 0.2, "0.30000000000000004"},
        {3.141592653589793, "3.141592653589793"},
        {0.1, "0.1"},
        {100, "100"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {1e-4, "0.0001"},
        {1e-5, "1e-05"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.3333333333333333"},
        {0, "0"},
    };
    for (const auto& c : shortest_cases) {
        char text[formatted_size];
        EXPECT_EQ(std::string(text, format(text, of(c.value, 0), number_text::shortest)),
                  std::string(c.written) + "+0i")
            << c.written;
    }
    // Any double reads back, and one digit fewer would not.
    std::mt19937_64 random(20270104);
    std::size_t differing = 0;
    for (int n = 0; n < 200000; ++n) {
        const std::uint64_t bits =
            (random() & ~(std::uint64_t{0x7ff} << 52U)) | ((random() % 0x7ff) << 52U);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        char text[32];
        const std::string shortest(text, number_text::to_shortest_text(text, value));
        // Its significant digits: those of the mantissa but the point and the zeros before the
        // first digit and after the last, which a whole number's place needs.
        std::string mantissa = shortest.substr(0, shortest.find('e'));
        mantissa.erase(std::remove_if(mantissa.begin(), mantissa.end(),
                                      [](char c) { return c < '0' || c > '9'; }),
                       mantissa.end());
        const std::size_t first = mantissa.find_first_not_of('0');
        const int digits = first == std::string::npos
                               ? 1
                               : static_cast<int>(mantissa.find_last_not_of('0') - first + 1);
        const std::string fewer(text, number_text::to_text(text, value, std::max(digits - 1, 1)));
        const bool reads_back = number_text::from_text(shortest) == value;
        const bool fewer_reads_back = digits > 1 && number_text::from_text(fewer) == value;
        if ((!reads_back || fewer_reads_back) && differing++ < 5) {
            ADD_FAILURE() << std::hexfloat << value << " is written " << shortest;
        }
    }
    EXPECT_EQ(differing, 0U);
}

struct Quotient {
    const char* name;
    Complex l;
    Complex r;
    double re;
    double im;
};

TEST(Complex, ScalesAQuotientWhoseWorkWouldOverflowOrLoseItsPrecision)
{
    const double largest = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const Quotient quotients[] = {
        // a + b r would be 2 DBL_MAX.
        {"a dividend near the top of the range", of(largest, largest), of(1, 1), largest, 0},
        // c + d r would be 2^1024, and its reciprocal 0.
        {"a divisor near the top of the range", of(1, 1), of(0x1p1023, 0x1p1023), 0x1p-1023, 0},
        // Unscaled, d r would be half the least subnormal, which rounds to 0, and 1 / (c + d r)
        // beyond the range.
        {"a subnormal divisor", of(0x1p-73, 0x1p-74), of(2 * tiny, tiny), 0x1p1000, 0},
    };
    for (const Quotient& c : quotients) {
        const Complex q = quotient(c.l, c.r);
        EXPECT_EQ(q.re, c.re) << c.name;
        EXPECT_EQ(q.im, c.im) << c.name;
    }
}

}  // namespace
