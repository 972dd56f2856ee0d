// The functions of expressions, on their principal branches, computed from the program's own real
// functions (complex/real.h). Each cut is where C99's Annex G puts it, and a value on a cut takes
// the side that a +0 imaginary part gives: sqrt(-4) is 2i, log(-1) is pi i. Each part is within a
// few ulps of the larger part's size, by formulas that keep their accuracy near zeros and cuts,
// for tiny and huge parts; the inverse functions follow Hull, Fairgrieve and Tang.
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "complex/complex.h"
#include "complex/double_double.h"
#include "complex/real.h"
#include "complex/real_tables.h"

namespace {

using double_double::add;
using double_double::divide;
using double_double::multiply;
using double_double::subtract;
using double_double::two_product;
using double_double::two_sum;

Complex real_value(double value) { return parts(value, 0); }

// i z and -i z.
Complex times_i(const Complex& z) { return parts(-z.im, z.re); }

Complex times_minus_i(const Complex& z) { return parts(z.im, -z.re); }

// Beyond this size the square of a part, which the formulas take, could be beyond the range.
constexpr double huge = 0x1p500;

// a cosh t and b sinh t for t the pair's sum, where cosh t alone may be beyond the range though the
// product is not. The rest of t goes in by the derivatives: cosh(h + l) is cosh h + l sinh h.
// Where a or b is 0 and t a double, as for the sine or cosine of a real or imaginary number, the
// function that the 0 multiplies is not computed: 1 and t give the same bits as cosh t and sinh t
// would, cosh t being positive and sinh t of t's sign, and 0 where t is.
Complex hyperbolic(Pair t, double a, double b)
{
    if (std::fabs(t.hi) <= 20) {
        const double cosh = a == 0 && t.lo == 0 ? 1 : real::cosh(t.hi);
        const double sinh = b == 0 && t.lo == 0 ? t.hi : real::sinh(t.hi);
        return parts(multiply(a, add(cosh, multiply(t.lo, sinh))),
                     multiply(b, add(sinh, multiply(t.lo, cosh))));
    }
    // Both are e^|t| / 2 to the last bit.
    real::Scaled e = real::exp_scaled(std::fabs(t.hi));
    e.m = add(e.m, multiply(e.m, t.hi < 0 ? -t.lo : t.lo));
    const double b_sinh = real::scaled_product(e.m, b, e.k - 1);
    return parts(real::scaled_product(e.m, a, e.k - 1), t.hi < 0 ? -b_sinh : b_sinh);
}

Complex hyperbolic(double t, double a, double b) { return hyperbolic(Pair{t, 0}, a, b); }

// log|z|, for z not 0: near |z| = 1 from |z|^2 - 1, computed exactly, so that it is not lost.
// a^2 + b^2 - 1 from the exact squares, as a pair, for a^2 from 1/4 to 4 and a^2 + b^2 near 1:
// every step an exact sum, the four doubles that they leave added smallest first, so that
// however much of the squares cancels, the pair is within a part in 2^100 of the difference.
Pair squares_less_one(Pair a2, Pair b2)
{
    const Pair s = two_sum(subtract(a2.hi, 1), b2.hi);
    const Pair t = two_sum(s.lo, a2.lo);
    const Pair u = two_sum(t.lo, b2.lo);
    const Pair upper = two_sum(s.hi, t.hi);
    const Pair lower = two_sum(u.hi, u.lo);
    const Pair sum = two_sum(upper.hi, lower.hi);
    return double_double::fast_two_sum(sum.hi, add(sum.lo, add(upper.lo, lower.lo)));
}

double log_modulus(double x, double y)
{
    double a = std::fabs(x);
    double b = std::fabs(y);
    if (a < b) {
        const double larger = b;
        b = a;
        a = larger;
    }
    if (a >= 0.5 && a <= 2 && b < 2) {
        const Pair a2 = two_product(a, a);
        const Pair b2 = two_product(b, b);
        if (add(a2.hi, b2.hi) >= 0.5 && add(a2.hi, b2.hi) <= 2) {
            const Pair less_one = squares_less_one(a2, b2);
            return multiply(
                0.5, add(real::log1p(less_one.hi), divide(less_one.lo, add(1, less_one.hi))));
        }
    }
    // Far from 1 in size, the parts are scaled by 2^-600 or 2^600 first, exactly, so that the
    // modulus neither overflows nor loses digits below the normal range, and the logarithm of
    // the scale is added as a pair, with one rounding.
    if (a > huge || (a < 0x1p-500 && a != 0)) {
        const int k = a > huge ? 600 : -600;
        const Pair log_m = real::log_pair(real::hypot(real::scaled(a, -k), real::scaled(b, -k)));
        const Pair k_ln2 = double_double::product_with(k, real_tables::ln2);
        const Pair sum = double_double::sum_of(log_m, k_ln2);
        return add(sum.hi, sum.lo);
    }
    return real::log(real::hypot(x, y));
}

// Hull, Fairgrieve and Tang's asin and acos of x + iy, x and y at least 0: the real parts of asin
// and of acos, and the imaginary part of asin, which is minus that of acos.
struct Inverse {
    double asin_re;
    double acos_re;
    double im;
};

Inverse inverse_sine(double x, double y)
{
    // The crossovers of Hull, Fairgrieve and Tang's paper (ACM TOMS 23, 1997), where their
    // formulas for the real part and for the imaginary part change.
    constexpr double a_crossover = 1.5;
    constexpr double b_crossover = 0.6417;
    const double larger = x > y ? x : y;
    if (larger > huge) {
        // z is so large that asin z = -i log(2iz) to the last bit.
        const double angle = real::atan2(x, y);
        return {angle, real::atan2(y, x), add(log_modulus(x, y), real_tables::ln2.hi)};
    }
    // Below 2^-27, z^3/6 is less than half an ulp of z: asin z is z, to the last bit.
    if (larger < 0x1p-27) {
        return {x, subtract(real_tables::half_pi.hi, x), y};
    }
    if (y < 0x1p-500) {
        // y^2 would be lost below the doubles.
        if (x < 1) {
            const double root = rounded(std::sqrt(multiply(subtract(1, x), add(1, x))));
            return {real::atan2(x, root), real::atan2(root, x), divide(y, root)};
        }
        if (x == 1) {
            const double root = rounded(std::sqrt(y));
            return {subtract(real_tables::half_pi.hi, root), root, root};
        }
        const double less_one = subtract(x, 1);
        const double root = rounded(std::sqrt(multiply(less_one, add(x, 1))));
        return {real_tables::half_pi.hi, divide(y, root), real::log1p(add(less_one, root))};
    }
    const double r = real::hypot(add(x, 1), y);
    // On the imaginary axis, as asinh of a real number takes it, the two distances are one.
    const double s = x == 0 ? r : real::hypot(subtract(x, 1), y);
    const double a = multiply(0.5, add(r, s));
    const double b = divide(x, a);
    const double y2 = multiply(y, y);
    Inverse result{0, 0, 0};
    if (b <= b_crossover) {
        const double root = rounded(std::sqrt(multiply(subtract(1, b), add(1, b))));
        result.asin_re = real::atan2(b, root);
        result.acos_re = real::atan2(root, b);
    } else if (x <= 1) {
        const double d = rounded(std::sqrt(multiply(
            multiply(0.5, add(a, x)), add(divide(y2, add(r, add(x, 1))), add(s, subtract(1, x))))));
        result.asin_re = real::atan(divide(x, d));
        result.acos_re = real::atan(divide(d, x));
    } else {
        const double apx = add(a, x);
        const double d = multiply(
            y, rounded(std::sqrt(multiply(0.5, add(divide(apx, add(r, add(x, 1))),
                                                   divide(apx, add(s, subtract(x, 1))))))));
        result.asin_re = real::atan(divide(x, d));
        result.acos_re = real::atan(divide(d, x));
    }
    if (a <= a_crossover) {
        const double am1 =
            x < 1 ? multiply(0.5,
                             add(divide(y2, add(r, add(x, 1))), divide(y2, add(s, subtract(1, x)))))
                  : multiply(0.5, add(divide(y2, add(r, add(x, 1))), add(s, subtract(x, 1))));
        result.im = real::log1p(add(am1, rounded(std::sqrt(multiply(am1, add(a, 1))))));
    } else {
        result.im = real::log(add(a, rounded(std::sqrt(multiply(subtract(a, 1), add(a, 1))))));
    }
    return result;
}

// Beyond 22, e^-2|x| is below 2^-63, and tanh x is 1 to the last bit, and so is coth x.
constexpr double tanh_is_one_beyond = 22;

// Kahan's: with t = tan y, b = 1 + t^2, s = sinh x and r = sqrt(1 + s^2), tanh(x + iy) is
// (b r s + i t) / (1 + b s^2); for large x, 1 + i 2 sin 2y e^-2|x|. The angle's tangent and the
// sine of twice it come from its own unit's functions; only an x beyond tanh_is_one_beyond needs
// the sine, which may be 0 otherwise.
Complex tanh_of(Pair x_pair, double tan_y, double sin_2y)
{
    const double x = x_pair.hi;
    if (std::fabs(x) > tanh_is_one_beyond) {
        const double tail = multiply(multiply(2, sin_2y), real::exp(multiply(-2, std::fabs(x))));
        return parts(std::copysign(1.0, x), tail);
    }
    const double t = tan_y;
    const double b = add(1, multiply(t, t));
    const double rest = x_pair.lo == 0 ? x_pair.lo : multiply(x_pair.lo, real::cosh(x));
    const double s = add(real::sinh(x), rest);
    const double r = rounded(std::sqrt(add(1, multiply(s, s))));
    const double d = add(1, multiply(b, multiply(s, s)));
    return parts(divide(multiply(multiply(b, r), s), d), divide(t, d));
}

}  // namespace

