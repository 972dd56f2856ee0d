#pragma once

#include <string>
#include <string_view>

#include "complex/complex.h"

// One expression of complex numbers, as -e takes it: numbers such as 2, 1.5, .5 and 2.5e-3, each
// at once followed by i or j for an imaginary one, i or j alone, + - * / and ^ with an integer
// exponent, unary signs, parentheses, and the functions re im abs arg conj sqrt exp log, each as
// name(expression); blanks between any two of them.
namespace expression {

// The most that parentheses, signs, exponents and function calls nest.
constexpr int deepest = 1000;

// The largest exponent, in size.
constexpr int largest_exponent = 1000000;

struct Value {
    // Whether the expression was read and every value on the way was finite; where not, why
    // not, and where, as "expected ')' at column 6".
    bool read;
    Complex value;
    std::string error;
};

Value evaluate(std::string_view text);

}  // namespace expression
