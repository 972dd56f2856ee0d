// Division, which only expressions use. Every product, sum and quotient rounds on its
// own, in the order written, so that they give the same bytes on every processor: in pairs of
// doubles where the parts of both numbers are within 2^450 of each other, and by Baudin and
// Smith's robust form of Smith's method beyond.
#include <cfloat>
#include <cmath>

#include "complex/complex.h"
#include "complex/double_double.h"
#include "complex/real.h"
#include "complex/rounded.h"

namespace {

// One part of the quotient (a + bi) / (c + di) where |d| <= |c|, given r = d / c and
// t = 1 / (c + d r): the real part as written, the imaginary part with a and b taken as b and -a.
double part(double a, double b, double c, double d, double r, double t)
{
    if (r != 0) {
        const double br = rounded_product(b, r);
        if (br != 0) {
            return rounded_product(rounded(a + br), t);
        }
        return rounded(rounded_product(a, t) + rounded_product(rounded_product(b, t), r));
    }
    return rounded_product(rounded(a + rounded_product(d, rounded_quotient(b, c))), t);
}

Complex divided(double a, double b, double c, double d)
{
    const double r = rounded_quotient(d, c);
    const double t = rounded_quotient(1.0, rounded(c + rounded_product(d, r)));
    return parts(part(a, b, c, d, r, t), part(b, -a, c, d, r, t));
}

// Whether the two parts are within 2^450 of each other, or one is zero: then, scaled so that the
// larger is near 1, every product of two parts of two such numbers is exact as a pair.
bool parts_close(const Complex& z)
{
    const double larger = std::fmax(std::fabs(z.re), std::fabs(z.im));
    const double smaller = std::fmin(std::fabs(z.re), std::fabs(z.im));
    return smaller == 0 || smaller >= larger * 0x1p-450;
}

// z scaled by a power of two, exactly, so that its larger part is from 1/2 to 1; the power.
int scaled_near_one(const Complex& z, double& re, double& im)
{
    int exponent = 0;
    std::frexp(std::fmax(std::fabs(z.re), std::fabs(z.im)), &exponent);
    re = std::ldexp(z.re, -exponent);
    im = std::ldexp(z.im, -exponent);
    return exponent;
}

// (a + bi) / (c + di) = ((ac + bd) + (bc - ad) i) / (c^2 + d^2), every product and sum exact as a
// pair and each part one quotient of two pairs, rounded once where it is normal: each part within
// an ulp, and z / z exactly 1.
Complex quotient_in_pairs(const Complex& l, const Complex& r)
{
    using double_double::negated;
    using double_double::sum_of;
    using double_double::two_product;
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;
    const int k = scaled_near_one(l, a, b) - scaled_near_one(r, c, d);
    const Pair below = sum_of(two_product(c, c), two_product(d, d));
    const Pair re = double_double::quotient_of(sum_of(two_product(a, c), two_product(b, d)), below);
    const Pair im =
        double_double::quotient_of(sum_of(two_product(b, c), negated(two_product(a, d))), below);
    return parts(real::scaled(rounded(re.hi + re.lo), k), real::scaled(rounded(im.hi + im.lo), k));
}

}  // namespace

// In pairs where the parts of both are close enough; else scaled first, so that no intermediate
// value overflows or loses its precision below the normal range, then scaled back, and a number
// divided by itself is 1 there too.
Complex quotient(const Complex& l, const Complex& r)
{
    if (l.re == 0 && l.im == 0) {
        return parts(0, 0);
    }
    if (parts_close(l) && parts_close(r)) {
        return quotient_in_pairs(l, r);
    }
    if (l.re == r.re && l.im == r.im) {
        return parts(1, 0);
    }
    double a = l.re;
    double b = l.im;
    double c = r.re;
    double d = r.im;
    const double ab = std::fmax(std::fabs(a), std::fabs(b));
    const double cd = std::fmax(std::fabs(c), std::fabs(d));
    constexpr double large = DBL_MAX / 2;
    constexpr double small = DBL_MIN * 2 / DBL_EPSILON;
    constexpr double boost = 2 / (DBL_EPSILON * DBL_EPSILON);
    double scale = 1;
    if (ab >= large) {
        a /= 2;
        b /= 2;
        scale *= 2;
    }
    if (cd >= large) {
        c /= 2;
        d /= 2;
        scale /= 2;
    }
    if (ab <= small) {
        a *= boost;
        b *= boost;
        scale /= boost;
    }
    if (cd <= small) {
        c *= boost;
        d *= boost;
        scale *= boost;
    }
    Complex q(0, 0);
    if (std::fabs(d) <= std::fabs(c)) {
        q = divided(a, b, c, d);
    } else {
        q = divided(b, a, d, c);
        q.im = -q.im;
    }
    return parts(rounded_product(q.re, scale), rounded_product(q.im, scale));
}
