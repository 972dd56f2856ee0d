#pragma once

#include <cstdint>
#include <iosfwd>

#include "complex/number_text.h"

// A complex number in double precision. Every 32-bit integer is exactly a double, so the values
// that the dialogue builds from what the user types are exact, and so are their sums and
// differences; only products round. Expressions hold any pair of doubles.
struct Complex {
    Complex(std::int32_t real, std::int32_t imaginary) : re(real), im(imaginary) {}

    // Writes c to standard output, through the buffer handed down to it, as re+imi in the
    // stream's default number format. A negative imaginary part keeps its own minus sign after the
    // plus: 1+-2i.
    static void display(Complex c, std::streambuf& out);

    double re;
    double im;
};

// The written form of c, formatted into text: re+imi as display writes it, each part with so many
// significant digits, from 1 to 17, where display has the stream's default, or with the fewest that
// read back as it for number_text::shortest: at most formatted_size bytes, not ended. Returns its
// end.
constexpr int default_digits = 6;
constexpr int formatted_size = 52;
char* format(char* text, const Complex& c, int digits);

// The polar form of c, r∠θ° with the angle θ in degrees above -180 and up to 180, on arg's cut,
// or r∠θrad in radians; each with so many significant digits, in UTF-8, which an expression
// reads back: at most polar_formatted_size bytes, not ended. Returns its end.
enum class Angle { degrees, radians };
constexpr int polar_formatted_size = 56;
char* format_polar(char* text, const Complex& c, int digits, Angle angle);

Complex sum(const Complex& l, const Complex& r);
Complex difference(const Complex& l, const Complex& r);
Complex product(const Complex& l, const Complex& r);

// The arithmetic of expressions, beyond what the dialogue asks for.

// The value of the two parts.
Complex parts(double re, double im);

// l divided by r, which is not zero: each part within an ulp where the parts of each are within
// 2^450 of each other, and elsewhere correct to a few units in the last place wherever the
// operands' and the quotient's parts are normal; z / z is exactly 1.
Complex quotient(const Complex& l, const Complex& r);

// z^n for a whole n of any size, 1 for n = 0; z is not zero where n is negative. Exact where the
// power is a double, each part within a few ulps of the larger part's size elsewhere; e^n is
// exp(n).
Complex power(const Complex& z, double n);

// The principal value of z^w, exp(w log z), for z not zero: z^0.5 is sqrt(z) and z^-0.5 one over
// it, e^w is exp(w), and any other finite power within an ulp or two of each part.
Complex power(const Complex& z, const Complex& w);

// 0 - z, part by part.
Complex negation(const Complex& z);

// z with each part that is zero +0: expressions give zero no sign, whatever IEEE's arithmetic
// made of it.
Complex without_signed_zeros(const Complex& z);

// The functions, on their principal branches, with their cuts where C99's Annex G puts them: see
// functions.cpp.
Complex real_part(const Complex& z);
Complex imaginary_part(const Complex& z);
Complex modulus(const Complex& z);
Complex argument(const Complex& z);
Complex conjugate(const Complex& z);
Complex square_root(const Complex& z);
Complex exponential(const Complex& z);
Complex logarithm(const Complex& z);
Complex logarithm_10(const Complex& z);
Complex cis(const Complex& z);
Complex sine(const Complex& z);
Complex cosine(const Complex& z);
Complex tangent(const Complex& z);
Complex arc_sine(const Complex& z);
Complex arc_cosine(const Complex& z);
Complex arc_tangent(const Complex& z);
Complex hyperbolic_sine(const Complex& z);
Complex hyperbolic_cosine(const Complex& z);
Complex hyperbolic_tangent(const Complex& z);
Complex arc_hyperbolic_sine(const Complex& z);
Complex arc_hyperbolic_cosine(const Complex& z);
Complex arc_hyperbolic_tangent(const Complex& z);

// The same of angles in degrees: the argument's real part in degrees for sin, cos, tan and cis,
// reduced exactly so that sin 30 is 0.5 and cos 90 is 0, and the angles that arg and the inverse
// functions give in degrees, exactly at the whole angles they are known to give (arg(1+i) is 45).
Complex sine_degrees(const Complex& z);
// r turned by an angle in degrees, r cis(angle): for a real r, each part its product with the
// angle's cosine or sine rounded once, so that 5 cis 30 has the real part nearest 5 cos 30.
Complex phasor_degrees(const Complex& r, double degrees);
Complex cosine_degrees(const Complex& z);
Complex tangent_degrees(const Complex& z);
Complex cis_degrees(const Complex& z);
Complex argument_degrees(const Complex& z);
Complex arc_sine_degrees(const Complex& z);
Complex arc_cosine_degrees(const Complex& z);
Complex arc_tangent_degrees(const Complex& z);
