#pragma once

// What the dialogue needs of the console it runs in. Each platform has its own source.
namespace console {

// Before the first pass: the whole window black on aqua, where the console takes colours.
void start();

// Between passes: an empty window with the cursor at its top-left corner.
void clear();

// The prompt whose answer the dialogue waits for, or none. A signal handler may read it, to show
// the prompt again when the program comes back to the foreground.
void waiting_at(const char* prompt);

// Whether a person reads the output: it goes to a console or terminal, not to a file or pipe.
bool interactive();

// After the dialogue: the console in the colours it had before start().
void finish();

// This platform's own spelling of --help, besides -h, or none.
extern const char* const help_switch;

}  // namespace console
