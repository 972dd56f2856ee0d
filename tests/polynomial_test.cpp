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
        for (std::size_t k = 0; k <= c.degree; ++k) {
            coefficients.push_back(parts(c.coefficients[2 * k], c.coefficients[2 * k + 1]));
            real_coefficients = real_coefficients && c.coefficients[2 * k + 1] == 0;
        }
        const std::vector<Complex> found = polynomial::roots(coefficients);
        ASSERT_EQ(found.size(), c.degree);
        EXPECT_TRUE(
            std::is_sorted(found.begin(), found.end(), [](const Complex& a, const Complex& b) {
                return a.re < b.re || (a.re == b.re && a.im < b.im);
            }));
        std::vector<bool> taken(found.size(), false);
        for (std::size_t k = 0; k < c.degree; ++k) {
            const Complex truth = parts(c.roots[2 * k], c.roots[2 * k + 1]);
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
                        return other.re == root.re && other.im == -root.im;
                    });
                EXPECT_TRUE(mirrored) << root.re << "+" << root.im << "i has no mirror";
            }
        }
    }
    RecordProperty("worst_relative_error", std::to_string(worst));
}

}  // namespace
