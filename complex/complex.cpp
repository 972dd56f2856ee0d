// The calculator's own header, not the C library's of the same name.
#include "complex.h"  // NOLINT(modernize-deprecated-headers)

#include <iostream>

Complex::Complex(std::int32_t real, std::int32_t imaginary) : re(real), im(imaginary) {}

void Complex::display(Complex c) { std::cout << c.re << '+' << c.im << 'i'; }

Complex sum(const Complex& l, const Complex& r)
{
    Complex c(0, 0);
    c.re = l.re + r.re;
    c.im = l.im + r.im;
    return c;
}

Complex difference(const Complex& l, const Complex& r)
{
    Complex c(0, 0);
    c.re = l.re - r.re;
    c.im = l.im - r.im;
    return c;
}

// Each product and sum rounds on its own, in the order written: a fused multiply-add would skip a
// rounding and can change the result, even its sign of zero. The build turns contraction off.
Complex product(const Complex& l, const Complex& r)
{
    Complex c(0, 0);
    c.re = (l.re * r.re) - (l.im * r.im);
    c.im = (l.re * r.im) + (l.im * r.re);
    return c;
}
