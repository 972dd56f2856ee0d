#pragma once

#include "complex/complex.h"

// The n n-th roots of a complex number, each the k-th, k from 0 to n - 1, counted anticlockwise
// from the principal one: |z|^(1/n) cis((arg z + 360 k) / n degrees). The angle goes in exact
// steps of degrees, so that where a root's parts are doubles it has them exactly: the sixth roots
// of 1 are 1, 0.5 +- 0.866...i, -0.5 +- 0.866...i and -1, their 0.5s and 1s exact.
namespace roots {

// The most roots that a number is asked for.
constexpr int most = 100000;

// The k-th n-th root, for n from 1 to most and k from 0 to n - 1.
Complex root(const Complex& z, int n, int k);

}  // namespace roots
