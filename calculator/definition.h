#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "calculator/expression.h"
#include "calculator/names.h"

// A function of one's own, defined as NAME(PARAMETER, ...) = EXPR.
namespace calculator {

// Where text defines a function: its name, its parameters, each with where it starts, and where
// the body after the = starts; no name where it defines none.
struct Definition {
    std::string_view name;
    std::size_t name_at = 0;
    std::vector<std::string_view> parameters;
    std::vector<std::size_t> parameters_at;
    std::size_t body_at = 0;
};

Definition definition_in(std::string_view text);

// Defines the function in names, once its name, its parameters and its body are each found good:
// the body read as checked_body reads it, calling no function of one's own that calls it back.
// The value says why not, where not.
expression::Value defined(std::string_view text, const Definition& definition, Names& names);

}  // namespace calculator
