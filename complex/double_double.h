#pragma once

// Sums and products of doubles carried exactly as a pair of doubles, the head the rounded value and
// the tail what rounding left out (Dekker's and Knuth's error-free transformations), each step
// rounded on its own so that they hold on every processor.
#include "complex/rounded.h"

struct Pair {
    double hi;
    double lo;
};

namespace double_double {

inline double add(double a, double b) { return rounded(a + b); }

inline double subtract(double a, double b) { return rounded(a - b); }

inline double multiply(double a, double b) { return rounded_product(a, b); }

inline double divide(double a, double b) { return rounded_quotient(a, b); }

// -a, both parts.
inline Pair negated(Pair a) { return {-a.hi, -a.lo}; }

// a + b exactly, for any two doubles whose sum is finite.
inline Pair two_sum(double a, double b)
{
    const double s = add(a, b);
    const double b_part = subtract(s, a);
    const double a_part = subtract(s, b_part);
    return {s, add(subtract(a, a_part), subtract(b, b_part))};
}

// a + b exactly, where |a| >= |b| or a is 0.
inline Pair fast_two_sum(double a, double b)
{
    const double s = add(a, b);
    return {s, subtract(b, subtract(s, a))};
}

// a as a head of 26 bits and a tail of 26, for |a| below 2^996.
inline Pair halves(double a)
{
    const double c = multiply(134217729.0, a);
    const double hi = subtract(c, subtract(c, a));
    return {hi, subtract(a, hi)};
}

// a * b exactly, for |a| and |b| below 2^996 whose product is neither beyond the range nor, for its
// tail to be exact, below 2^-969.
inline Pair two_product(double a, double b)
{
    const double p = multiply(a, b);
    const Pair x = halves(a);
    const Pair y = halves(b);
    const double e =
        add(add(add(subtract(multiply(x.hi, y.hi), p), multiply(x.hi, y.lo)), multiply(x.lo, y.hi)),
            multiply(x.lo, y.lo));
    return {p, e};
}

// a + b for two pairs, to a part in 2^104 or so, as a pair again.
inline Pair sum_of(Pair a, Pair b)
{
    const Pair s = two_sum(a.hi, b.hi);
    return fast_two_sum(s.hi, add(s.lo, add(a.lo, b.lo)));
}

// a * b for two pairs, likewise, within the limits of two_product.
inline Pair product_of(Pair a, Pair b)
{
    const Pair p = two_product(a.hi, b.hi);
    return fast_two_sum(p.hi, add(p.lo, add(multiply(a.hi, b.lo), multiply(a.lo, b.hi))));
}

// a / b for two pairs, b's rest below half an ulp of its head, to a part in 2^100 or so, as a pair:
// the quotient of the heads, mended by what is left of a less its product with b.
inline Pair quotient_of(Pair a, Pair b)
{
    const double q = divide(a.hi, b.hi);
    const Pair r = sum_of(a, negated(product_of({q, 0}, b)));
    return fast_two_sum(q, divide(r.hi, b.hi));
}

// a * b for a double and a pair whose rest is below half an ulp of its head, as a pair, to a part
// in 2^104 or so; a * b.hi alone for |a| beyond the limits of two_product, which would lose the
// rest.
inline Pair product_with(double a, Pair b)
{
    if (!(a > -0x1p900 && a < 0x1p900) || (a > -0x1p-900 && a < 0x1p-900)) {
        return {multiply(a, b.hi), 0};
    }
    const Pair p = two_product(a, b.hi);
    return fast_two_sum(p.hi, add(p.lo, multiply(a, b.lo)));
}

// The same, rounded once.
inline double times(double a, Pair b)
{
    const Pair p = product_with(a, b);
    return p.lo == 0 ? p.hi : add(p.hi, p.lo);
}

}  // namespace double_double
