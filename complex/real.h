#pragma once

// The real functions that the complex ones are built from, computed by the program itself from
// IEEE 754's basic operations and its square root, which every processor rounds alike, so that they
// give the same bytes everywhere: each within an ulp of the true value over its whole domain, and
// exact where that value is a double that the function is known to give, as exp(0) = 1.
namespace real {

double exp(double x);
double expm1(double x);
double log(double x);
double log1p(double x);
double sin(double x);
double cos(double x);
double tan(double x);
double sinh(double x);
double cosh(double x);
double atan(double x);
double atan2(double y, double x);
double hypot(double x, double y);

// e^x as m * 2^k, with m from 1/2 to 2, so that a product with it may be scaled back without
// ever going beyond the range on the way, for any x up to 1e6 in size.
struct Scaled {
    double m;
    int k;
};
Scaled exp_scaled(double x);

// v * 2^k, rounded once.
double scaled(double v, int k);

}  // namespace real
