// Powers: a whole exponent of any size by squaring, in pairs of doubles with the exponent of two
// kept apart, so that the power is exact where it is a double, within a few ulps elsewhere, and
// never lost beyond the range on the way; any other by e^(w log z), the exponent and its angle as
// pairs, so that their rounding is not magnified into the power.
#include <cmath>
#include <cstdint>

#include "complex/complex.h"
#include "complex/double_double.h"
#include "complex/real.h"
#include "complex/real_kernels.h"
#include "complex/real_tables.h"

namespace {

using double_double::add;
using double_double::multiply;
using double_double::negated;
using double_double::product_of;
using double_double::quotient_of;
using double_double::sum_of;

// (re + i im) 2^k, the larger part from 1 to 2 unless both are 0.
struct Wide {
    Pair re;
    Pair im;
    int k;
};

// Beyond this, any power of two makes a double beyond the range or 0.
constexpr int beyond = 1 << 24;

int exponent_of(double v)
{
    return static_cast<int>((real::kernels::bits_of(v) >> 52U) & 0x7ffU) - 1023;
}

Wide normal(Pair re, Pair im, int k)
{
    const double larger = std::fmax(std::fabs(re.hi), std::fabs(im.hi));
    if (larger == 0) {
        return {re, im, 0};
    }
    const int e = exponent_of(larger);
    const auto scale = [e](Pair p) { return Pair{real::scaled(p.hi, -e), real::scaled(p.lo, -e)}; };
    k += e;
    if (k > beyond) {
        k = beyond;
    } else if (k < -beyond) {
        k = -beyond;
    }
    return {scale(re), scale(im), k};
}

Wide times(const Wide& a, const Wide& b)
{
    return normal(sum_of(product_of(a.re, b.re), negated(product_of(a.im, b.im))),
                  sum_of(product_of(a.re, b.im), product_of(a.im, b.re)), a.k + b.k);
}

// Normal doubles of any size, with no power of two beyond the range.
Wide wide(const Complex& z)
{
    const double larger = std::fmax(std::fabs(z.re), std::fabs(z.im));
    const int e = larger < 0x1p-1000 ? -100 : 0;
    return normal({real::scaled(z.re, -e), 0}, {real::scaled(z.im, -e), 0}, e);
}

}  // namespace

Complex power(const Complex& z, double n)
{
    if (n == 0) {
        return parts(1, 0);
    }
    if (z.re == real::euler && z.im == 0) {
        return exponential(parts(n, 0));
    }
    // n = whole 2^doublings, whole below 2^53.
    double whole = std::fabs(n);
    int doublings = 0;
    while (whole >= 0x1p53) {
        whole = multiply(whole, 0.5);
        ++doublings;
    }
    auto times_left = static_cast<std::uint64_t>(whole);
    Wide base = wide(z);
    Wide p{{1, 0}, {0, 0}, 0};
    for (; times_left != 0; times_left >>= 1U) {
        if ((times_left & 1U) != 0) {
            p = times(p, base);
        }
        if (times_left > 1) {
            base = times(base, base);
        }
    }
    for (; doublings > 0; --doublings) {
        p = times(p, p);
    }
    if (n < 0) {
        // 1/p = conj(p) / |p|^2.
        const Pair size = sum_of(product_of(p.re, p.re), product_of(p.im, p.im));
        p = normal(quotient_of(p.re, size), negated(quotient_of(p.im, size)), -p.k);
    }
    return parts(real::scaled(add(p.re.hi, p.re.lo), p.k),
                 real::scaled(add(p.im.hi, p.im.lo), p.k));
}

namespace {

using double_double::product_with;

// e^(a + i angle) for a and the angle as pairs, the angle exactly 0 for a real power.
Complex exp_of_pairs(Pair a, Pair angle)
{
    const real::Scaled e = real::exp_scaled(a);
    if (angle.hi == 0 && angle.lo == 0) {
        return parts(real::scaled(e.m, e.k), 0);
    }
    // cos and sin of the head and of the rest, by the sum's formulas: the rest of a large angle
    // may reach 1/16, and a small one's cosine is 1 and its sine itself.
    const real::SineCosine head = real::sin_cos(angle.hi);
    const real::SineCosine rest = real::sin_cos(angle.lo);
    const double c =
        double_double::subtract(multiply(head.cos, rest.cos), multiply(head.sin, rest.sin));
    const double s = add(multiply(head.sin, rest.cos), multiply(head.cos, rest.sin));
    return parts(real::scaled_product(e.m, c, e.k), real::scaled_product(e.m, s, e.k));
}

// log |z| as a pair, for a finite z not 0: a positive real's logarithm itself, and any other's
// from |z|^2 as a pair, z scaled first so that its larger part is from 1 to 2.
Pair log_modulus_pair(const Complex& z)
{
    if (z.im == 0 && z.re > 0) {
        return real::log_pair(z.re);
    }
    const Wide scaled = wide(z);
    const Pair size = sum_of(product_of(scaled.re, scaled.re), product_of(scaled.im, scaled.im));
    const Pair log_size =
        sum_of(real::log_pair(size.hi), {double_double::divide(size.lo, size.hi), 0});
    return sum_of(product_with(scaled.k, real_tables::ln2), product_with(0.5, log_size));
}

// z^w for a finite z not 0 and a finite w: e^(w log z), the exponent's real part and its angle as
// products with log z's parts in pairs, arg z as atan2 takes it, so that the rounding of the
// exponent, up to some 709 in size, is not magnified into hundreds of ulps of the power.
Complex complex_power(const Complex& z, const Complex& w)
{
    const Pair log_modulus = log_modulus_pair(z);
    const Pair angle = real::atan2_pair(z.im, z.re);
    return exp_of_pairs(sum_of(product_with(w.re, log_modulus), negated(product_with(w.im, angle))),
                        sum_of(product_with(w.re, angle), product_with(w.im, log_modulus)));
}

}  // namespace

// x^0.5 is the square root and x^-0.5 one over it, and e^w is exp(w), each as that function gives
// it; a power of a finite base by complex_power; beyond them exp(w log z).
Complex power(const Complex& z, const Complex& w)
{
    if (w.im == 0 && (w.re == 0.5 || w.re == -0.5)) {
        const Complex root = square_root(z);
        return w.re > 0 ? root : quotient(parts(1, 0), root);
    }
    if (z.re == real::euler && z.im == 0) {
        return exponential(w);
    }
    if (std::isfinite(z.re) && std::isfinite(z.im) && std::isfinite(w.re) && std::isfinite(w.im)) {
        return complex_power(z, w);
    }
    return exponential(product(w, logarithm(z)));
}
