// The roots of polynomials against mpmath's, and the mirrored roots of real ones.
#include "complex/polynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "complex/real.h"
#include "fixtures/polynomial_roots.h"

namespace {

double distance(const Complex& a, const Complex& b) { return std::hypot(a.re - b.re, a.im - b.im); }

// Every root of ordinary condition within 1e-12 of its size of the true one, each true root
// matched to the nearest of those found that no other took.
TEST(Polynomial, FindsEveryRootOfRandomPolynomials)
{
    double worst = 0;
    for (const PolynomialCase& c : polynomial_cases) {
        std::vector<Complex> coefficients;
        bool real_coefficients = true;
        // A polynomial of degree n has n + 1 coefficients, stored flat as real and imaginary parts
        // in turn: number k is at 2k and 2k + 1. One imaginary part other than 0 is enough to
        // leave out the mirror check below.
        for (std::size_t k = 0; k <= c.degree; ++k) {
            coefficients.push_back(parts(c.coefficients[2 * k], c.coefficients[2 * k + 1]));
            real_coefficients = real_coefficients && c.coefficients[2 * k + 1] == 0;
        }
        const std::vector<Complex> found = polynomial::roots(coefficients);
        // Must stop the test on a mismatch, since the matching below needs a free root for each
        // true one.
        ASSERT_EQ(found.size(), c.degree);
        // Roots come ordered by real part, then by imaginary part; the test of the highest degree
        // relies on this to find -1 first and 1 last.
        EXPECT_TRUE(
            std::is_sorted(found.begin(), found.end(), [](const Complex& a, const Complex& b) {
                return a.re < b.re || (a.re == b.re && a.im < b.im);
            }));
        std::vector<bool> taken(found.size(), false);
        for (std::size_t k = 0; k < c.degree; ++k) {
            const Complex truth = parts(c.roots[2 * k], c.roots[2 * k + 1]);
            // The search may start on a root already taken. The test of taken[nearest] then moves
            // it to the first free one whatever the distance, and from there a nearer free one
            // wins. As k roots are taken when true root k is matched, a free one is left, and a
            // double root needs two found roots.
            std::size_t nearest = 0;
            for (std::size_t at = 0; at < found.size(); ++at) {
                if (!taken[at] && (taken[nearest] ||
                                   distance(found[at], truth) < distance(found[nearest], truth))) {
                    nearest = at;
                }
            }
            taken[nearest] = true;
            const double relative =
                distance(found[nearest], truth) / std::max(std::hypot(truth.re, truth.im), 1e-300);
            worst = std::max(worst, relative);
            EXPECT_LE(relative, 1e-12)
                << "degree " << c.degree << ", root " << truth.re << "+" << truth.im << "i, found "
                << found[nearest].re << "+" << found[nearest].im << "i";
        }
        if (real_coefficients) {
            for (const Complex& root : found) {
                const bool mirrored =
                    root.im == 0 ||
                    std::any_of(found.begin(), found.end(), [&root](const Complex& other) {
                        // The comparison is exact, not within a tolerance: a real polynomial's
                        // roots must come as bit-for-bit conjugates, or have an imaginary part of
                        // exactly 0.
                        return other.re == root.re && other.im == -root.im;
                    });
                EXPECT_TRUE(mirrored) << root.re << "+" << root.im << "i has no mirror";
            }
        }
    }
    RecordProperty("worst_relative_error", std::to_string(worst));
}

// The highest degree: the 100th roots of 1, each on the unit circle, apart from every other, and
// the two real ones exact.
TEST(Polynomial, FindsTheRootsOfTheHighestDegree)
{
    std::vector<Complex> coefficients(polynomial::most_degree + 1, parts(0, 0));
    coefficients.front() = parts(1, 0);
    coefficients.back() = parts(-1, 0);
    const std::vector<Complex> found = polynomial::roots(coefficients);
    ASSERT_EQ(found.size(), polynomial::most_degree);
    for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_NEAR(std::hypot(found[k].re, found[k].im), 1, 1e-14) << k;
        for (std::size_t j = 0; j < k; ++j) {
            // Neighbours on the circle are 2 sin(pi/100) = 0.0628 apart, so 0.06 lets true
            // neighbours pass and catches one root found twice.
            EXPECT_GT(distance(found[k], found[j]), 0.06) << k << " and " << j;
        }
    }
    EXPECT_EQ(found.front().re, -1);
    EXPECT_EQ(found.front().im, 0);
    EXPECT_EQ(found.back().re, 1);
    EXPECT_EQ(found.back().im, 0);
}

}  // namespace
