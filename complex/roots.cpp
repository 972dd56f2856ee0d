#include "complex/roots.h"

#include <cmath>

#include "complex/real.h"
#include "complex/rounded.h"

namespace {

// m^(1/n) for m > 0: e^(log m / n), then one step of Newton's method, r + (m - r^n) / (n r^(n-1)),
// which mends what the rounding of log m cost: the cube root of 8 is 2.
double nth_root(double m, int n)
{
    if (n == 1) {
        return m;
    }
    const double r = real::exp(rounded_quotient(real::log(m), n));
    const Complex rn = power(parts(r, 0), static_cast<double>(n));
    if (!std::isfinite(rn.re) || rn.re == 0) {
        return r;
    }
    const double slope = rounded_quotient(rounded_product(n, rn.re), r);
    return rounded(r + rounded_quotient(rounded(m - rn.re), slope));
}

}  // namespace

namespace roots {

Complex root(const Complex& z, int n, int k)
{
    const double m = modulus(z).re;
    if (m == 0) {
        return parts(0, 0);
    }
    const double degrees =
        rounded_quotient(rounded(argument_degrees(z).re + rounded_product(360.0, k)), n);
    return without_signed_zeros(phasor_degrees(parts(nth_root(m, n), 0), degrees));
}

}  // namespace roots
