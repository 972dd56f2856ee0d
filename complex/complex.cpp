#include "complex/complex.h"

#include <algorithm>
#include <streambuf>
#include <string_view>

#include "complex/number_text.h"
#include "complex/rounded.h"

char* format(char* text, const Complex& c, int digits)
{
    char* at = number_text::to_text_with(text, c.re, digits);
    *at++ = '+';
    at = number_text::to_text_with(at, c.im, digits);
    *at++ = 'i';
    return at;
}

char* format_polar(char* text, const Complex& c, int digits, Angle angle)
{
    // The angle sign and the degree sign, in UTF-8 whatever the compiler's own character set.
    constexpr std::string_view angle_sign = "\xe2\x88\xa0";
    const std::string_view unit = angle == Angle::degrees ? "\xc2\xb0" : "rad";
    const double theta = angle == Angle::degrees ? argument_degrees(c).re : argument(c).re;
    char* at = number_text::to_text_with(text, modulus(c).re, digits);
    at = std::copy(angle_sign.begin(), angle_sign.end(), at);
    at = number_text::to_text_with(at, theta, digits);
    return std::copy(unit.begin(), unit.end(), at);
}

// The four pieces go into the buffer at once.
void Complex::display(Complex c, std::streambuf& out)
{
    char text[formatted_size];
    out.sputn(text, format(text, c, default_digits) - text);
}

Complex parts(double re, double im)
{
    Complex c(0, 0);
    c.re = re;
    c.im = im;
    return c;
}

Complex sum(const Complex& l, const Complex& r)
{
    Complex c(0, 0);
    c.re = rounded(l.re + r.re);
    c.im = rounded(l.im + r.im);
    return c;
}

Complex difference(const Complex& l, const Complex& r)
{
    Complex c(0, 0);
    c.re = rounded(l.re - r.re);
    c.im = rounded(l.im - r.im);
    return c;
}

// Each product and sum rounds on its own, in the order written: a fused multiply-add would skip a
// rounding and can change the result, even its sign of zero. The build turns contraction off.
Complex product(const Complex& l, const Complex& r)
{
    Complex c(0, 0);
    c.re = rounded(rounded_product(l.re, r.re) - rounded_product(l.im, r.im));
    c.im = rounded(rounded_product(l.re, r.im) + rounded_product(l.im, r.re));
    return c;
}

Complex negation(const Complex& z) { return difference(Complex(0, 0), z); }

Complex without_signed_zeros(const Complex& z)
{
    return parts(z.re == 0 ? 0 : z.re, z.im == 0 ? 0 : z.im);
}
