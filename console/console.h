#pragma once

#include <cstddef>

// What the dialogue and the calculator need of the console they run in. Each platform has its own
// source. Its writes go out at once: whoever writes through a buffer (output::Output) flushes it
// before start(), clear(), start_prompt() and finish(), so that what it wrote comes first.
namespace console {

// Before the first pass: the whole window black on aqua, where the console takes colours.
void start();

// Between passes: an empty window with the cursor at its top-left corner.
void clear();

// Before the calculator's prompt, in place of start(): the console keeps its own colours and
// nothing is cleared. Ctrl-C interrupts the read that waits for a line instead of ending the
// program, and every way the program ends or stops gives the terminal back the modes it had here.
void start_prompt();

// While a line editor reads at the prompt, redraw(context, resized) shows its prompt and line
// again, when the program comes back to the foreground after a stop, or when the window has
// another size, resized then. Once it no longer reads, nullptr: the terminal has the modes it had
// at the start of the prompt again, whatever the editor left.
void editing(void (*redraw)(void* context, bool resized), void* context);

// While the calculator runs, from the one to the other: a console whose own character set is not
// UTF-8 (a Windows console, in its code pages) is read and written in UTF-8 all the same, its code
// pages left as they are. A terminal elsewhere takes the bytes as they are.
void start_utf8();
void finish_utf8();

// The prompt whose answer the dialogue waits for, or none: shown again when the program comes back
// to the foreground.
void waiting_at(const char* prompt);

// Whether a person reads the output: it goes to a console or terminal, not to a file or pipe. Asked
// of the system once, as the standard streams do not change.
bool output_is_terminal();

// Whether a person types the input at a console or terminal, asked once too.
bool input_is_terminal();

// Whether a read of standard input may wait: it is no regular file, which has all its bytes.
bool input_may_wait();

// Reads up to size bytes of standard input: how many, 0 at its end, or -1 with errno set, EINTR
// where Ctrl-C interrupted it at the prompt.
std::ptrdiff_t read(char* buffer, std::size_t size);

// Writes all of size bytes to standard output, or returns false with errno set.
bool write(const char* data, std::size_t size);

// Writes all of size bytes to standard error: where that is the terminal that standard output
// is, in order with what was written there. False where the write fails.
bool write_error(const char* data, std::size_t size);

// Whether the line that the terminal shows is open: the last byte on it, written by the program or
// echoed by the terminal since, is no line end.
bool line_open();

// After the dialogue or the prompt: the console in the colours it had before start().
void finish();

}  // namespace console
