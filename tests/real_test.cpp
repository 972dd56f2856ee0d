// The real functions that the complex ones are built from, against values that an independent
// evaluation at 2,400 bits rounded to the nearest double (fixtures/real_functions.h): each within
// an ulp of it, over the whole domain and at the hard cases of argument reduction.
#include "complex/complex.h"
#include "complex/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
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
        {"log10", [](double x, double) { return real::log10(x); }},
        {"log_to", real::log_to},
        {"pow", [](double x, double y) { return power(parts(x, 0), parts(y, 0)).re; }},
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
    EXPECT_EQ(tried.size(), 14U);
}

TEST(Real, IsExactWhereTheValueIsADouble)
{
    // The double nearest each power of ten has its exponent for its logarithm.
    for (int k = -22; k <= 22; ++k) {
        EXPECT_EQ(real::log10(std::stod("1e" + std::to_string(k))), k) << k;
    }
    EXPECT_EQ(real::exp(0), 1);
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

// v * 2^k rounded once to the nearest, ties to even, from v's bits, for a result below the normal
// doubles: v's 53-bit whole number shifted right, the bits shifted out deciding.
double rounded_once_below_normals(double v, int k)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52U & 0x7ffU);
    std::uint64_t whole = bits & ((std::uint64_t{1} << 52U) - 1);
    int power = biased - 1075;
    if (biased != 0) {
        whole |= std::uint64_t{1} << 52U;
    } else {
        power = -1074;
    }
    // The result is whole * 2^(power + k), in units of 2^-1074.
    const int shift = -1074 - (power + k);
    std::uint64_t units = 0;
    if (shift < 64) {
        units = whole >> shift;
        const std::uint64_t rest = whole & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (units & 1U) != 0)) {
            ++units;
        }
    }
    const double magnitude = static_cast<double>(units) * 0x1p-1074;
    return bits >> 63U != 0 ? -magnitude : magnitude;
}

TEST(Real, ScalesToASubnormalRoundingOnce)
{
    std::mt19937_64 random(20270104);
    std::size_t differing = 0;
    for (int n = 0; n < 200000; ++n) {
        // Any sign and 52 bits, at a size from 2^-1074 to 2^1000, scaled to below 2^-1022.
        const std::uint64_t bits = (random() & ((std::uint64_t{1} << 52U) - 1)) |
                                   ((random() % 2046 + 1) << 52U) | (random() & (1ULL << 63U));
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        int power = 0;
        std::frexp(v, &power);
        const int k = -1022 - power - static_cast<int>(random() % 56);
        if (real::scaled(v, k) != rounded_once_below_normals(v, k) && differing++ < 5) {
            ADD_FAILURE() << std::hexfloat << v << " * 2^" << std::dec << k << " is "
                          << std::hexfloat << real::scaled(v, k) << ", not "
                          << rounded_once_below_normals(v, k);
        }
    }
    EXPECT_EQ(differing, 0U);
}

}  // namespace
