// The roots of a polynomial by Aberth and Ehrlich's simultaneous iteration: each approximation
// z_i moves by w = N / (1 - N S), N = p(z_i) / p'(z_i) Newton's correction and S the sum of
// 1 / (z_i - z_j) over the others, which keeps it from the roots the others approach, so that
// every root is found, a multiple one as a cluster. The iteration starts on a circle of the
// roots' geometric mean size and runs a fixed number of sweeps at the most, each approximation
// in turn, so that the same coefficients give the same bytes everywhere.
//
// p is evaluated by Horner's rule in pairs of doubles, where its value near a root is what is
// left after cancelling terms many times its size; for a large |z| through the reversed
// polynomial, p(z) = z^n q(1/z), so that no power of z overflows. Two steps of Newton's method in
// the same pairs finish each root. Then a root whose disc of uncertainty, n |p(z)| / |p'(z)| and
// the evaluation's own error, meets another's is taken with it as one multiple root, each the mean
// of the cluster; and a part within its disc of zero is zero.
#include "complex/polynomial.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "complex/double_double.h"
#include "complex/real.h"

namespace {

using double_double::product_with;
using double_double::sum_of;

constexpr double infinity = std::numeric_limits<double>::infinity();

// A complex number as two pairs of doubles.
struct Wide {
    Pair re;
    Pair im;
};

// The larger part's size: within a factor of sqrt(2) of |z|, which is all that the radii and the
// tests of the iteration ask, and exact.
double size_of(const Complex& z) { return std::fmax(std::fabs(z.re), std::fabs(z.im)); }

Complex narrowed(const Wide& w)
{
    return parts(double_double::add(w.re.hi, w.re.lo), double_double::add(w.im.hi, w.im.lo));
}

// w z + c, in pairs.
Wide times_plus(const Wide& w, const Complex& z, const Wide& c)
{
    const Pair re =
        sum_of(product_with(z.re, w.re), double_double::negated(product_with(z.im, w.im)));
    const Pair im = sum_of(product_with(z.im, w.re), product_with(z.re, w.im));
    return {sum_of(re, c.re), sum_of(im, c.im)};
}

// What Horner's rule gives at a point: the polynomial's value in pairs, narrowed; its derivative;
// and the sum of the terms' sizes, which bounds the value's rounding.
struct Horner {
    Complex value;
    Complex slope;
    double terms;
};

// Horner's rule for the coefficients in the order given, at x.
template <typename Coefficients>
Horner horner(const Coefficients& c, std::size_t count, const Complex& x)
{
    Wide value{{c(0).re, 0}, {c(0).im, 0}};
    Wide slope{{0, 0}, {0, 0}};
    double terms = size_of(c(0));
    const double size = size_of(x);
    for (std::size_t k = 1; k < count; ++k) {
        slope = times_plus(slope, x, value);
        value = times_plus(value, x, {{c(k).re, 0}, {c(k).im, 0}});
        terms = double_double::add(double_double::multiply(terms, size), size_of(c(k)));
    }
    return {narrowed(value), narrowed(slope), terms};
}

// Horner's rule in z itself takes |z|^n up to 2^largest_power, far from overflow with the
// coefficients at most 1 and at most most_degree + 1 of them; beyond, it goes through 1 / z, whose
// rounding costs the root its last bit or so.
constexpr double largest_power = 900;

// Newton's correction p(z) / p'(z) at z, and the radius of the disc about z that holds a root for
// certain: n times its size, with what the value's rounding may hide.
struct Step {
    Complex correction;
    double radius;
    bool at_root;
};

Step step_at(const std::vector<Complex>& c, const Complex& z)
{
    const std::size_t n = c.size() - 1;
    const auto degree = static_cast<double>(n);
    // 2^-100, more than the rounding of Horner's rule in pairs, term by term.
    constexpr double pair_rounding = 0x1p-100;
    Complex ratio = parts(0, 0);
    double slack = 0;
    int exponent = 0;
    std::frexp(size_of(z), &exponent);
    if (exponent <= 0 || static_cast<double>(exponent) * degree <= largest_power) {
        const Horner h = horner([&c](std::size_t k) { return c[k]; }, c.size(), z);
        if (h.value.re == 0 && h.value.im == 0) {
            return {parts(0, 0), 0, true};
        }
        if (h.slope.re == 0 && h.slope.im == 0) {
            return {parts(0, 0), infinity, false};
        }
        ratio = quotient(h.value, h.slope);
        slack = double_double::divide(double_double::multiply(pair_rounding, h.terms),
                                      size_of(h.slope));
    } else {
        // p / p' = z q(w) / (n q(w) - w q'(w)), w = 1 / z.
        const Complex w = quotient(parts(1, 0), z);
        const Horner h = horner([&c, n](std::size_t k) { return c[n - k]; }, c.size(), w);
        if (h.value.re == 0 && h.value.im == 0) {
            return {parts(0, 0), 0, true};
        }
        const Complex below = difference(product(parts(degree, 0), h.value), product(w, h.slope));
        if (below.re == 0 && below.im == 0) {
            return {parts(0, 0), infinity, false};
        }
        ratio = quotient(product(z, h.value), below);
        slack = double_double::divide(
            double_double::multiply(double_double::multiply(pair_rounding, h.terms), size_of(z)),
            size_of(below));
    }
    return {ratio, double_double::multiply(degree, double_double::add(size_of(ratio), slack)),
            false};
}

// The sweeps of the iteration at the most, and the steps of Newton's method that finish it.
constexpr int most_sweeps = 500;
constexpr int finishing_steps = 2;

std::vector<Complex> first_guesses(const std::vector<Complex>& c)
{
    const std::size_t n = c.size() - 1;
    const auto degree = static_cast<double>(n);
    const double ratio = double_double::divide(size_of(c[n]), size_of(c[0]));
    const double radius = real::exp(double_double::divide(real::log(ratio), degree));
    std::vector<Complex> z;
    z.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Turned off the axes by 0.7 radians, where a real polynomial's roots often are.
        const double angle = double_double::add(
            double_double::divide(double_double::multiply(2 * real::pi, static_cast<double>(k)),
                                  degree),
            0.7);
        z.push_back(parts(double_double::multiply(radius, real::cos(angle)),
                          double_double::multiply(radius, real::sin(angle))));
    }
    return z;
}

