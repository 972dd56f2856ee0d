#pragma once

#include <string_view>

// Doubles as decimal text and back: the C++ library's to_chars and from_chars where it has them for
// doubles, as it has on every platform the program is built for, Windows included, and the C
// library's %g and strtod elsewhere, as in libc++ for macOS before 13.3 and in a portable build,
// in the C locale that the program keeps. Both round correctly, so the text is the same either way.
namespace number_text {

// The double nearest to the decimal text, or infinity where it lies beyond the largest; one below
// the smallest is 0.
double from_text(std::string_view text);

// The number of digits that asks for the fewest that read back as the same double.
constexpr int shortest = 0;

// Puts the double into text as the standard stream formats it with so many significant digits,
// as printf's %g does: trailing zeros dropped, and an exponent of two digits or more; or, for
// shortest, with the fewest digits that read back as it, as Python's repr writes them (fixed from
// 1e-4 to below 1e16). At most 24 characters, -1.2345678901234567e-308; returns their end.
char* to_text(char* text, double value, int digits);

}  // namespace number_text
