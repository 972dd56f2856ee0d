#pragma once

#include <string>

#include "console/console.h"
#include "console/input.h"
#include "console/output.h"

// The conversation with the user, pass after pass, until the user or the input stops it.
namespace dialogue {

struct Ending {
    enum class Kind { quit, input_ended, not_a_number, read_failed, write_failed };
    Kind kind;
    // For not_a_number: the answer as it is to be shown.
    std::string answer;
    // For read_failed and write_failed: the error of the read or the write.
    int error;
};

// Why an answer, shown as the reader shows it, cannot be read.
std::string not_a_number(const std::string& shown);

// Runs the dialogue on what source reads, standard input unless a test says otherwise, writing
// into out.
Ending run(output::Output& out, input::Input::Source source = console::read);

}  // namespace dialogue
