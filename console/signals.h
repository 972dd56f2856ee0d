#pragma once

#include <cstddef>

#include <sys/types.h>

// The signals that the terminal layer holds back but in its waits and its calls that may block,
// what each asks of it, and those calls. A handler only records its signal; the main flow acts on
// it once the call or the wait is back.
namespace signals {

enum class Kind {
    // Its default action ends the program.
    ends,
    // Its default action stops the program, which hands the terminal back first.
    stops,
    // SIGCONT: the program runs again, after a stop that it may not have seen.
    continues,
    // SIGWINCH: the window has another size.
    resizes,
};

// Holds back every signal that ends or stops the program, SIGCONT, and SIGWINCH where resizes
// matter; a signal that the program's starter ignores stays ignored. A fault cannot wait: where
// faults are watched, on_fault takes it at once, once, and raises it again.
void hold(bool resizes, void (*on_fault)(int));

// Gives every signal its default action back and lets through what the starter let through. A
// signal that came but was not acted on takes its default action then, an ending one first.
void release();

// Whether a signal has come that the main flow has not taken yet.
bool came();

// The signal of the kind that came first and has not been taken, taken now; 0 where none came.
int take(Kind kind);

// Stops the program as the signal's default action does, until it is continued, and records
// what came meanwhile. False where the starter ignores or blocks the signal: then nothing stops.
bool stop(int signal);

// Ends the program by the signal, whatever else came: no stop can come before it.
[[noreturn]] void end_by(int signal);

// Moves the descriptor to 3 or above, where it takes no standard stream's free place: the same
// descriptor where it is there already, -1 where it cannot be moved.
int placed_high(int descriptor);

// A descriptor that the program reads or writes through a slot of its own, at 3 or above, which a
// signal may point elsewhere for a moment.
struct Channel {
    int keeper;
    int slot;
};

// A channel for the descriptor; its slot is -1 where the descriptor is not open. While no signal
// is held, the descriptor is its own slot.
Channel channel(int descriptor);
void close(Channel& channel);

// Reads or writes once through the channel, with the held signals let through, so that the call
// cannot block past one: the caller acts first on what came before. A signal that comes between
// letting the signals through and the start of the call points the slot at an empty pipe, which
// neither blocks nor takes the data: -1 with errno EINTR then, as when a signal interrupts the
// call itself.
ssize_t read(const Channel& channel, char* buffer, std::size_t size);
ssize_t write(const Channel& channel, const char* data, std::size_t size);

// What a wait waits for.
enum class Ready { to_read, to_write };

// Waits until the standard descriptor is ready, with the held signals let through; not at all
// where a signal came that has not been taken. Whether it is ready. A standard descriptor is below
// FD_SETSIZE on every system, and on a terminal it stands for the program's own description of the
// same terminal too.
bool wait(int standard, Ready ready);

// Whether the standard descriptor is ready within so many milliseconds, 0 for at once, with the
// signals as they are; a handler may ask.
bool ready_within(int standard, Ready ready, int milliseconds);

}  // namespace signals
