// Division, which only expressions use. Every product, sum and quotient rounds on its
// own, in the order written, so that they give the same bytes on every processor.
#include <cfloat>
#include <cmath>

#include "complex/complex.h"
#include "complex/rounded.h"

namespace {

// One part of the quotient (a + bi) / (c + di) where |d| <= |c|, given r = d / c and
// t = 1 / (c + d r): the real part as written, the imaginary part with a and b taken as b and -a.
double part(double a, double b, double c, double d, double r, double t)
{
    if (r != 0) {
        const double br = rounded(b * r);
        if (br != 0) {
            return rounded(rounded(a + br) * t);
        }
        return rounded(rounded(a * t) + rounded(rounded(b * t) * r));
    }
    return rounded(rounded(a + rounded(d * rounded(b / c))) * t);
}

Complex divided(double a, double b, double c, double d)
{
    const double r = rounded(d / c);
    const double t = rounded(1.0 / rounded(c + rounded(d * r)));
    return parts(part(a, b, c, d, r, t), part(b, -a, c, d, r, t));
}

}  // namespace

// Scaled first, so that no intermediate value overflows or loses its precision below the normal
// range, then scaled back.
Complex quotient(const Complex& l, const Complex& r)
{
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
    return parts(rounded(q.re * scale), rounded(q.im * scale));
}
