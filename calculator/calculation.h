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
};

// Writes the value of each expression, each on a line of its own with so many significant digits,
// nothing for an assignment, and in a file nothing for a blank line or a comment after #; up to
// the first that cannot be evaluated or read, which is told on standard error instead, once the
// lines before it are out. On a terminal each line goes out as soon as it is computed. At the
// prompt an error is shown under its line, and the next line is read. Returns the exit status.
int calculate(const std::vector<Source>& sources, int digits, const output::Output& out);

// What a complaint shows of a text that went wrong at column (from 0): at most 40 bytes, those
// around the column, each as complaint::show shows it, with ... where it was cut; and where the
// column is in what it shows.
struct Cut {
    std::string shown;
    std::size_t caret;
};
Cut cut_around(std::string_view text, std::size_t column);
std::string shown_around(std::string_view text, std::size_t column);

}  // namespace calculator