Complex real_part(const Complex& z) { return real_value(z.re); }

Complex imaginary_part(const Complex& z) { return real_value(z.im); }

Complex modulus(const Complex& z) { return real_value(real::hypot(z.re, z.im)); }

Complex argument(const Complex& z) { return real_value(real::atan2(z.im, z.re)); }

Complex conjugate(const Complex& z) { return parts(z.re, -z.im); }

// Kahan's: the root of (|x| + |z|) / 2 for the larger part, which loses nothing, and y divided by
// twice it for the other. On the real axis that is the root of |x| and a 0 of y's sign, which are
// taken at once.
Complex square_root(const Complex& z)
{
    double x = z.re;
    double y = z.im;
    if (y == 0) {
        const double root = rounded(std::sqrt(std::fabs(x)));
        return x > 0 ? parts(root, y) : parts(0, std::copysign(root, y));
    }
    int k = 0;
    const double larger = std::fmax(std::fabs(x), std::fabs(y));
    if (larger > 0x1p1020) {
        x = multiply(x, 0.25);
        y = multiply(y, 0.25);
        k = 1;
    } else if (larger < 0x1p-1000) {
        x = multiply(x, 0x1p100);
        y = multiply(y, 0x1p100);
        k = -50;
    }
    const double t = rounded(std::sqrt(multiply(0.5, add(std::fabs(x), real::hypot(x, y)))));
    const double other = divide(std::fabs(y), multiply(2, t));
    if (x >= 0) {
        return parts(real::scaled(t, k), std::copysign(real::scaled(other, k), y));
    }
    return parts(real::scaled(other, k), std::copysign(real::scaled(t, k), y));
}

