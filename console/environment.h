#pragma once

#include <cstdlib>

// Whether the environment variable is set to something: the conventions that take a variable's
// presence as a request (NO_COLOR) count an empty value as no request at all.
inline bool set_and_not_empty(const char* name)
{
    const char* const value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
