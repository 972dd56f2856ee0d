#pragma once

#include <cstdint>

// A complex number in double precision. Every 32-bit integer is exactly a double, so values built
// from what the user types are exact, and so are their sums and differences; only products round.
struct Complex {
    Complex(std::int32_t real, std::int32_t imaginary) : re(real), im(imaginary) {}

    // Writes c to standard output as re+imi in the stream's default number format. A negative
    // imaginary part keeps its own minus sign after the plus: 1+-2i.
    static void display(Complex c);

    double re;
    double im;
};

Complex sum(const Complex& l, const Complex& r);
Complex difference(const Complex& l, const Complex& r);
Complex product(const Complex& l, const Complex& r);