// e^x's mantissa multiplies cos y and sin y, each scaled into the normal range first, so that
// each part is within two ulps of itself, the small one beside a large one too, as every
// function's is (tests/functions_test.cpp measures them over mpmath's values).
Complex exponential(const Complex& z)
{
    if (z.im == 0) {
        return parts(real::exp(z.re), z.im);
    }
    const real::Scaled e = real::exp_scaled(z.re);
    const real::SineCosine turn = real::sin_cos(z.im);
    return parts(real::scaled_product(e.m, turn.cos, e.k),
                 real::scaled_product(e.m, turn.sin, e.k));
}

Complex logarithm(const Complex& z)
{
    return parts(log_modulus(z.re, z.im), real::atan2(z.im, z.re));
}

Complex logarithm_10(const Complex& z)
{
    if (z.im == 0 && z.re > 0) {
        return real_value(real::log10(z.re));
    }
    const Complex l = logarithm(z);
    const auto tenths = [](double v) {
        const double q = divide(v, real_tables::ln10.hi);
        return subtract(q, divide(multiply(q, real_tables::ln10.lo), real_tables::ln10.hi));
    };
    return parts(tenths(l.re), tenths(l.im));
}

Complex cis(const Complex& z) { return exponential(times_i(z)); }

Complex sine(const Complex& z)
{
    if (z.im == 0) {
        return parts(real::sin(z.re), z.im);
    }
    const real::SineCosine turn = real::sin_cos(z.re);
    return hyperbolic(z.im, turn.sin, turn.cos);
}

