#pragma once

// The options: one, first on the command line, in place of the dialogue. Every other argument is
// ignored, as the dialogue takes none.
namespace command_line {

enum class Action { dialogue, help, version };

Action parse(int argc, const char* const argv[]);

extern const char usage[];

}  // namespace command_line
