#pragma once

// The options: the dialogue takes none, and anything else on the command line is refused.
namespace command_line {

struct Request {
    enum class Action { dialogue, help, version, refuse };
    Action action;
    // For refuse: the argument that is not understood.
    const char* argument;
};

Request parse(int argc, const char* const argv[]);

extern const char usage[];

}  // namespace command_line