Complex cosine(const Complex& z)
{
    if (z.im == 0) {
        return parts(real::cos(z.re), -z.im);
    }
    const real::SineCosine turn = real::sin_cos(z.re);
    return hyperbolic(z.im, turn.cos, -turn.sin);
}

// sinh z = -i sin(iz), cosh z = cos(iz).
Complex hyperbolic_sine(const Complex& z) { return times_minus_i(sine(times_i(z))); }

Complex hyperbolic_cosine(const Complex& z) { return cosine(times_i(z)); }

// sin 2y, which only an x beyond tanh's last bit needs: from 2y where that is a double, and as
// 2 sin y cos y beyond, where 2y is not.
Complex hyperbolic_tangent(const Complex& z)
{
    double sin_2y = 0;
    if (std::fabs(z.re) > tanh_is_one_beyond) {
        const double twice = multiply(2, z.im);
        if (std::isfinite(twice)) {
            sin_2y = real::sin(twice);
        } else {
            const real::SineCosine turn = real::sin_cos(z.im);
            sin_2y = multiply(2, multiply(turn.sin, turn.cos));
        }
    }
    return tanh_of({z.re, 0}, real::tan(z.im), sin_2y);
}

// tan z = -i tanh(iz).
Complex tangent(const Complex& z) { return times_minus_i(hyperbolic_tangent(times_i(z))); }

Complex arc_sine(const Complex& z)
{
    const Inverse inverse = inverse_sine(std::fabs(z.re), std::fabs(z.im));
    return parts(std::copysign(inverse.asin_re, z.re), std::copysign(inverse.im, z.im));
}

Complex arc_cosine(const Complex& z)
{
    const Inverse inverse = inverse_sine(std::fabs(z.re), std::fabs(z.im));
    return parts(std::signbit(z.re) ? subtract(real_tables::pi.hi, inverse.acos_re)
                                    : inverse.acos_re,
                 std::signbit(z.im) ? inverse.im : -inverse.im);
}

Complex arc_tangent(const Complex& z) { return times_minus_i(arc_hyperbolic_tangent(times_i(z))); }

// asinh z = -i asin(iz).
Complex arc_hyperbolic_sine(const Complex& z) { return times_minus_i(arc_sine(times_i(z))); }

// acosh z = i acos z above the real axis and on it, -i acos z below.
Complex arc_hyperbolic_cosine(const Complex& z)
{
    const Complex a = arc_cosine(z);
    return std::signbit(z.im) ? times_minus_i(a) : times_i(a);
}

