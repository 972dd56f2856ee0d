// sin, cos and tan, and their kernels, which the functions of degrees share (complex/degrees.cpp).
//
// Reduction: x = n pi/2 + r, |r| <= pi/4, by Payne and Hanek's method for every x: the bits of
// 2/pi (1,280 of them, complex/make_tables.py) that x's exponent selects, multiplied out 32 at a
// time, give the fraction of x 2/pi exactly enough that r, a pair, is within 2^-100 or so of its
// size, even for the hardest arguments (found by continued fractions). Then sin r and cos r by
// their series as pairs: sin r = r + r^3 (-1/3! + r^2/5! - ... + r^18/21!), 10 terms, truncation
// below 2^-82, and cos r = 1 - r^2/2 + r^4 (1/4! - r^2/6! + ... - r^18/22!), 10 terms, truncation
// below 2^-86; n mod 4 chooses which, and its sign. tan is the quotient of the two pairs, rounded
// once, from the one reduction.
//
// Measured over tests/fixtures/real_functions.h against mpmath at 2,400 bits: each within an ulp,
// at the doubles nearest the multiples of pi/2 too (tests/real_test.cpp checks it). Special cases:
// sin(0) = 0, cos(0) = 1, tan(0) = 0, and inf or NaN in is NaN out.
#include "complex/real.h"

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

// The 32 bits of the little-endian number in words whose highest is at bit top, 0s below bit 0.
std::uint32_t bits_below(const std::uint32_t* words, int top)
{
    std::uint32_t chunk = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const int at = top - 31 + bit;
        if (at >= 0 && ((words[at / 32] >> (at % 32)) & 1U) != 0) {
            chunk |= 1U << bit;
        }
    }
    return chunk;
}

Reduced reduced(double x)
{
    const double size = std::fabs(x);
    if (size <= table::quarter_pi.hi) {
        return {0, {x, 0}};
    }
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
    std::uint32_t fraction[words + 2] = {};
    for (int at = 0; at < shift; ++at) {
        if (bit(at) != 0) {
            fraction[at / 32] |= 1U << (at % 32);
        }
    }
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
        for (int at = shift; at < 32 * (words + 2); ++at) {
            fraction[at / 32] &= ~(1U << (at % 32));
        }
    }
    int top = shift - 1;
    while (top >= 0 && ((fraction[top / 32] >> (top % 32)) & 1U) == 0) {
        --top;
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

// sin x, or cos x, as a head and a rest.
Pair sine(double x, bool cosine)
{
    const Reduced reduction = reduced(x);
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
    const Pair s = sine(x, false);
    return add(s.hi, s.lo);
}

double cos(double x)
{
    if (!std::isfinite(x)) {
        return not_a_number;
    }
    const Pair c = sine(x, true);
    return add(c.hi, c.lo);
}

double tan(double x)
{
    if (!std::isfinite(x)) {
        return not_a_number;
    }
    return tangent_of(sine(x, false), sine(x, true));
}

}  // namespace real
