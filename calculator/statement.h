#pragma once

#include <string_view>

#include "calculator/expression.h"
#include "calculator/names.h"

namespace calculator {

// Runs a statement of a line or of -e: a definition of a function of one's own, an assignment, or
// an expression, whose value, or values, answered says are to be written, with ans set to it.
expression::Value statement(std::string_view text, Names& names, bool& answered);

}  // namespace calculator
