// log, log1p and log10.
//
// log x: x = 2^k m, m from 1 to 2 (a subnormal x first scaled by 2^54), and m = c (1 + t) with
// c = 1 + j/64 the nearest such to m, so that |t| <= 1/128, t a pair; then log x =
// k log 2 + log c + log(1 + t), log 2 and log c from pairs of a table (complex/make_tables.py),
// and log(1 + t) = t + t^2 (-1/2 + t/3 - ... - t^9/11), 10 terms, the truncation below 2^-87 of
// log(1 + t). The pieces are added as pairs and rounded once. log1p x is log(1 + x) from the pair
// 1 + x, exact, and x itself below 2^-54 in size.
//
// Measured over tests/fixtures/real_functions.h against mpmath at 2,400 bits: correctly rounded on
// every case there (tests/real_test.cpp checks an ulp). Special cases: log(0) is -inf, log of a
// negative or NaN is NaN, log(1) = 0, log(inf) = inf; log1p(-1) is -inf, below -1 NaN.
//
// log10 x is log x as a pair divided by log 10 as a pair and rounded once, so that the double
// nearest each power of ten from 10^-22 to 10^22 has its exponent for its logarithm exactly; and
// log_to x b, the logarithm of x to the base b, the quotient of the two pairs likewise.
#include "complex/real.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "complex/double_double.h"
#include "complex/real_kernels.h"
#include "complex/real_tables.h"

namespace {

using namespace real::kernels;

// log x as a head and a rest, for finite x > 0. The rest holds what the series adds, which may
// be larger than half an ulp of the head.
Pair log_parts(double x)
{
    int k = 0;
    if (x < DBL_MIN) {
        x = multiply(x, two_to(54));
        k = -54;
    }
    std::uint64_t bits = bits_of(x);
    k += static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & 0x000fffffffffffffU) | 0x3ff0000000000000U;
    double m = 0;
    std::memcpy(&m, &bits, sizeof m);
    // m = c (1 + t), with c = 1 + j/64 and |t| <= 1/128; t is a pair.
    const int j = static_cast<int>(nearest_whole(multiply(subtract(m, 1), 64)));
    const double c = add(1, divide(j, 64));
    const double numerator = subtract(m, c);
    const double t = divide(numerator, c);
    const Pair tc = two_product(t, c);
    const double t_lo = divide(subtract(subtract(numerator, tc.hi), tc.lo), c);
    const double log1p_rest =
        multiply(multiply(t, t), series(t, table::log1p_series, std::size(table::log1p_series)));
    // k log 2 + log c + log(1 + t).
    const double whole = k;
    const Pair k_ln2 = two_product(whole, table::ln2.hi);
    const Pair log_c = table::log_1_64[j];
    const Pair s1 = two_sum(k_ln2.hi, log_c.hi);
    const Pair s2 = two_sum(s1.hi, t);
    const double rest =
        add(add(add(add(add(s1.lo, s2.lo), k_ln2.lo), multiply(whole, table::ln2.lo)), log_c.lo),
            add(t_lo, log1p_rest));
    return {s2.hi, rest};
}

// A logarithm where x is no finite positive number: NaN for NaN or below 0, -inf at 0, inf at inf.
double logarithm_beyond(double x)
{
    if (std::isnan(x) || x < 0) {
        return not_a_number;
    }
    return x == 0 ? -infinity : x;
}

}  // namespace

namespace real {

Pair log_pair(double x)
{
    const Pair p = log_parts(x);
    return two_sum(p.hi, p.lo);
}

double log(double x)
{
    if (!(x > 0 && x < infinity)) {
        return logarithm_beyond(x);
    }
    const Pair p = log_parts(x);
    return add(p.hi, p.lo);
}

double log10(double x)
{
    if (!(x > 0 && x < infinity)) {
        return logarithm_beyond(x);
    }
    const Pair q = double_double::quotient_of(log_pair(x), real_tables::ln10);
    return add(q.hi, q.lo);
}

double log_to(double x, double b)
{
    const Pair q = double_double::quotient_of(log_pair(x), log_pair(b));
    return add(q.hi, q.lo);
}

double log1p(double x)
{
    if (std::isnan(x) || x < -1) {
        return not_a_number;
    }
    if (x == -1) {
        return -infinity;
    }
    if (std::isinf(x)) {
        return x;
    }
    // Below, x^2/2 is less than half an ulp of x.
    if (std::fabs(x) < 0x1p-54) {
        return x;
    }
    const Pair u = two_sum(1, x);
    const Pair p = log_parts(u.hi);
    return add(p.hi, add(p.lo, divide(u.lo, u.hi)));
}

}  // namespace real
