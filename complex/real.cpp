// The real functions, each reduced to a small interval where a short series converges: exp by
// log 2 / 32 and a table of 2^(j/32), log by the exponent and a table of log(1 + j/64), sin and cos
// by pi/2 with the bits of 2/pi (Payne and Hanek's reduction, exact for every double), atan by a
// table of atan(j/16). The pieces are carried as pairs of doubles where a single one would lose
// the last bit, and rounded once at the end; the constants come from complex/make_tables.py.
#include "complex/real.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "complex/double_double.h"
#include "complex/real_tables.h"

namespace {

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
double series(double x, const double* c, std::size_t n)
{
    double sum = c[n - 1];
    for (std::size_t at = n - 1; at-- > 0;) {
        sum = add(c[at], multiply(x, sum));
    }
    return sum;
}

// 2^k, for k from -1022 to 1023, made from its bits.
double two_to(int k)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t bits_of(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The nearest whole number, for |x| below 2^52.
double nearest_whole(double x) { return std::floor(add(x, 0.5)); }

// e^x = (hi + lo) 2^k, to a part in 2^58, for |x| up to 1500.
struct Exp {
    double hi;
    double lo;
    int k;
};

Exp exp_parts(double x)
{
    const double n = nearest_whole(multiply(x, table::inverse_ln2_32));
    const int whole = static_cast<int>(n);
    // x - n log 2 / 32, the head's product exact and the difference with it too.
    const double head = subtract(x, multiply(n, table::ln2_32_head));
    const Pair r = two_sum(head, -multiply(n, table::ln2_32_tail));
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

// log x as a head and a rest, for finite x > 0.
Pair log_parts(double x)
{
    int k = 0;
    if (x < DBL_MIN) {
        x = multiply(x, two_to(54));
        k = -54;
    }
    std::uint64_t bits = bits_of(x);
    k += static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & 0x000fffffffffffffU) | 0x3ff0000000000000U;
    double m = 0;
    std::memcpy(&m, &bits, sizeof m);
    // m = c (1 + t), with c = 1 + j/64 and |t| <= 1/128; t is a pair.
    const int j = static_cast<int>(nearest_whole(multiply(subtract(m, 1), 64)));
    const double c = add(1, divide(j, 64));
    const double numerator = subtract(m, c);
    const double t = divide(numerator, c);
    const Pair tc = two_product(t, c);
    const double t_lo = divide(subtract(subtract(numerator, tc.hi), tc.lo), c);
    const double log1p_rest =
        multiply(multiply(t, t), series(t, table::log1p_series, std::size(table::log1p_series)));
    // k log 2 + log c + log(1 + t).
    const double whole = k;
    const Pair k_ln2 = two_product(whole, table::ln2.hi);
    const Pair log_c = table::log_1_64[j];
    const Pair s1 = two_sum(k_ln2.hi, log_c.hi);
    const Pair s2 = two_sum(s1.hi, t);
    const double rest =
        add(add(add(add(add(s1.lo, s2.lo), k_ln2.lo), multiply(whole, table::ln2.lo)), log_c.lo),
            add(t_lo, log1p_rest));
    return {s2.hi, rest};
}

// x = n pi/2 + r, |r| <= pi/4, r a pair, and n mod 4.
struct Reduced {
    int quadrant;
    Pair r;
};

// The 32 bits of the little-endian number in words whose highest is at bit top, 0s below bit 0.
std::uint32_t bits_below(const std::uint32_t* words, int top)
{
    std::uint32_t chunk = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const int at = top - 31 + bit;
        if (at >= 0 && ((words[at / 32] >> (at % 32)) & 1U) != 0) {
            chunk |= 1U << bit;
        }
    }
    return chunk;
}

Reduced reduced(double x)
{
    const double size = std::fabs(x);
    if (size <= table::quarter_pi.hi) {
        return {0, {x, 0}};
    }
    // size = mantissa 2^e: its product with the bits of 2/pi from bit e - 1 on, the bits before
    // giving whole multiples of 4, and 256 of them giving the fraction to far more than the 2^-62
    // by which a double may come near a multiple of pi/2.
    const std::uint64_t bits = bits_of(size);
    const int e = static_cast<int>(bits >> 52) - 1075;
    const std::uint64_t mantissa = (bits & 0x000fffffffffffffU) | 0x0010000000000000U;
    const int first_bit = e - 1 > 1 ? e - 1 : 1;
    const int first = (first_bit - 1) / 32;
    constexpr int words = 8;
    std::uint32_t product[words + 2] = {};
    const std::uint64_t halves[2] = {mantissa & 0xffffffffU, mantissa >> 32};
    for (int at = 0; at < words; ++at) {
        const std::uint64_t word = table::two_over_pi[first + words - 1 - at];
        std::uint64_t carry = 0;
        for (int half = 0; half < 2; ++half) {
            const std::uint64_t p = word * halves[half] + product[at + half] + carry;
            product[at + half] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        for (int up = at + 2; carry != 0 && up < words + 2; ++up) {
            const std::uint64_t p = product[up] + carry;
            product[up] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
    }
    // The product has shift bits after the binary point; the two before it give the quadrant.
    const int shift = 32 * (first + words) - e;
    const auto bit = [&product](int at) { return (product[at / 32] >> (at % 32)) & 1U; };
    int quadrant = static_cast<int>(bit(shift) + 2 * bit(shift + 1));
    std::uint32_t fraction[words + 2] = {};
    for (int at = 0; at < shift; ++at) {
        if (bit(at) != 0) {
            fraction[at / 32] |= 1U << (at % 32);
        }
    }
    // From a half on, the fraction is taken as less than 0 from the next quadrant.
    const bool from_next = bit(shift - 1) != 0;
    if (from_next) {
        ++quadrant;
        std::uint64_t carry = 1;
        for (std::uint32_t& word : fraction) {
            const std::uint64_t negated = std::uint64_t{~word} + carry;
            word = static_cast<std::uint32_t>(negated);
            carry = negated >> 32;
        }
        for (int at = shift; at < 32 * (words + 2); ++at) {
            fraction[at / 32] &= ~(1U << (at % 32));
        }
    }
    int top = shift - 1;
    while (top >= 0 && ((fraction[top / 32] >> (top % 32)) & 1U) == 0) {
        --top;
    }
    Pair r{0, 0};
    if (top >= 0) {
        Pair f = two_sum(multiply(bits_below(fraction, top), two_to(top - 31 - shift)),
                         multiply(bits_below(fraction, top - 32), two_to(top - 63 - shift)));
        f = fast_two_sum(
            f.hi, add(f.lo, multiply(bits_below(fraction, top - 64), two_to(top - 95 - shift))));
        const Pair p = two_product(f.hi, table::half_pi.hi);
        r = fast_two_sum(p.hi, add(p.lo, add(multiply(f.hi, table::half_pi.lo),
                                             multiply(f.lo, table::half_pi.hi))));
    }
    if (from_next != (x < 0)) {
        r = {-r.hi, -r.lo};
    }
    if (x < 0) {
        quadrant = -quadrant;
    }
    return {((quadrant % 4) + 4) % 4, r};
}

// sin x, or cos x, as a head and a rest.
Pair sine(double x, bool cosine)
{
    const Reduced reduction = reduced(x);
    switch ((reduction.quadrant + (cosine ? 1 : 0)) % 4) {
    case 0:
        return real::sin_kernel(reduction.r);
    case 1:
        return real::cos_kernel(reduction.r);
    case 2:
        return negated(real::sin_kernel(reduction.r));
    default:
        return negated(real::cos_kernel(reduction.r));
    }
}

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

Pair sin_kernel(Pair r)
{
    const double r2 = multiply(r.hi, r.hi);
    const double cube_terms =
        multiply(multiply(r.hi, r2), series(r2, table::sin_series, std::size(table::sin_series)));
    return {r.hi, add(cube_terms, subtract(r.lo, multiply(multiply(0.5, r2), r.lo)))};
}

Pair cos_kernel(Pair r)
{
    const Pair r2 = two_product(r.hi, r.hi);
    const Pair s = two_sum(1, -multiply(0.5, r2.hi));
    const double fourth_terms = multiply(
        multiply(r2.hi, r2.hi), series(r2.hi, table::cos_series, std::size(table::cos_series)));
    return {s.hi, add(subtract(subtract(s.lo, multiply(0.5, r2.lo)), multiply(r.hi, r.lo)),
                      fourth_terms)};
}

double quotient_of(Pair n, Pair d)
{
    n = fast_two_sum(n.hi, n.lo);
    d = fast_two_sum(d.hi, d.lo);
    const double q = divide(n.hi, d.hi);
    const Pair qd = two_product(q, d.hi);
    const double rest =
        add(subtract(subtract(n.hi, qd.hi), qd.lo), subtract(n.lo, multiply(q, d.lo)));
    return add(q, divide(rest, d.hi));
}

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

Scaled exp_scaled(double x)
{
    if (std::fabs(x) > 1500) {
        return {1, x > 0 ? 4000 : -4000};
    }
    const Exp e = exp_parts(x);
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

double expm1(double x)
{
    if (std::isnan(x)) {
        return x;
    }
    if (std::fabs(x) <= 0.25) {
        return add(x, multiply(multiply(x, x),
                               series(x, table::expm1_series, std::size(table::expm1_series))));
    }
    if (x > 710) {
        return infinity;
    }
    // Below, e^x is less than half the distance from -1 to the next double.
    if (x < -40) {
        return -1;
    }
    const Exp e = exp_parts(x);
    const Pair s = two_sum(scaled(e.hi, e.k), -1);
    return add(s.hi, add(s.lo, scaled(e.lo, e.k)));
}

double log(double x)
{
    if (std::isnan(x) || x < 0) {
        return not_a_number;
    }
    if (x == 0) {
        return -infinity;
    }
    if (std::isinf(x)) {
        return x;
    }
    const Pair p = log_parts(x);
    return add(p.hi, p.lo);
}

double log1p(double x)
{
    if (std::isnan(x) || x < -1) {
        return not_a_number;
    }
    if (x == -1) {
        return -infinity;
    }
    if (std::isinf(x)) {
        return x;
    }
    // Below, x^2/2 is less than half an ulp of x.
    if (std::fabs(x) < 0x1p-54) {
        return x;
    }
    const Pair u = two_sum(1, x);
    const Pair p = log_parts(u.hi);
    return add(p.hi, add(p.lo, divide(u.lo, u.hi)));
}

double sin(double x)
{
    if (!std::isfinite(x)) {
        return not_a_number;
    }
    const Pair s = sine(x, false);
    return add(s.hi, s.lo);
}

double cos(double x)
{
    if (!std::isfinite(x)) {
        return not_a_number;
    }
    const Pair c = sine(x, true);
    return add(c.hi, c.lo);
}

double tan(double x)
{
    if (!std::isfinite(x)) {
        return not_a_number;
    }
    return quotient_of(sine(x, false), sine(x, true));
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
    if (y == 0 || std::isinf(x)) {
        if (x > 0 || (x == 0 && !std::signbit(x))) {
            return std::copysign(0.0, y);
        }
        return std::copysign(table::pi.hi, y);
    }
    if (x == 0 || std::isinf(y)) {
        return std::copysign(table::half_pi.hi, y);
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
    return std::copysign(add(angle.hi, angle.lo), y);
}

double hypot(double x, double y)
{
    double a = std::fabs(x);
    double b = std::fabs(y);
    if (std::isinf(a) || std::isinf(b)) {
        return infinity;
    }
    if (std::isnan(a) || std::isnan(b)) {
        return not_a_number;
    }
    if (a < b) {
        const double larger = b;
        b = a;
        a = larger;
    }
    if (b == 0) {
        return a;
    }
    // Scaled so that the squares and their rests are normal doubles.
    int k = 0;
    if (a > 0x1p500) {
        a = multiply(a, 0x1p-600);
        b = multiply(b, 0x1p-600);
        k = 600;
    } else if (a < 0x1p-300) {
        a = multiply(a, 0x1p600);
        b = multiply(b, 0x1p600);
        k = -600;
    }
    const Pair sum = double_double::sum_of(two_product(a, a), two_product(b, b));
    // The square root, and one step of Newton's method on the pair.
    const double r = rounded(std::sqrt(sum.hi));
    const Pair r2 = two_product(r, r);
    const double correction =
        divide(add(subtract(subtract(sum.hi, r2.hi), r2.lo), sum.lo), multiply(2, r));
    return scaled(add(r, correction), k);
}

}  // namespace real