// atanh(x + iy) = log1p(4x / ((1 - x)^2 + y^2)) / 4 + i atan2(2y, 1 - x^2 - y^2) / 2, the latter
// denominator computed exactly; for large z, 1/z + i pi/2.
Complex arc_hyperbolic_tangent(const Complex& z)
{
    const double x = std::fabs(z.re);
    const double y = std::fabs(z.im);
    double re = 0;
    double im = 0;
    if (x > huge || y > huge) {
        // x / |z|^2; where |z| is beyond the range, from a quarter of each part, whose modulus is
        // a double: atan(1.59e308-1.08e308i)'s imaginary part is -2.93e-309, not 0.
        const double m = real::hypot(x, y);
        if (std::isfinite(m)) {
            re = divide(divide(x, m), m);
        } else {
            const double quarter = multiply(x, 0.25);
            const double m_4 = real::hypot(quarter, multiply(y, 0.25));
            re = multiply(divide(quarter, m_4), divide(0.25, m_4));
        }
        im = real_tables::half_pi.hi;
    } else {
        const double one_less = subtract(1, x);
        const double below = add(multiply(one_less, one_less), multiply(y, y));
        // Near 1, where (1 - x)^2 + y^2 falls below the normal range, its logarithm from the
        // modulus instead, which does not: atanh(1 + 1e-160i) is 184.553 + 0.785398i.
        re = below >= DBL_MIN ? multiply(0.25, real::log1p(divide(multiply(4, x), below)))
                              : multiply(0.5, subtract(real::log(real::hypot(add(1, x), y)),
                                                       real::log(real::hypot(one_less, y))));
        const Pair x2 = two_product(x, x);
        const Pair y2 = two_product(y, y);
        const Pair d = two_sum(1, -x2.hi);
        const Pair e = two_sum(d.hi, -y2.hi);
        const double denominator = add(e.hi, subtract(add(e.lo, d.lo), add(x2.lo, y2.lo)));
        im = multiply(0.5, real::atan2(multiply(2, y), denominator));
    }
    return parts(std::copysign(re, z.re), std::copysign(im, z.im));
}

// The functions of degrees: the real part is the angle in degrees, reduced as real::sin_degrees
// reduces it, and the imaginary part is turned into radians.

// Below this size an angle in degrees has a sine below the least double, though its product with
// an exponential or a hyperbolic function may not be: that sine is taken 2^600 times over, which
// is exact, and the product scaled back, so that cisd(5e-324-700i)'s imaginary part is 1.74e-320.
constexpr double tiny_degrees = 0x1p-1000;
constexpr int tiny_scale = 600;

double scaled_sine_degrees(double x) { return real::sin_degrees(real::scaled(x, tiny_scale)); }

Complex cis_degrees(const Complex& z)
{
    const double c = real::cos_degrees(z.re);
    const double s = real::sin_degrees(z.re);
    if (z.im == 0) {
        return parts(c, s);
    }
    const Pair y = real::radians_of(z.im);
    real::Scaled e = real::exp_scaled(-y.hi);
    e.m = subtract(e.m, multiply(e.m, y.lo));
    if (std::fabs(z.re) < tiny_degrees && z.re != 0) {
        return parts(real::scaled_product(e.m, c, e.k),
                     real::scaled_product(e.m, scaled_sine_degrees(z.re), e.k - tiny_scale));
    }
    return parts(real::scaled_product(e.m, c, e.k), real::scaled_product(e.m, s, e.k));
}

Complex phasor_degrees(const Complex& r, double degrees)
{
    const real::Turn turn = real::turn_degrees(degrees);
    if (r.im == 0) {
        return parts(double_double::times(r.re, turn.cos), double_double::times(r.re, turn.sin));
    }
    return product(r, parts(add(turn.cos.hi, turn.cos.lo), add(turn.sin.hi, turn.sin.lo)));
}

Complex sine_degrees(const Complex& z)
{
    if (z.im == 0) {
        return real_value(real::sin_degrees(z.re));
    }
    if (std::fabs(z.re) < tiny_degrees && z.re != 0) {
        const Complex h = hyperbolic(real::radians_of(z.im), scaled_sine_degrees(z.re), 1);
        return parts(real::scaled(h.re, -tiny_scale), h.im);
    }
    return hyperbolic(real::radians_of(z.im), real::sin_degrees(z.re), real::cos_degrees(z.re));
}