void iterate(const std::vector<Complex>& c, std::vector<Complex>& z)
{
    const std::size_t n = z.size();
    std::vector<bool> settled(n, false);
    for (int sweep = 0; sweep < most_sweeps; ++sweep) {
        bool all_settled = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (settled[i]) {
                continue;
            }
            const Step s = step_at(c, z[i]);
            if (s.at_root) {
                settled[i] = true;
                continue;
            }
            Complex others = parts(0, 0);
            for (std::size_t j = 0; j < n; ++j) {
                const Complex apart = difference(z[i], z[j]);
                if (j != i && (apart.re != 0 || apart.im != 0)) {
                    others = sum(others, quotient(parts(1, 0), apart));
                }
            }
            const Complex below = difference(parts(1, 0), product(s.correction, others));
            const Complex w =
                below.re == 0 && below.im == 0 ? s.correction : quotient(s.correction, below);
            z[i] = difference(z[i], w);
            settled[i] = size_of(w) <= double_double::multiply(0x1p-52, size_of(z[i]));
            all_settled = all_settled && settled[i];
        }
        if (all_settled) {
            return;
        }
    }
}

// How far apart, in their discs' radii, two roots are still taken for one multiple root: the
// discs of a cluster's approximations, from Newton's correction alone, may fall a little short
// of each other.
constexpr double meeting = 4;

// The clusters of roots whose discs meet, each root given the index of its cluster's first.
std::vector<std::size_t> clusters(const std::vector<Complex>& z, const std::vector<double>& radius)
{
    const std::size_t n = z.size();
    std::vector<std::size_t> first(n);
    for (std::size_t i = 0; i < n; ++i) {
        first[i] = i;
    }
    // Each meeting joins the later cluster to the earlier, until none changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                if (first[i] != first[j] &&
                    size_of(difference(z[i], z[j])) <=
                        double_double::multiply(meeting,
                                                double_double::add(radius[i], radius[j]))) {
                    const std::size_t from = std::max(first[i], first[j]);
                    const std::size_t to = std::min(first[i], first[j]);
                    for (std::size_t& f : first) {
                        f = f == from ? to : f;
                    }
                    changed = true;
                }
            }
        }
    }
    return first;
}

