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

// The arithmetic of expressions, beyond what the dialogue asks for.

// The value of the two parts.
Complex parts(double re, double im);

// l divided by r, which is not zero, by Baudin and Smith's robust form of Smith's method: correct
// to a few units in the last place wherever the operands' and the quotient's parts are normal.
Complex quotient(const Complex& l, const Complex& r);

// z multiplied by itself n times from the left, 1 for n = 0, and 1 divided by that for a negative
// n; z is not zero where n is negative.
Complex power(const Complex& z, std::int32_t n);

// 0 - z, part by part: no zero part takes a sign that was not computed.
Complex negation(const Complex& z);

// The functions, on their principal branches; a real result has the imaginary part +0.
Complex real_part(const Complex& z);
Complex imaginary_part(const Complex& z);
Complex modulus(const Complex& z);
Complex argument(const Complex& z);
Complex conjugate(const Complex& z);
Complex square_root(const Complex& z);
Complex exponential(const Complex& z);
Complex logarithm(const Complex& z);