Complex cosine_degrees(const Complex& z)
{
    if (z.im == 0) {
        return real_value(real::cos_degrees(z.re));
    }
    if (std::fabs(z.re) < tiny_degrees && z.re != 0) {
        const Complex h = hyperbolic(real::radians_of(z.im), 1, -scaled_sine_degrees(z.re));
        return parts(h.re, real::scaled(h.im, -tiny_scale));
    }
    return hyperbolic(real::radians_of(z.im), real::cos_degrees(z.re), -real::sin_degrees(z.re));
}

// tan z = -i tanh(iz); where cos x is 0, tan(x + iy) is i coth y.
Complex tangent_degrees(const Complex& z)
{
    if (z.im == 0) {
        return real_value(real::tan_degrees(z.re));
    }
    const Pair y = real::radians_of(z.im);
    if (real::cos_degrees(z.re) == 0) {
        const double size = std::fabs(y.hi);
        const double coth =
            size > tanh_is_one_beyond ? 1 : divide(real::cosh(size), real::sinh(size));
        return parts(0, std::copysign(coth, y.hi));
    }
    const double sin_2y = std::fabs(y.hi) > tanh_is_one_beyond
                              ? real::sin_degrees(multiply(2, real::degrees_reduced(z.re)))
                              : 0;
    return times_minus_i(tanh_of({-y.hi, -y.lo}, real::tan_degrees(z.re), sin_2y));
}

namespace {

// The value of an inverse function in degrees, each part turned from radians; where z is real
// and the angle a whole number of degrees that the function is known to give, that angle exactly.
struct Known {
    double x;
    double degrees;
};

template <std::size_t n>
Complex in_degrees(const Complex& z, const Complex& radians, const Known (&known)[n])
{
    if (z.im == 0) {
        for (const Known& k : known) {
            if (z.re == k.x) {
                return real_value(k.degrees);
            }
        }
    }
    return parts(real::degrees_of(radians.re), real::degrees_of(radians.im));
}

}  // namespace

Complex arc_sine_degrees(const Complex& z)
{
    static const Known known[] = {{0, 0}, {0.5, 30}, {-0.5, -30}, {1, 90}, {-1, -90}};
    return in_degrees(z, arc_sine(z), known);
}

Complex arc_cosine_degrees(const Complex& z)
{
    static const Known known[] = {{1, 0}, {0.5, 60}, {0, 90}, {-0.5, 120}, {-1, 180}};
    return in_degrees(z, arc_cosine(z), known);
}

Complex arc_tangent_degrees(const Complex& z)
{
    static const Known known[] = {{0, 0}, {1, 45}, {-1, -45}};
    return in_degrees(z, arc_tangent(z), known);
}

// Where z lies on an axis or a diagonal, its angle is a multiple of 45 degrees, exactly; the cut
// is where arg's is, so that -1 is at 180.
Complex argument_degrees(const Complex& z)
{
    const double x = z.re;
    const double y = z.im;
    if (y == 0) {
        return real_value(x < 0 ? 180 : 0);
    }
    if (x == 0 || std::fabs(x) == std::fabs(y)) {
        const double angle = x == 0 ? 90 : (x < 0 ? 135 : 45);
        return real_value(std::copysign(angle, y));
    }
    if (x > 0 && std::fabs(y) < multiply(x, 0x1p-60)) {
        // atan(y/x) is y/x to the last bit, which may lie among the subnormals: y/x in degrees
        // from parts scaled to between 1 and 2, scaled back once.
        int x_power = 0;
        int y_power = 0;
        const double x_scaled = std::frexp(x, &x_power);
        const double y_scaled = std::frexp(y, &y_power);
        return real_value(real::scaled(
            divide(double_double::times(y_scaled, real_tables::degrees_per_radian), x_scaled),
            y_power - x_power));
    }
    return real_value(real::degrees_of(real::atan2(y, x)));
}
