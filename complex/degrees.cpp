// The real functions of angles in degrees. An angle is reduced modulo 360 exactly, whatever its
// size, with whole numbers on its bits: a double of 2^53 or more is a whole number times a power
// of two, and each has a remainder that is a small whole number. Then it is reduced to t, within
// 45 of a multiple of 90, by one subtraction that Sterbenz's lemma makes exact. Only t is turned
// into radians, as a pair of doubles, for the kernels of sin and cos that those of radians use
// (complex/trigonometric.cpp): so 0, 30 and 45, and so every multiple of 30 and 45, give their
// exact values, and every other angle is within an ulp.
#include <cmath>
#include <cstdint>

#include "complex/double_double.h"
#include "complex/real.h"
#include "complex/real_kernels.h"
#include "complex/real_tables.h"

namespace {

using namespace real::kernels;
using double_double::times;

// sin 45 = cos 45: the double nearest the root of 1/2.
constexpr double sin_45 = 0x1.6a09e667f3bcdp-1;

// |x| modulo 360, for a finite x.
double remainder_360(double x)
{
    x = std::fabs(x);
    if (x < 360) {
        return x;
    }
    const std::uint64_t bits = real::kernels::bits_of(x);
    // x is at least 360, so normal: its 53 bits as a whole number, times 2^power.
    const std::uint64_t whole =
        (bits & ((std::uint64_t{1} << 52U) - 1)) | (std::uint64_t{1} << 52U);
    const int power = static_cast<int>(bits >> 52U) - 1075;
    if (power < 0) {
        // Below 2^53: the remainder of whole modulo 360 * 2^-power, which is below 2^61, scaled
        // back; its bits are at most whole's.
        const int shift = -power;
        return real::scaled(static_cast<double>(whole % (std::uint64_t{360} << shift)), power);
    }
    std::uint64_t remainder = whole % 360;
    for (int k = 0; k < power; ++k) {
        remainder = remainder * 2 % 360;
    }
    return static_cast<double>(remainder);
}

// sin t and cos t for t degrees, |t| <= 45.
real::Turn turned(double t)
{
    if (t == 0) {
        return {{0, 0}, {1, 0}};
    }
    if (std::fabs(t) == 45) {
        return {{std::copysign(sin_45, t), 0}, {sin_45, 0}};
    }
    const Pair r = real::radians_of(t);
    // The kernels' heads are r and 1 - r^2/2, their rests the series beyond: as pairs whose head
    // is the value rounded, so that a product with the head alone, where the rest would be lost,
    // is the product with the value.
    const Pair c = real::cos_kernel(r);
    const Pair cos = fast_two_sum(c.hi, c.lo);
    if (std::fabs(t) == 30) {
        return {{std::copysign(0.5, t), 0}, cos};
    }
    const Pair s = real::sin_kernel(r);
    return {fast_two_sum(s.hi, s.lo), cos};
}

double value_of(Pair p) { return add(p.hi, p.lo); }

}  // namespace

namespace real {

Turn turn_degrees(double x)
{
    if (!std::isfinite(x)) {
        const double nan = x - x;
        return {{nan, 0}, {nan, 0}};
    }
    const double r = degrees_reduced(x);
    int quarter = 0;
    if (r > 45) {
        quarter = r > 135 ? 2 : 1;
    } else if (r < -45) {
        quarter = r < -135 ? -2 : -1;
    }
    const real::Turn a = turned(subtract(r, multiply(90, quarter)));
    switch ((quarter + 4) % 4) {
    case 0:
        return a;
    case 1:
        return {a.cos, negated(a.sin)};
    case 2:
        return {negated(a.sin), negated(a.cos)};
    default:
        return {negated(a.cos), a.sin};
    }
}

double degrees_reduced(double x)
{
    if (!std::isfinite(x)) {
        return x - x;
    }
    const double r = std::copysign(remainder_360(x), x);
    if (r > 180) {
        return subtract(r, 360);
    }
    return r <= -180 ? add(r, 360) : r;
}

double sin_degrees(double x) { return value_of(turn_degrees(x).sin); }

double cos_degrees(double x) { return value_of(turn_degrees(x).cos); }

double tan_degrees(double x)
{
    const Turn a = turn_degrees(x);
    return tangent_of(a.sin, a.cos);
}

Pair radians_of(double degrees)
{
    return double_double::product_with(degrees, real_tables::radians_per_degree);
}

double degrees_of(double radians) { return times(radians, real_tables::degrees_per_radian); }

}  // namespace real
