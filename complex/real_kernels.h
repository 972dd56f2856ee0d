#pragma once

// What the families of real functions share, inside complex/ alone: the operations on pairs of
// doubles, their constants, the evaluation of a series, and the bits of a double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "complex/double_double.h"
#include "complex/real_tables.h"

namespace real::kernels {

using double_double::add;
using double_double::divide;
using double_double::fast_two_sum;
using double_double::multiply;
using double_double::negated;
using double_double::subtract;
using double_double::two_product;
using double_double::two_sum;
namespace table = real_tables;

constexpr double infinity = std::numeric_limits<double>::infinity();

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// c[0] + x (c[1] + x (c[2] + ...)).
inline double series(double x, const double* c, std::size_t n)
{
    double sum = c[n - 1];
    for (std::size_t at = n - 1; at-- > 0;) {
        sum = add(c[at], multiply(x, sum));
    }
    return sum;
}

// 2^k, for k from -1022 to 1023, made from its bits.
inline double two_to(int k)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::uint64_t bits_of(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The nearest whole number, for |x| below 2^52.
inline double nearest_whole(double x) { return std::floor(add(x, 0.5)); }

}  // namespace real::kernels
