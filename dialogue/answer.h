#pragma once

#include <cstdint>
#include <istream>
#include <string>

// What the user types: whole numbers separated by blanks and line ends.
namespace answer {

struct Answer {
    enum class Kind { number, end_of_input, not_a_number };
    Kind kind;
    std::int32_t number;
    // For a token that is not a number: the token as typed, cut short when long, with control
    // characters written as \xNN so that it cannot act on the terminal it is shown on.
    std::string shown;
};

// Skips blanks and line ends, then takes the next token whole, leaving what follows it. However
// long the token is, only its first few characters are kept.
Answer read(std::istream& in);

// Takes the rest of the current line, then one more whole line: the final pause.
void pause(std::istream& in);

}  // namespace answer
