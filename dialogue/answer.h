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
    // cut short when long, with every byte that is not printable ASCII written as \xNN so that it
    // cannot act on the terminal it is shown on.
    std::string shown;
};

// Skips blanks and line ends, then takes an optional sign and the digits that follow it, and leaves
// the first byte that is no digit for the next read.
Answer read(input::Input& in);

// Reads a number as read() does where it lies whole in what the input holds buffered, with the
// byte after it, and is in range: the usual answer, read in place. False for any other answer,
// having taken only blanks, which read() then reads.
bool read_in_place(input::Input& in, std::int32_t& n);

// Takes the rest of the current line, with its line end. False where the input ends first.
bool skip_line(input::Input& in);

}  // namespace answer
