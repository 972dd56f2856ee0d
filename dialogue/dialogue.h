#pragma once

#include <string>

// The conversation with the user, pass after pass, until the user or the input stops it.
namespace dialogue {

struct Ending {
    enum class Kind { stopped, input_ended, not_a_number, write_failed };
    Kind kind;
    // For not_a_number: the answer as it is to be shown.
    std::string answer;
    // For write_failed: the error of the write.
    int error;
};

Ending run();

}  // namespace dialogue
