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

// The C library's cabs, which glibc has had under one version since 2.2.5: its hypot took a new one
// in 2.35, past what the RPM's program may ask for.
Complex modulus(const Complex& z) { return real(std::abs(standard(z))); }

Complex argument(const Complex& z) { return real(std::atan2(z.im, z.re)); }

// The imaginary part is negated as a negation is, subtracted from zero: conj(3) is 3+0i.
Complex conjugate(const Complex& z) { return parts(z.re, negation(z).im); }

Complex square_root(const Complex& z) { return ours(std::sqrt(standard(z))); }

Complex exponential(const Complex& z) { return ours(std::exp(standard(z))); }

Complex logarithm(const Complex& z) { return ours(std::log(standard(z))); }
