// sin, cos and tan, and their kernels, which the functions of degrees share (complex/degrees.cpp).
//
// Reduction: x = n pi/2 + r, |r| <= pi/4 (a rounding beyond it where n is a tie), r a pair within
// 2^-100 or so of its size. Below 2^20, by Cody and Waite's method: n is x 2/pi to the nearest
// whole number, and r is x less n times pi/2 in four parts, the first three of 33 bits, so that
// their products with n are exact; that gives r within about 2^-131, which is within 2^-100 of r
// wherever r is above 2^-30. Where it is not, as for the rare x so near a multiple of pi/2, and
// for every x from 2^20 on, by Payne and Hanek's: the bits of 2/pi (1,280 of them,
// complex/make_tables.py) that x's exponent selects, multiplied out 32 at a time, give the
// fraction of x 2/pi exactly enough for the hardest arguments (found by continued fractions).
// Then sin r and cos r by
// their series as pairs: sin r = r + r^3 (-1/3! + r^2/5! - ... + r^18/21!), 10 terms, truncation
// below 2^-82, and cos r = 1 - r^2/2 + r^4 (1/4! - r^2/6! + ... - r^18/22!), 10 terms, truncation
// below 2^-86; n mod 4 chooses which, and its sign. tan is the quotient of the two pairs, rounded
// once, from the one reduction.
//
// Measured over tests/fixtures/real_functions.h against mpmath at 2,400 bits: each within an ulp,
// at the doubles nearest the multiples of pi/2 too (tests/real_test.cpp checks it). Special cases:
// sin(0) = 0, cos(0) = 1, tan(0) = 0, and inf or NaN in is NaN out.
#include "complex/real.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "complex/double_double.h"
#include "complex/real_kernels.h"
#include "complex/real_tables.h"

