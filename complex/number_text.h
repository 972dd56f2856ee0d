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
// from 1 to 17, as printf's %g does: trailing zeros dropped, and an exponent of two digits or
// more. At most 24 characters, -1.2345678901234567e-308; returns their end.
char* to_text(char* text, double value, int digits);

// The same with the fewest digits that read back as the double, as Python's repr writes them: in
// fixed notation for a decimal exponent from -4 up to 15, in scientific notation beyond.
char* to_shortest_text(char* text, double value);

// to_text, or to_shortest_text for shortest: apart, so that the usual one keeps a frame of its
// own as small as the library's call.
inline char* to_text_with(char* text, double value, int digits)
{
    return digits == shortest ? to_shortest_text(text, value) : to_text(text, value, digits);
}

}  // namespace number_text
