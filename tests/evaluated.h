#pragma once

// An expression's value as the program writes it, or its error.
#include <iostream>
#include <sstream>
#include <string>

#include "calculator/expression.h"

inline std::string evaluated(const std::string& text)
{
    const expression::Value value = expression::evaluate(text);
    if (!value.read) {
        return "error: " + value.error;
    }
    std::ostringstream out;
    std::streambuf* const console = std::cout.rdbuf(out.rdbuf());
    Complex::display(value.value);
    std::cout.rdbuf(console);
    return out.str();
}
