// The real functions that the complex ones are built from, against values that an independent
// evaluation at 2,400 bits rounded to the nearest double (fixtures/real_functions.h): each within
// an ulp of it, over the whole domain and at the hard cases of argument reduction.
#include "complex/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "fixtures/real_functions.h"

namespace {

double evaluated(const RealCase& c)
{
    struct Function {
        const char* name;
        double (*of)(double x, double y);
    };
    static const Function functions[] = {
        {"exp", [](double x, double) { return real::exp(x); }},
        {"expm1", [](double x, double) { return real::expm1(x); }},
        {"log", [](double x, double) { return real::log(x); }},
        {"log1p", [](double x, double) { return real::log1p(x); }},
        {"sin", [](double x, double) { return real::sin(x); }},
        {"cos", [](double x, double) { return real::cos(x); }},
        {"tan", [](double x, double) { return real::tan(x); }},
        {"sinh", [](double x, double) { return real::sinh(x); }},
        {"cosh", [](double x, double) { return real::cosh(x); }},
        {"atan", [](double x, double) { return real::atan(x); }},
        {"atan2", real::atan2},
        {"hypot", real::hypot},
    };
    for (const Function& f : functions) {
        if (std::string(f.name) == c.function) {
            return f.of(c.x, c.y);
        }
    }
    ADD_FAILURE() << "no function " << c.function;
    return 0;
}

// The double's place in the order of all doubles, so that neighbours differ by 1.
std::int64_t place(double v)
{
    std::int64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits < 0 ? -(bits & INT64_MAX) : bits;
}

TEST(Real, EachFunctionIsWithinAnUlpOfTheTrueValue)
{
    std::map<std::string, int> tried;
    for (const RealCase& c : real_cases) {
        ++tried[c.function];
        const double value = evaluated(c);
        const std::string call =
            std::string(c.function) + "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        if (std::isinf(c.value)) {
            EXPECT_EQ(value, c.value) << call;
            continue;
        }
        const std::int64_t apart = place(value) - place(c.value);
        EXPECT_LE(apart < 0 ? -apart : apart, 1)
            << call << " is " << value << ", not " << c.value << " (hexadecimal: " << std::hexfloat
            << c.x << ", " << c.y << ")" << std::defaultfloat;
    }
    EXPECT_EQ(tried.size(), 12U);
}

TEST(Real, IsExactWhereTheValueIsADouble)
{
    EXPECT_EQ(real::exp(0), 1);
    EXPECT_EQ(real::expm1(0), 0);
    EXPECT_EQ(real::log(1), 0);
    EXPECT_EQ(real::log1p(0), 0);
    EXPECT_EQ(real::sin(0), 0);
    EXPECT_EQ(real::cos(0), 1);
    EXPECT_EQ(real::tan(0), 0);
    EXPECT_EQ(real::sinh(0), 0);
    EXPECT_EQ(real::cosh(0), 1);
    EXPECT_EQ(real::atan(0), 0);
    EXPECT_EQ(real::atan2(0, 1), 0);
    EXPECT_EQ(real::hypot(3, 4), 5);
    EXPECT_EQ(real::hypot(-5, 12), 13);
    EXPECT_EQ(real::log(8), 3 * real::log(2));
    EXPECT_EQ(real::scaled(1, -1074), 0x1p-1074);
    EXPECT_EQ(real::scaled(0x1p-1000, 2000), 0x1p1000);
}

}  // namespace
