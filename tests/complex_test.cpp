#include "complex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace {

std::string displayed(Complex c)
{
    std::ostringstream written;
    std::streambuf* const console = std::cout.rdbuf(written.rdbuf());
    Complex::display(c);
    std::cout.rdbuf(console);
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
        SCOPED_TRACE(c.name);
        EXPECT_EQ(displayed(c.operation(c.l, c.r)), c.expected);
    }
}

TEST(Complex, DisplayEndsNoLineAndLeavesTheStreamAsItWas)
{
    std::ostringstream written;
    std::streambuf* const console = std::cout.rdbuf(written.rdbuf());
    Complex::display(Complex(1, -2));
    Complex::display(Complex(-3, 4));
    std::cout << 0.5;
    std::cout.rdbuf(console);
    EXPECT_EQ(written.str(), "1+-2i-3+4i0.5");
}

}  // namespace
