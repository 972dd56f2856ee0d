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

// The most that parentheses, signs, exponents and function calls nest, the calls of functions of
// one's own and what their bodies nest included.
constexpr int deepest = 1000;

// The most parameters a function of one's own takes.
constexpr std::size_t most_parameters = 16;

// The most calls of functions of one's own that a statement makes, so that no chain of them that
// each call the next many times makes it run on.
constexpr std::size_t most_calls = 100000;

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

// Reads the body of a function of one's own, which starts at from in text, as it is defined:
// its errors of form, and calls of functions that do not exist or with the wrong number of
// arguments. Its other names have values only when it is called, and so do the values on the way.
// The functions of one's own that it calls go into calls.
Value checked_body(std::string_view text, std::size_t from, const calculator::Names& names,
                   const std::vector<std::string>& parameters, std::vector<std::string>& calls);

// A value refused at the column (from 0) for why, as the reader refuses one.
Value refused(std::size_t column, const std::string& why);

// An error as the reader tells it: why, at the column (from 0), and what to do.
std::string error_text(const std::string& why, std::size_t column, const std::string& advice = "");

// Whether the name is the reader's own, which cannot be given a value: i, j, I, J, pi, e, ans and
// the functions.
bool reserved(std::string_view name);

// The function of that name, or nullptr.
using Function = Complex (*)(const Complex&);
Function function_named(std::string_view name);

// Every name that the reader knows of itself: the constants, ans and the functions.
std::vector<std::string_view> built_in_names();

}  // namespace expression
