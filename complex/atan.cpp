// atan and atan2.
//
// atan u for 0 <= u <= 1: u's nearest sixteenth c = j/16, and atan u = atan c + atan t with
// t = (u - c) / (1 + u c), |t| <= 1/32, computed as a pair; atan c from a table of pairs
// (complex/make_tables.py), and atan t = t + t^3 (-1/3 + t^2/5 - ... + t^14/17), 8 terms, the
// truncation below 2^-94. Above 1, pi/2 - atan(1/u), with 1/u as a pair. atan2 reduces (x, y) to
// the first octant, scaled where a part is beyond 2^900 or below 2^-900 so that its quotient keeps
// its digits, and turns the angle back by pi/2 and pi as pairs.
//
// Measured over tests/fixtures/real_functions.h against mpmath at 2,400 bits: correctly rounded on
// every case there (tests/real_test.cpp checks an ulp). Special cases: atan2 follows C99's Annex G
// for zeros and infinities, with the signs of the zeros; atan of a NaN is NaN.
#include "complex/real.h"

#include <cmath>
#include <iterator>

#include "complex/double_double.h"
#include "complex/real_kernels.h"
#include "complex/real_tables.h"

namespace {

using namespace real::kernels;

// atan(u), 0 <= u <= 1, as a head and a rest: atan(j/16) + atan(t), t = (u - j/16) / (1 + u j/16).
Pair atan_parts(Pair u)
{
    const int j = static_cast<int>(nearest_whole(multiply(u.hi, 16)));
    const double c = divide(j, 16);
    const double numerator = subtract(u.hi, c);
    const Pair uc = two_product(u.hi, c);
    const Pair denominator = two_sum(1, uc.hi);
    const double denominator_lo = add(denominator.lo, add(uc.lo, multiply(u.lo, c)));
    const double t = divide(numerator, denominator.hi);
    const Pair td = two_product(t, denominator.hi);
    const double t_lo = divide(add(subtract(subtract(numerator, td.hi), td.lo),
                                   subtract(u.lo, multiply(t, denominator_lo))),
                               denominator.hi);
    const double t2 = multiply(t, t);
    const double cube_terms =
        multiply(multiply(t, t2), series(t2, table::atan_series, std::size(table::atan_series)));
    const Pair a = table::atan_16[j];
    const Pair s = two_sum(a.hi, t);
    return {s.hi, add(add(s.lo, a.lo), add(t_lo, cube_terms))};
}

// angle subtracted from the pair whole, as a head and a rest.
Pair from(Pair whole, Pair angle)
{
    const Pair s = two_sum(whole.hi, -angle.hi);
    return {s.hi, add(s.lo, subtract(whole.lo, angle.lo))};
}

}  // namespace

namespace real {

double atan(double x)
{
    if (std::isnan(x)) {
        return x;
    }
    const double size = std::fabs(x);
    if (size <= 1) {
        const Pair a = atan_parts({size, 0});
        return std::copysign(add(a.hi, a.lo), x);
    }
    // pi/2 - atan(1/size), 1/size a pair where its rest is not beyond the least of doubles.
    const double u = divide(1, size);
    double u_lo = 0;
    if (size < 0x1p60) {
        const Pair p = two_product(u, size);
        u_lo = divide(subtract(subtract(1, p.hi), p.lo), size);
    }
    const Pair a = from(table::half_pi, atan_parts({u, u_lo}));
    return std::copysign(add(a.hi, a.lo), x);
}

double atan2(double y, double x)
{
    if (std::isnan(x) || std::isnan(y)) {
        return not_a_number;
    }
    const Pair angle = atan2_pair(y, x);
    return add(angle.hi, angle.lo);
}

Pair atan2_pair(double y, double x)
{
    if (y == 0 || std::isinf(x)) {
        if (x > 0 || (x == 0 && !std::signbit(x))) {
            return {std::copysign(0.0, y), std::copysign(0.0, y)};
        }
        return {std::copysign(table::pi.hi, y), std::copysign(table::pi.lo, y)};
    }
    if (x == 0 || std::isinf(y)) {
        return {std::copysign(table::half_pi.hi, y), std::copysign(table::half_pi.lo, y)};
    }
    double a = std::fabs(x);
    double b = std::fabs(y);
    const double larger = a > b ? a : b;
    if (larger > 0x1p900) {
        a = multiply(a, 0x1p-200);
        b = multiply(b, 0x1p-200);
    } else if (larger < 0x1p-900) {
        a = multiply(a, 0x1p200);
        b = multiply(b, 0x1p200);
    }
    // The angle in the first octant, then turned to where (a, b) and then (x, y) are.
    const bool steep = b > a;
    const double numerator = steep ? a : b;
    const double denominator = steep ? b : a;
    const double q = divide(numerator, denominator);
    const Pair qd = two_product(q, denominator);
    Pair angle = atan_parts({q, divide(subtract(subtract(numerator, qd.hi), qd.lo), denominator)});
    if (steep) {
        angle = from(table::half_pi, angle);
    }
    if (x < 0) {
        angle = from(table::pi, angle);
    }
    return std::signbit(y) ? negated(angle) : angle;
}

}  // namespace real
