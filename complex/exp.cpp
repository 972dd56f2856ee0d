// exp, sinh and cosh, and the scaling of a double by a power of two.
//
// exp x: x = n log 2 / 32 + r, n the nearest whole number to x 32 / log 2, |r| <= log 2 / 64,
// the product n log 2 / 32 exact from a head of 36 bits (complex/make_tables.py) and the rest,
// so that r is a pair; then e^x = 2^(n div 32) 2^(j/32) e^r, j = n mod 32, with 2^(j/32) from a
// table of pairs and e^r - 1 = r + r^2 (1/2! + r/3! + ... + r^6/8!), 7 terms, the truncation below
// 2^-77 of e^r. The pieces are added as pairs and rounded once, by the one scaling by 2^k. sinh and
// cosh for |x| of 1 or more are e^a + e^-a and e^a - e^-a halved, from the one exp's pair and its
// inverse as a pair, and sinh x below 1 is x + x^3 (1/3! + x^2/5! + ... + x^18/21!), 10 terms, the
// truncation below 2^-74.
//
// Measured over tests/fixtures/real_functions.h against mpmath at 2,400 bits: exp, sinh and cosh
// each within an ulp (tests/real_test.cpp checks it). Special cases: NaN in, NaN out;
// exp(0) = 1; exp beyond 710 is inf and below -746 is 0, and between those the one rounding makes
// what overflows inf and what underflows 0; sinh and cosh beyond 711 in size are infinite.
#include "complex/real.h"

#include <cfloat>
#include <cmath>
#include <iterator>

#include "complex/double_double.h"
#include "complex/real_kernels.h"
#include "complex/real_tables.h"

namespace {

using namespace real::kernels;

// e^x = (hi + lo) 2^k, to a part in 2^58, for |x| up to 1500.
struct Exp {
    double hi;
    double lo;
    int k;
};

// The same of x + rest, rest below half an ulp of x: what a rounding of x left out is reduced with
// it, so that the series takes it whole.
Exp exp_parts(double x, double rest = 0)
{
    const double n = nearest_whole(multiply(x, table::inverse_ln2_32));
    const int whole = static_cast<int>(n);
    // x - n log 2 / 32, the head's product exact and the difference with it too.
    const double head = subtract(x, multiply(n, table::ln2_32_head));
    const Pair r = two_sum(head, add(-multiply(n, table::ln2_32_tail), rest));
    // e^r - 1.
    const double r2 = multiply(r.hi, r.hi);
    const double e_r =
        add(r.hi,
            add(r.lo, multiply(r2, series(r.hi, table::exp_series, std::size(table::exp_series)))));
    const int j = ((whole % 32) + 32) % 32;
    const Pair t = table::exp2_32[j];
    const Pair sum = fast_two_sum(t.hi, add(t.lo, multiply(t.hi, e_r)));
    return {sum.hi, sum.lo, (whole - j) / 32};
}

// e^a + sign e^-a, for 0 <= a <= 711, rounded once.
double exp_sum(double a, double sign)
{
    const Exp e = exp_parts(a);
    // e^-a = 2^-k / (hi + lo).
    const double inverse = divide(1, e.hi);
    const Pair p = two_product(inverse, e.hi);
    const double inverse_lo =
        divide(subtract(subtract(subtract(1, p.hi), p.lo), multiply(inverse, e.lo)), e.hi);
    const double other = multiply(sign, real::scaled(inverse, -2 * e.k));
    const double other_lo = multiply(sign, real::scaled(inverse_lo, -2 * e.k));
    const Pair s = two_sum(e.hi, other);
    return real::scaled(add(s.hi, add(s.lo, add(e.lo, other_lo))), e.k - 1);
}

}  // namespace

namespace real {

// v as m 2^t, m from 1 to 2, exactly; the product with 2^t is exact where it is a normal double.
// Below the normal doubles the one product that rounds is the last, with the least subnormal, of
// m scaled exactly to where that rounding falls.
double scaled(double v, int k)
{
    if (v == 0 || !std::isfinite(v)) {
        return v;
    }
    int power = 0;
    const double m = multiply(std::frexp(v, &power), 2);
    const long long t = static_cast<long long>(power) - 1 + k;
    if (t > 1023) {
        return std::copysign(infinity, v);
    }
    if (t >= -1022) {
        return multiply(m, two_to(static_cast<int>(t)));
    }
    const int shift = static_cast<int>(t < -1134 ? -60 : t + 1074);
    return multiply(multiply(m, two_to(shift)), 0x1p-1074);
}

double scaled_product(double m, double f, int k)
{
    if (f != 0 && std::fabs(f) < DBL_MIN) {
        return scaled(multiply(m, multiply(f, two_to(600))), k - 600);
    }
    return scaled(multiply(m, f), k);
}

Scaled exp_scaled(double x) { return exp_scaled({x, 0}); }

Scaled exp_scaled(Pair x)
{
    // A power's exponent that overflowed on the way, inf less inf, is not a number.
    if (std::isnan(x.hi)) {
        return {x.hi, 0};
    }
    if (std::fabs(x.hi) > 1500) {
        return {1, x.hi > 0 ? 4000 : -4000};
    }
    const Exp e = exp_parts(x.hi, x.lo);
    return {add(e.hi, e.lo), e.k};
}

double exp(double x)
{
    if (std::isnan(x)) {
        return x;
    }
    if (x > 710) {
        return infinity;
    }
    if (x < -746) {
        return 0;
    }
    const Exp e = exp_parts(x);
    return scaled(add(e.hi, e.lo), e.k);
}

double sinh(double x)
{
    const double size = std::fabs(x);
    if (std::isnan(x) || size < 1) {
        const double x2 = multiply(x, x);
        return add(x, multiply(multiply(x, x2),
                               series(x2, table::sinh_series, std::size(table::sinh_series))));
    }
    if (size > 711) {
        return std::copysign(infinity, x);
    }
    return std::copysign(exp_sum(size, -1), x);
}

double cosh(double x)
{
    const double size = std::fabs(x);
    if (std::isnan(x)) {
        return x;
    }
    if (size > 711) {
        return infinity;
    }
    return exp_sum(size, 1);
}

}  // namespace real
