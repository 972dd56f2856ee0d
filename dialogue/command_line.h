#pragma once

#include <string_view>
#include <vector>

// The options: one, first on the command line, in place of the dialogue, and every other argument
// ignored, as the dialogue takes none; or, where the first argument is -e, --eval or --eval=,
// expressions to evaluate, every argument an -e of its own.
namespace command_line {

enum class Action { dialogue, help, version, evaluate, usage_error };

struct Command {
    Action action;
    // For evaluate: the expressions, in the order given.
    std::vector<std::string_view> expressions;
};

Command parse(int argc, const char* const argv[]);

extern const char usage[];

// What a usage error writes on standard error.
extern const char short_usage[];

}  // namespace command_line
