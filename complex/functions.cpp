// The functions of expressions, on their principal branches, as exact as the platform's math
// library. A real result has the imaginary part +0, so that it is written as 5+0i.
#include <cmath>
#include <complex>

#include "complex/complex.h"

namespace {

std::complex<double> standard(const Complex& z) { return {z.re, z.im}; }

Complex ours(const std::complex<double>& z) { return parts(z.real(), z.imag()); }

Complex real(double value) { return parts(value, 0); }

}  // namespace

Complex real_part(const Complex& z) { return real(z.re); }

Complex imaginary_part(const Complex& z) { return real(z.im); }

Complex modulus(const Complex& z) { return real(std::hypot(z.re, z.im)); }

Complex argument(const Complex& z) { return real(std::atan2(z.im, z.re)); }

// The imaginary part is subtracted from zero, as a negation is: conj(3) is 3+0i.
Complex conjugate(const Complex& z) { return parts(z.re, difference(Complex(0, 0), z).im); }

Complex square_root(const Complex& z) { return ours(std::sqrt(standard(z))); }

Complex exponential(const Complex& z) { return ours(std::exp(standard(z))); }

Complex logarithm(const Complex& z) { return ours(std::log(standard(z))); }
