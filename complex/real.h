#pragma once

#include "complex/double_double.h"
#include "complex/real_tables.h"

// The real functions that the complex ones are built from, computed by the program itself from
// IEEE 754's basic operations and its square root, which every processor rounds alike, so that they
// give the same bytes everywhere: each within an ulp of the true value over its whole domain, and
// exact where that value is a double that the function is known to give, as exp(0) = 1.
namespace real {

// The doubles nearest pi and e, Euler's number.
constexpr double pi = real_tables::pi.hi;
constexpr double euler = real_tables::e.hi;

double exp(double x);
double log(double x);
double log1p(double x);
double log10(double x);
// The logarithm of x to the base b, for finite x and b above 0, b not 1.
double log_to(double x, double b);
double sin(double x);
double cos(double x);
double tan(double x);
// sin x and cos x, each as sin and cos give it, from one reduction of x.
struct SineCosine {
    double sin;
    double cos;
};
SineCosine sin_cos(double x);
double sinh(double x);
double cosh(double x);
double atan(double x);
double atan2(double y, double x);
// The same as a head and a rest below half an ulp of the head, for finite x and y: the angle of a
// power's base, which the exponent multiplies.
Pair atan2_pair(double y, double x);
double hypot(double x, double y);

// e^x as m * 2^k, with m from 1/2 to 2, so that a product with it may be scaled back without
// ever going beyond the range on the way. Beyond 1500 in size, where every product of it with a
// double is beyond the range or below it, it saturates at 2^4000 or 2^-4000.
struct Scaled {
    double m;
    int k;
};
Scaled exp_scaled(double x);
// The same of x.hi + x.lo, the rest below half an ulp of the head: an exponent that is itself a
// product, as a power's is, without its rounding magnified.
Scaled exp_scaled(Pair x);

// m f 2^k rounded as scaled rounds it, for m of exp_scaled: where f is below the normal range it
// is scaled into it first, exactly, so that the product keeps all of f's digits on the way.
double scaled_product(double m, double f, int k);

// log x as a head and a rest below half an ulp of the head, for finite x > 0.
Pair log_pair(double x);

// v * 2^k, rounded once, for any k: exact where it is a normal double, and an infinity beyond them.
double scaled(double v, int k);

// sin, cos and tan of x degrees, for x of any size: x is reduced modulo 360 exactly, then to
// within 45 of a multiple of 90, before it is turned into radians, so that each is exact where
// its value is a double (sin 30 = 0.5, cos 90 = 0, tan 45 = 1) and within an ulp elsewhere.
double sin_degrees(double x);
double cos_degrees(double x);
double tan_degrees(double x);

// sin x and cos x of x degrees as heads and rests, each head the value rounded, so that a product
// with either rounds once.
struct Turn {
    Pair sin;
    Pair cos;
};
Turn turn_degrees(double x);

// x degrees as the angle from -180 to 180 with the same sine and cosine, exactly: the angle
// above -180, 180 itself.
double degrees_reduced(double x);

// An angle in degrees in radians, as a head and a rest, so that a function that grows fast with it
// does not magnify a rounding; and one in radians in degrees, rounded once from its product with
// a pair. Where the product's rest would be lost among the subnormals, or the angle is huge, the
// product with the head alone.
Pair radians_of(double degrees);
double degrees_of(double radians);

// What the functions of degrees share with those of radians: sin r and cos r for |r| <= pi/4,
// as a head and a rest whose rest may reach the head's ulp, and the tangent from two such, their
// quotient rounded once.
Pair sin_kernel(Pair r);
Pair cos_kernel(Pair r);
double tangent_of(Pair sine, Pair cosine);

}  // namespace real
