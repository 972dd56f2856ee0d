#pragma once

#include <cstddef>
#include <vector>

#include "complex/complex.h"

// Every root of a polynomial with complex coefficients.
namespace polynomial {

// The highest degree taken.
constexpr std::size_t most_degree = 100;

// The n roots of c[0] z^n + c[1] z^(n-1) + ... + c[n], the coefficients highest first, c[0] not
// zero and n from 1 to most_degree, sorted by real part, then by imaginary part. Each is within a
// few parts in 10^16 of a root relative to its size where the roots are well apart; a multiple
// root is found once for each time it is one, to the precision its condition allows. Where the
// coefficients are real, a real root has an imaginary part of exactly 0 and the others come in
// pairs that mirror each other exactly. The same bytes on every processor.
std::vector<Complex> roots(const std::vector<Complex>& coefficients);

}  // namespace polynomial
