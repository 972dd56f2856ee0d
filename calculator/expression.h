#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "complex/complex.h"

namespace calculator {
class Names;
}

// One expression of complex numbers, as -e takes it: numbers such as 2, 1.5, .5 and 2.5e-3, each
// at once followed by i or j (or I or J) for an imaginary one, i or j alone, the constants pi and
// e, + - * / and ^ (or **) with any exponent, unary signs, parentheses, and the functions of
// complex/complex.h, each as name(expression), and names that hold values; blanks between any
// two of them. Every zero on the way is +0.
namespace expression {

// The most that parentheses, signs, exponents and function calls nest.
constexpr int deepest = 1000;

struct Value {
    // Whether the expression was read and every value on the way was finite; where not, why
    // not, and where, as "expected ')' at column 6", that place, from 0, and why not and what to
    // do apart, as "expected an operator" and " (write * for a product)".
    bool evaluated;
    Complex value;
    std::string error;
    std::size_t column;
    std::string why;
    std::string advice;
    // Where a statement gives several values (root(z, n)), each of them, value the first.
    std::vector<Complex> all;
};

// The value of the expression that starts at from in text, its names taken from names where it is
// given; columns count from the start of text.
Value evaluate(std::string_view text, const calculator::Names* names = nullptr,
               std::size_t from = 0);

// The same of a statement, which may give several values: root(z, n) as the whole text gives the
// n n-th roots of z.
Value evaluate_statement(std::string_view text, const calculator::Names* names = nullptr);

// An error as the reader tells it: why, at the column (from 0), and what to do.
std::string error_text(const std::string& why, std::size_t column, const std::string& advice = "");

// Whether the name is the reader's own, which cannot be given a value: i, j, I, J, pi, e, ans and
// the functions.
bool reserved(std::string_view name);

// The function of that name, or nullptr.
using Function = Complex (*)(const Complex&);
Function function_named(std::string_view name);

}  // namespace expression
