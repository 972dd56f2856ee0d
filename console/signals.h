#pragma once

#include <cstddef>

#include <sys/types.h>

// The signals that the terminal layer holds back but in its waits and its calls that may block,
// what each asks of it, and those calls. A handler only records its signal; the main flow acts on
// it once the call or the wait is back.
namespace signals {

enum class Kind {
    // Its default action ends the program.
    ending,
    // Its default action stops the program, which hands the terminal back first.
    stopping,
    // SIGCONT: the program runs again, after a stop that it may not have seen.
    continuing,
    // SIGWINCH: the window has another size.
    resizing,
    // SIGINT at the prompt, where Ctrl-C drops the line being typed and the program goes on.
    interrupting,
};

// Holds back every signal that ends or stops the program, the system's real-time ones among them
// where a build knows them, SIGCONT, and SIGWINCH where resizes matter; SIGINT interrupts rather
// than ends where interrupts are asked for. A signal that the program's starter ignores stays
// ignored. Each is held before its handler is installed, so that none is lost at the start. A
// fault cannot wait: where faults are watched, on_fault takes it at once, once, and raises it
// again. False, with nothing held, where the program cannot have what the calls below need.
bool hold_signals(bool resizes, bool interrupts, void (*on_fault)(int));

// Gives every signal its default action back and lets through what the starter let through. A
// signal that came but was not acted on takes its default action then, an ending one first.
void release_signals();

// Whether a signal has come that the main flow has not taken yet: of the kind, or of any.
bool arrived(Kind kind);
bool any_arrived();

// The signal of the kind that came first and has not been taken, taken now; 0 where none came.
int take_first(Kind kind);

// Whether the signal, the last time it came, was sent by the terminal for a key typed at it, not
// by a process.
bool sent_by_terminal(int signal);

// Stops the program as the signal's default action does, until it is continued, and records
// what came meanwhile. False where the starter ignores or blocks the signal: then nothing stops.
bool stop_by_default(int signal);

// Ends the program by the signal, whatever else came: no stop can come before it.
[[noreturn]] void end_by(int signal);

// Moves the descriptor to 3 or above, where it takes no standard stream's free place: the same
// descriptor where it is there already, -1 where it cannot be moved.
int placed_high(int descriptor);

// A descriptor that the program reads or writes through a copy of its own, at 3 or above, which a
// signal may point at an empty pipe for a moment.
struct Channel {
    int descriptor;
    int call_descriptor;
};

// A channel for the descriptor; its call descriptor is -1 where the descriptor is not open, or
// where no copy of it can be made. While no signal is held, the descriptor is its own call
// descriptor.
Channel open_channel(int descriptor);
void close_channel(Channel& channel);

// Reads or writes once through the channel, with the held signals let through, so that the call
// cannot block past one: the caller acts first on what came before. A signal that comes between
// letting the signals through and the start of the call points the call descriptor at an empty
// pipe, which neither blocks nor takes the data: -1 with errno EINTR then, as when a signal
// interrupts the call itself.
ssize_t read_through(const Channel& channel, char* buffer, std::size_t size);
ssize_t write_through(const Channel& channel, const char* data, std::size_t size);

// What a wait waits for.
enum class Ready { to_read, to_write };

// Waits until the standard descriptor is ready, with the held signals let through; not at all
// where a signal came that has not been taken. Whether it is ready. A standard descriptor is below
// FD_SETSIZE on every system, and on a terminal it stands for the program's own description of the
// same terminal too.
bool wait(int standard, Ready ready);

// Waits so many milliseconds with the held signals let through, or less where one comes.
void pause_for(int milliseconds);

// Whether the standard descriptor is ready within so many milliseconds, 0 for at once, with the
// signals as they are; a handler may ask.
bool ready_within(int standard, Ready ready, int milliseconds);

}  // namespace signals