namespace {

using namespace real::kernels;

// x = n pi/2 + r, |r| <= pi/4, r a pair, and n mod 4.
struct Reduced {
    int quadrant;
    Pair r;
};

// The 32 bits of the little-endian number in words whose highest is at bit top, 0s below bit 0:
// from the one or two words that hold them.
std::uint32_t bits_below(const std::uint32_t* words, int top)
{
    if (top < 0) {
        return 0;
    }
    const int low = top - 31;
    if (low < 0) {
        return words[0] << -low;
    }
    const int word = low / 32;
    const int offset = low % 32;
    if (offset == 0) {
        return words[word];
    }
    return (words[word] >> offset) | (words[word + 1] << (32 - offset));
}

// The place of the highest bit set in a word that is not 0.
int highest_bit(std::uint32_t word)
{
    int place = 0;
    for (int step = 16; step > 0; step /= 2) {
        if ((word >> step) != 0) {
            word >>= step;
            place += step;
        }
    }
    return place;
}

// By Payne and Hanek's method, for any finite x.
Reduced reduced_by_bits(double x)
{
    const double size = std::fabs(x);
    // size = mantissa 2^e: its product with the bits of 2/pi from bit e - 1 on, the bits before
    // giving whole multiples of 4, and 256 of them giving the fraction to far more than the 2^-62
    // by which a double may come near a multiple of pi/2.
    const std::uint64_t bits = bits_of(size);
    const int e = static_cast<int>(bits >> 52) - 1075;
    const std::uint64_t mantissa = (bits & 0x000fffffffffffffU) | 0x0010000000000000U;
    const int first_bit = e - 1 > 1 ? e - 1 : 1;
    const int first = (first_bit - 1) / 32;
    constexpr int words = 8;
    std::uint32_t product[words + 2] = {};
    const std::uint64_t halves[2] = {mantissa & 0xffffffffU, mantissa >> 32};
    for (int at = 0; at < words; ++at) {
        const std::uint64_t word = table::two_over_pi[first + words - 1 - at];
        std::uint64_t carry = 0;
        for (int half = 0; half < 2; ++half) {
            const std::uint64_t p = word * halves[half] + product[at + half] + carry;
            product[at + half] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        for (int up = at + 2; carry != 0 && up < words + 2; ++up) {
            const std::uint64_t p = product[up] + carry;
            product[up] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
    }
    // The product has shift bits after the binary point; the two before it give the quadrant.
    const int shift = 32 * (first + words) - e;
    const auto bit = [&product](int at) { return (product[at / 32] >> (at % 32)) & 1U; };
    int quadrant = static_cast<int>(bit(shift) + 2 * bit(shift + 1));
    // The bits below the binary point, and a mask of them in the word that it falls in.
    constexpr int all_words = words + 2;
    const int point_word = shift / 32;
    const std::uint32_t below_point = (1U << (shift % 32)) - 1;
    std::uint32_t fraction[all_words] = {};
    std::copy(product, product + point_word, fraction);
    fraction[point_word] = product[point_word] & below_point;
    // From a half on, the fraction is taken as less than 0 from the next quadrant.
    const bool from_next = bit(shift - 1) != 0;
    if (from_next) {
        ++quadrant;
        std::uint64_t carry = 1;
        for (std::uint32_t& word : fraction) {
            const std::uint64_t negated = std::uint64_t{~word} + carry;
            word = static_cast<std::uint32_t>(negated);
            carry = negated >> 32;
        }
        fraction[point_word] &= below_point;
        std::fill(fraction + point_word + 1, fraction + all_words, 0U);
    }
    int top = -1;
    for (int word = point_word; word >= 0 && top < 0; --word) {
        if (fraction[word] != 0) {
            top = 32 * word + highest_bit(fraction[word]);
        }
    }
    Pair r{0, 0};
    if (top >= 0) {
        Pair f = two_sum(multiply(bits_below(fraction, top), two_to(top - 31 - shift)),
                         multiply(bits_below(fraction, top - 32), two_to(top - 63 - shift)));
        f = fast_two_sum(
            f.hi, add(f.lo, multiply(bits_below(fraction, top - 64), two_to(top - 95 - shift))));
        const Pair p = two_product(f.hi, table::half_pi.hi);
        r = fast_two_sum(p.hi, add(p.lo, add(multiply(f.hi, table::half_pi.lo),
                                             multiply(f.lo, table::half_pi.hi))));
    }
    if (from_next != (x < 0)) {
        r = {-r.hi, -r.lo};
    }
    if (x < 0) {
        quadrant = -quadrant;
    }
    return {((quadrant % 4) + 4) % 4, r};
}

Reduced reduced(double x)
{
    const double size = std::fabs(x);
    if (size <= table::quarter_pi.hi) {
        return {0, {x, 0}};
    }
    if (size >= 0x1p20) {
        return reduced_by_bits(x);
    }
    const double* const part = table::half_pi_parts;
    const double n = nearest_whole(multiply(x, table::two_over_pi_double));
    const Pair first = two_sum(subtract(x, multiply(n, part[0])), -multiply(n, part[1]));
    const Pair second = two_sum(first.hi, -multiply(n, part[2]));
    const Pair r =
        fast_two_sum(second.hi, add(second.lo, subtract(first.lo, multiply(n, part[3]))));
    if (std::fabs(r.hi) < 0x1p-30) {
        return reduced_by_bits(x);
    }
    const auto quadrant = static_cast<std::int64_t>(n);
    return {static_cast<int>(((quadrant % 4) + 4) % 4), r};
}

// sin x, or cos x, from x's reduction, as a head and a rest.
Pair sine(const Reduced& reduction, bool cosine)
{
    switch ((reduction.quadrant + (cosine ? 1 : 0)) % 4) {
    case 0:
        return real::sin_kernel(reduction.r);
    case 1:
        return real::cos_kernel(reduction.r);
    case 2:
        return negated(real::sin_kernel(reduction.r));
    default:
        return negated(real::cos_kernel(reduction.r));
    }
}

}  // namespace

namespace real {

Pair sin_kernel(Pair r)
{
    const double r2 = multiply(r.hi, r.hi);
    const double cube_terms =
        multiply(multiply(r.hi, r2), series(r2, table::sin_series, std::size(table::sin_series)));
    return {r.hi, add(cube_terms, subtract(r.lo, multiply(multiply(0.5, r2), r.lo)))};
}

Pair cos_kernel(Pair r)
{
    const Pair r2 = two_product(r.hi, r.hi);
    const Pair s = two_sum(1, -multiply(0.5, r2.hi));
    const double fourth_terms = multiply(
        multiply(r2.hi, r2.hi), series(r2.hi, table::cos_series, std::size(table::cos_series)));
    return {s.hi, add(subtract(subtract(s.lo, multiply(0.5, r2.lo)), multiply(r.hi, r.lo)),
                      fourth_terms)};
}

double tangent_of(Pair sine, Pair cosine)
{
    const Pair q = double_double::quotient_of(fast_two_sum(sine.hi, sine.lo),
                                              fast_two_sum(cosine.hi, cosine.lo));
    return add(q.hi, q.lo);
}

double sin(double x)
{
    if (!std::isfinite(x)) {
        return not_a_number;
    }
    const Pair s = sine(reduced(x), false);
    return add(s.hi, s.lo);
}

double cos(double x)
{
    if (!std::isfinite(x)) {
        return not_a_number;
    }
    const Pair c = sine(reduced(x), true);
    return add(c.hi, c.lo);
}

SineCosine sin_cos(double x)
{
    if (!std::isfinite(x)) {
        return {not_a_number, not_a_number};
    }
    // As the kernels give them, for either 0.
    if (x == 0) {
        return {0, 1};
    }
    const Reduced reduction = reduced(x);
    const Pair s = sine(reduction, false);
    const Pair c = sine(reduction, true);
    return {add(s.hi, s.lo), add(c.hi, c.lo)};
}

double tan(double x)
{
    if (!std::isfinite(x)) {
        return not_a_number;
    }
    // As the kernels give it, for either 0: the tangent of a real number's tanh.
    if (x == 0) {
        return 0;
    }
    const Reduced reduction = reduced(x);
    return tangent_of(sine(reduction, false), sine(reduction, true));
}

}  // namespace real
