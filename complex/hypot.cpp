// hypot, the modulus.
//
// hypot(x, y) is the root of x^2 + y^2 with nothing lost beyond the range or below it on the way:
// the parts are scaled by 2^-600 or 2^600 where the larger is beyond 2^500 or below 2^-300, so
// that their squares and the squares' rests are normal; the sum of the exact squares is a pair,
// its square root rounded, and one step of Newton's method on the pair corrects it, before it is
// scaled back once.
//
// Measured over tests/fixtures/real_functions.h against mpmath at 2,400 bits: correctly rounded on
// every case there (tests/real_test.cpp checks an ulp). Special cases: an infinite part gives inf,
// even beside a NaN; otherwise a NaN gives NaN; hypot(x, 0) is |x|, exactly.
#include "complex/real.h"

#include <cmath>

#include "complex/double_double.h"
#include "complex/real_kernels.h"

namespace {

using namespace real::kernels;

}  // namespace

namespace real {

double hypot(double x, double y)
{
    double a = std::fabs(x);
    double b = std::fabs(y);
    if (std::isinf(a) || std::isinf(b)) {
        return infinity;
    }
    if (std::isnan(a) || std::isnan(b)) {
        return not_a_number;
    }
    if (a < b) {
        const double larger = b;
        b = a;
        a = larger;
    }
    if (b == 0) {
        return a;
    }
    // Scaled so that the squares and their rests are normal doubles.
    int k = 0;
    if (a > 0x1p500) {
        a = multiply(a, 0x1p-600);
        b = multiply(b, 0x1p-600);
        k = 600;
    } else if (a < 0x1p-300) {
        a = multiply(a, 0x1p600);
        b = multiply(b, 0x1p600);
        k = -600;
    }
    const Pair sum = double_double::sum_of(two_product(a, a), two_product(b, b));
    // The square root, and one step of Newton's method on the pair.
    const double r = rounded(std::sqrt(sum.hi));
    const Pair r2 = two_product(r, r);
    const double correction =
        divide(add(subtract(subtract(sum.hi, r2.hi), r2.lo), sum.lo), multiply(2, r));
    return scaled(add(r, correction), k);
}

}  // namespace real
