#pragma once

#include <cfloat>
#include <cmath>

// A processor that computes in registers wider than a double, as the x87 unit does
// (FLT_EVAL_METHOD 2), rounds a value to double only where it stores it: each result of the
// arithmetic is stored on its own. Elsewhere a double is rounded as it is made.
inline double rounded(double value)
{
    if constexpr (FLT_EVAL_METHOD == 0) {
        return value;
    } else {
        volatile double stored = value;
        return stored;
    }
}

// The x87 unit, told to round to a double's 53 bits, rounds there a product or quotient whose
// exact value is below the normal range, where a double has fewer bits, and the store rounds it
// again: twice, where every other processor rounds once. Below the normal range the result is
// made again from the exact one, so that it is rounded once.
namespace x87 {

// 2^600 and 2^-600, and half the smallest subnormal double scaled up by 2^600.
constexpr double up = 0x1p600;
constexpr double down = 0x1p-600;
constexpr double half_step = 0x1p-475;

// hi * 2^-600 rounded once, hi + rest being the exact value times 2^600, rest below half an ulp
// of hi: a multiplication by a power of two is exact in the register, and the store rounds it.
// Where hi lies half way between two of the results and rest is not 0, rest says which is
// nearer.
inline double scaled_down(double hi, double rest)
{
    const double result = rounded(hi * down);
    const double off = rounded(hi - rounded(result * up));
    if (rest != 0 && std::fabs(off) == half_step && (rest > 0) == (off > 0)) {
        return rounded(result + std::copysign(0x1p-1074, off));
    }
    return result;
}

// a as a head of 26 bits and a tail of 26, for |a| below 2^996.
inline void halves(double a, double& hi, double& lo)
{
    const double c = rounded(134217729.0 * a);
    hi = rounded(c - rounded(c - a));
    lo = rounded(a - hi);
}

// The rest of the product a * b beyond p, its rounding: exact for |a|, |b| below 2^996 and the
// product of normal size.
inline double product_rest(double a, double b, double p)
{
    double a_hi = 0;
    double a_lo = 0;
    double b_hi = 0;
    double b_lo = 0;
    halves(a, a_hi, a_lo);
    halves(b, b_hi, b_lo);
    return rounded(rounded(rounded(rounded(rounded(a_hi * b_hi) - p) + rounded(a_hi * b_lo)) +
                           rounded(a_lo * b_hi)) +
                   rounded(a_lo * b_lo));
}

// Whether a result the register rounded, of two operands not 0, may be below the normal range.
inline bool below_normal(double v) { return std::fabs(v) <= DBL_MIN; }

// Far below the smallest subnormal, the one rounding gives 0 whatever the rest.
constexpr double negligible = 0x1p-900;

}  // namespace x87

// a * b and a / b, rounded once as IEEE 754 rounds them on every processor.
inline double rounded_product(double a, double b)
{
    const double p = rounded(a * b);
    if constexpr (FLT_EVAL_METHOD == 0) {
        return p;
    } else {
        if (!x87::below_normal(p) || a == 0 || b == 0) {
            return p;
        }
        // The smaller factor scaled up, so that the product is of normal size and exact as a pair.
        const bool a_smaller = std::fabs(a) < std::fabs(b);
        const double small = rounded((a_smaller ? a : b) * x87::up);
        const double large = a_smaller ? b : a;
        const double hi = rounded(small * large);
        if (std::fabs(hi) < x87::negligible) {
            return rounded(hi * x87::down);
        }
        return x87::scaled_down(hi, x87::product_rest(small, large, hi));
    }
}

inline double rounded_quotient(double a, double b)
{
    const double q = rounded(a / b);
    if constexpr (FLT_EVAL_METHOD == 0) {
        return q;
    } else {
        if (!x87::below_normal(q) || a == 0 || !std::isfinite(a) || !std::isfinite(b)) {
            return q;
        }
        // The quotient scaled up to normal size, the dividend by 2^500 and the divisor by 2^-100,
        // both exactly, and what is left of the dividend beyond the quotient's product with the
        // divisor, exactly too.
        const double dividend = rounded(a * 0x1p500);
        const double divisor = rounded(b * 0x1p-100);
        const double hi = rounded(dividend / divisor);
        if (std::fabs(hi) < x87::negligible) {
            return rounded(hi * x87::down);
        }
        const double p = rounded(hi * divisor);
        const double left = rounded(rounded(dividend - p) - x87::product_rest(hi, divisor, p));
        return x87::scaled_down(hi, divisor < 0 ? -left : left);
    }
}
