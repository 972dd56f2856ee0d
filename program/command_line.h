#pragma once

#include <string>
#include <vector>

#include "calculator/calculation.h"
#include "complex/complex.h"

// The options: one, first on the command line, in place of the dialogue, and every other argument
// ignored, as the dialogue takes none; or, where the first argument is one of the calculator's,
// -e EXPR, -f FILE, -i, -d N or -p in any of their forms, what the calculator is to answer, every
// argument one of those.
namespace command_line {

enum class Action { dialogue, help, version, calculate, usage_error };

struct Command {
    Action action;
    // For calculate: the expressions, files and prompts, in the order given, each with the digits
    // that the -d before it gave, and the form of every result.
    std::vector<calculator::Source> sources{};
    calculator::Format format{calculator::Format::Form::rectangular};
    // For usage_error: what is wrong, naming the option or the argument.
    std::string complaint{};
};

Command parse(int argc, const char* const argv[]);

extern const char usage[];

// What a usage error writes on standard error after what is wrong.
extern const char try_help[];

}  // namespace command_line
