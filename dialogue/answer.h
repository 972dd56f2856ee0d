#pragma once

#include <cstdint>
#include <string>

#include "console/input.h"

// What the user types: whole numbers, read as a stream reads an int32_t.
namespace answer {

struct Answer {
    // end_of_input: the input ended, or a read of it failed, as the input's error() tells.
    enum class Kind { number, end_of_input, not_a_number };
    Kind kind;
    std::int32_t number;
    // For not_a_number: what was typed from where the number was to start up to the next blank,
    // in quotes, as a complaint shows it, and cut to 40 bytes when longer, with ... after the
    // closing quote.
    std::string shown;
};

// The next answer: skips blanks and line ends, then takes an optional sign and the digits that
// follow it, and leaves the first byte that is no digit for the next read. A number in range that
// lies whole in what the input holds buffered, with the byte after it, the usual answer, is read
// in place; any other answer a byte at a time, as read() reads it.
Answer next(input::Input& in);

// Reads the next answer a byte at a time.
Answer read(input::Input& in);

// Takes the rest of the current line, with its line end. False where the input ends first.
bool skip_line(input::Input& in);

}  // namespace answer
