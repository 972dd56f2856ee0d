#pragma once

// An expression's value as the program writes it, or its error.
#include <string>

#include "calculator/expression.h"

inline std::string evaluated(const std::string& text)
{
    const expression::Value value = expression::evaluate(text);
    if (!value.evaluated) {
        return "error: " + value.error;
    }
    char written[formatted_size];
    return {written, format(written, value.value, default_digits)};
}
