#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/output.h"

// The calculator of expressions, in place of the dialogue: what -e, -f and -i give it, answered
// in order with one set of names.
namespace calculator {

// An expression or assignment of its own (-e), a file of them, one a line, where - is standard
// input (-f), or the lines typed at the prompt (-i).
struct Source {
    enum class Kind { expression, file, prompt };
    Kind kind;
    std::string_view text;
    // The significant digits of each value it writes, from 1 to 17.
    int digits;
};

// Writes the value of each expression, each on a line of its own in the format below with its
// source's digits,
// nothing for an assignment, and in a file nothing for a blank line or a comment after #; up to
// the first that cannot be evaluated or read, which is told on standard error instead, once the
// lines before it are out. On a terminal each line goes out as soon as it is computed. At the
// prompt an error is shown under its line, and the next line is read. Returns the exit status.
// How each value is written: as re+imi, or in polar form with its angle in degrees or radians.
struct Format {
    enum class Form { rectangular, polar_degrees, polar_radians };
    Form form;
};

int calculate(const std::vector<Source>& sources, Format format, output::Output& out);

// The most characters of a text that a complaint shows.
constexpr std::size_t most_shown = 40;

// What a complaint shows of a text that went wrong at column (from 0, in characters): at most
// most_shown characters, those around the column, as complaint::shown_text shows them, with ...
// where it was cut; and the column of a terminal that the caret under the column stands in.
struct Cut {
    std::string shown;
    std::size_t caret;
};
Cut cut_around(std::string_view text, std::size_t column);
std::string shown_around(std::string_view text, std::size_t column);

}  // namespace calculator