// The roots of a real polynomial: those that do not come in mirrored pairs are real, and each pair
// mirrors exactly, about the mean of the two.
void mirrored(std::vector<Complex>& z)
{
    std::vector<std::size_t> upper;
    std::vector<std::size_t> lower;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i].im > 0) {
            upper.push_back(i);
        } else if (z[i].im < 0) {
            lower.push_back(i);
        }
    }
    // The side with more loses its nearest to the axis to it.
    while (upper.size() != lower.size()) {
        std::vector<std::size_t>& more = upper.size() > lower.size() ? upper : lower;
        const auto nearest =
            std::min_element(more.begin(), more.end(), [&z](std::size_t a, std::size_t b) {
                return std::fabs(z[a].im) < std::fabs(z[b].im);
            });
        z[*nearest].im = 0;
        more.erase(nearest);
    }
    std::vector<bool> taken(lower.size(), false);
    for (const std::size_t u : upper) {
        std::size_t best = 0;
        double best_distance = infinity;
        for (std::size_t at = 0; at < lower.size(); ++at) {
            const double distance =
                size_of(difference(z[u], parts(z[lower[at]].re, -z[lower[at]].im)));
            if (!taken[at] && distance < best_distance) {
                best = at;
                best_distance = distance;
            }
        }
        taken[best] = true;
        Complex& l = z[lower[best]];
        const double re = double_double::multiply(0.5, double_double::add(z[u].re, l.re));
        const double im = double_double::multiply(0.5, double_double::subtract(z[u].im, l.im));
        z[u] = parts(re, im);
        l = parts(re, -im);
    }
}

// A root alone, its disc meeting no other: Newton's method in pairs finishes it, and its disc
// is the one about where it ends.
void finish(const std::vector<Complex>& c, Complex& z, double& radius)
{
    for (int k = 0; k < finishing_steps; ++k) {
        const Step s = step_at(c, z);
        if (s.at_root || !std::isfinite(s.radius)) {
            break;
        }
        z = difference(z, s.correction);
    }
    radius = step_at(c, z).radius;
}

// The first count coefficients scaled by a power of two, exactly, so that the largest is near 1.
std::vector<Complex> scaled(const std::vector<Complex>& coefficients, std::size_t count)
{
    double largest = 0;
    for (std::size_t k = 0; k < count; ++k) {
        largest = std::max(largest, size_of(coefficients[k]));
    }
    int exponent = 0;
    std::frexp(largest, &exponent);
    std::vector<Complex> c;
    for (std::size_t k = 0; k < count; ++k) {
        c.push_back(parts(std::ldexp(coefficients[k].re, -exponent),
                          std::ldexp(coefficients[k].im, -exponent)));
    }
    return c;
}

// Each root alone finished by Newton's method, and each cluster's roots its mean, known to far
// less than its disc says of one root.
void settle(const std::vector<Complex>& c, std::vector<Complex>& z, std::vector<double>& radius)
{
    const std::vector<std::size_t> first = clusters(z, radius);
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (first[i] != i) {
            continue;
        }
        Complex total = parts(0, 0);
        double members = 0;
        for (std::size_t j = i; j < z.size(); ++j) {
            if (first[j] == i) {
                total = sum(total, z[j]);
                members = double_double::add(members, 1);
            }
        }
        if (members == 1) {
            finish(c, z[i], radius[i]);
            continue;
        }
        const Complex mean = parts(double_double::divide(total.re, members),
                                   double_double::divide(total.im, members));
        for (std::size_t j = i; j < z.size(); ++j) {
            if (first[j] == i) {
                z[j] = mean;
                radius[j] = double_double::multiply(0x1p-40, size_of(mean));
            }
        }
    }
}

}  // namespace

namespace polynomial {

std::vector<Complex> roots(const std::vector<Complex>& coefficients)
{
    // Zero roots, exact, for each zero coefficient at the end.
    std::size_t count = coefficients.size();
    std::vector<Complex> found;
    while (count > 1 && coefficients[count - 1].re == 0 && coefficients[count - 1].im == 0) {
        found.push_back(parts(0, 0));
        --count;
    }
    if (count > 1) {
        const std::vector<Complex> c = scaled(coefficients, count);
        std::vector<Complex> z = first_guesses(c);
        iterate(c, z);
        std::vector<double> radius(z.size());
        for (std::size_t i = 0; i < z.size(); ++i) {
            radius[i] = step_at(c, z[i]).radius;
        }
        settle(c, z, radius);
        for (std::size_t i = 0; i < z.size(); ++i) {
            const double zero =
                std::min(radius[i], double_double::multiply(0x1p-40, size_of(z[i])));
            z[i] = parts(std::fabs(z[i].re) <= zero ? 0 : z[i].re,
                         std::fabs(z[i].im) <= zero ? 0 : z[i].im);
        }
        if (std::all_of(c.begin(), c.end(), [](const Complex& a) { return a.im == 0; })) {
            mirrored(z);
        }
        found.insert(found.end(), z.begin(), z.end());
    }
    for (Complex& root : found) {
        root = without_signed_zeros(root);
    }
    std::sort(found.begin(), found.end(), [](const Complex& a, const Complex& b) {
        return a.re < b.re || (a.re == b.re && a.im < b.im);
    });
    return found;
}

}  // namespace polynomial
