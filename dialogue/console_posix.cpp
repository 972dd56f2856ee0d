#include "console.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include "environment.h"

// Terminals take ANSI escape sequences. Nothing is written when standard output is not a terminal,
// so that piped output holds the dialogue alone, nor when TERM names no terminal that takes them.
// Colours are set only where NO_COLOR leaves them to the program, and every way the program ends
// or stops hands the terminal back in its own colours.
//
// The terminal is touched only while the program is in its foreground: in the background it stops,
// as a job that writes to its terminal does, and it takes the colours again when it comes back.
//
// A signal handler never waits on the terminal: what it writes goes only as far as the terminal
// takes it at once. It never writes inside an escape sequence of the program's own either: while
// one is being written, the handler leaves the signal to the main flow, which acts on it as soon
// as the sequence is out, or has had its chance to go out. The dialogue's own text is written to
// standard output as to any file, and a signal interrupts that write at any byte.
namespace {

constexpr char black_on_aqua[] = "\033[30;46m";
constexpr char home_and_erase_below[] = "\033[H\033[J";
constexpr char black_on_aqua_below[] = "\033[30;46m\033[J";
constexpr char default_colours[] = "\033[0m\033[J";

// How long a write that the terminal does not take may hold up a signal, in milliseconds.
constexpr int signal_write_patience = 100;

// The signals that end the program by default and that a terminal or another process sends.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
// The signals that stop it: from the keyboard, or for touching the terminal from the background.
constexpr int stopping_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

bool escapes = false;
bool coloured = false;
// The program's own open description of the terminal, on which no write waits: the waiting is
// left to pselect(), which lets the signals through that the program holds back meanwhile.
int terminal = -1;
std::atomic<const char*> pending_prompt{nullptr};
// Whether the terminal shows the program's colours, which are then to be given back.
std::atomic<bool> colours_shown{false};
// Whether the main flow is writing an escape sequence, and the signal it is then left.
std::atomic<bool> sequence_in_flight{false};
std::atomic<int> deferred_signal{0};
// How often the program has been continued after a stop.
std::atomic<unsigned> continues{0};
static_assert(std::atomic<const char*>::is_always_lock_free, "a signal handler reads it");
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler reads it");
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads it");
static_assert(std::atomic<unsigned>::is_always_lock_free, "a signal handler reads it");

bool takes_escapes()
{
    const char* const term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) == 1 && term != nullptr && *term != '\0' &&
           std::strcmp(term, "dumb") != 0;
}

// Opens the terminal of standard output once more, for writes that never wait.
bool open_terminal()
{
    const char* const name = ttyname(STDOUT_FILENO);
    terminal = name == nullptr ? -1 : open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return terminal >= 0;
}

// Where the terminal is not the controlling one, there is no job control to respect.
bool in_foreground()
{
    const pid_t foreground = tcgetpgrp(STDOUT_FILENO);
    return foreground < 0 || foreground == getpgrp();
}

std::size_t rows()
{
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0) {
        return window.ws_row;
    }
    return 24;
}

std::size_t length_of(const char* text)
{
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

// The end of a wait of so many milliseconds from now.
timespec after(int milliseconds)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr long nanoseconds_a_second = 1000000000L;
    const long nanoseconds = now.tv_nsec + milliseconds * 1000000L;
    return {now.tv_sec + nanoseconds / nanoseconds_a_second, nanoseconds % nanoseconds_a_second};
}

// What is left until the deadline, or nothing once it has passed.
timespec left_until(const timespec& deadline)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr long nanoseconds_a_second = 1000000000L;
    const long left =
        (deadline.tv_sec - now.tv_sec) * nanoseconds_a_second + (deadline.tv_nsec - now.tv_nsec);
    return left > 0 ? timespec{left / nanoseconds_a_second, left % nanoseconds_a_second}
                    : timespec{0, 0};
}

// Waits until the terminal takes more, or until the patience is out (none: no limit), with the
// signals that mask does not block let through meanwhile (none: as they are now). False when the
// wait ended otherwise: a signal came, or the patience ran out.
bool writable(const timespec* patience, const sigset_t* mask)
{
    fd_set terminals;
    FD_ZERO(&terminals);
    FD_SET(terminal, &terminals);
    return pselect(terminal + 1, nullptr, &terminals, nullptr, patience, mask) > 0;
}

// Writes text to the terminal, taking what is written off its front. With a deadline, only as
// much as the terminal takes by then. Without one, as much as it takes, waiting for it with the
// signals that mask does not block let through, until a handler leaves a signal to the main flow.
// False where not all was written.
bool write_terminal(const char*& text, std::size_t& length, const timespec* deadline,
                    const sigset_t* mask)
{
    while (length > 0) {
        const ssize_t written = write(terminal, text, length);
        if (written > 0) {
            text += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written == 0 || errno != EAGAIN) {
            return false;
        }
        if (deadline != nullptr) {
            const timespec left = left_until(*deadline);
            if ((left.tv_sec == 0 && left.tv_nsec == 0) || !writable(&left, nullptr)) {
                return false;
            }
        } else if (deferred_signal.load() != 0) {
            return false;
        } else {
            writable(nullptr, mask);
        }
    }
    return true;
}

void write_from_handler(const char* text)
{
    std::size_t length = length_of(text);
    const timespec deadline = after(signal_write_patience);
    write_terminal(text, length, &deadline, nullptr);
}

void give_colours_back()
{
    if (colours_shown.load() && in_foreground()) {
        write_from_handler(default_colours);
        colours_shown.store(false);
    }
}

// The colours again, and the prompt whose answer is awaited, after the program was stopped.
void take_colours_again()
{
    if (!in_foreground()) {
        return;
    }
    write_from_handler(black_on_aqua_below);
    colours_shown.store(true);
    if (const char* const prompt = pending_prompt.load()) {
        write_from_handler(prompt);
    }
}

void on_signal(int signal);

sigset_t handled_signals()
{
    sigset_t handled{};
    sigemptyset(&handled);
    for (const int signal : ending_signals) {
        sigaddset(&handled, signal);
    }
    for (const int signal : stopping_signals) {
        sigaddset(&handled, signal);
    }
    return handled;
}

// While one handler writes, the others wait, so that what they write does not interleave. No
// read or write is restarted after a handler: the main flow sees it interrupted, and acts on a
// signal left to it.
void set_action(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = handled_signals();
    sigaction(signal, &action, nullptr);
}

// Takes the signal's default action now: a signal raised in its own handler would otherwise wait
// until the handler returns.
void take_default_action(int signal)
{
    set_action(signal, SIG_DFL);
    sigset_t just_this{};
    sigemptyset(&just_this);
    sigaddset(&just_this, signal);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal);
}

bool is_stopping(int signal)
{
    return std::any_of(std::begin(stopping_signals), std::end(stopping_signals),
                       [signal](int stopping) { return stopping == signal; });
}

// Ends the program by the same signal, so that whoever waits for it still learns why it ended; or
// stops it, and takes the terminal again when it is continued.
void act_on(int signal)
{
    const int saved_errno = errno;
    give_colours_back();
    take_default_action(signal);
    if (is_stopping(signal)) {
        set_action(signal, on_signal);
        take_colours_again();
    }
    errno = saved_errno;
}

void on_signal(int signal)
{
    if (sequence_in_flight.load()) {
        deferred_signal.store(signal);
        return;
    }
    act_on(signal);
}

void on_continue(int /*signal*/) { continues.fetch_add(1); }

// A signal that whoever started the program ignores stays ignored.
void set_unless_ignored(int signal, void (*handler)(int))
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
        set_action(signal, handler);
    }
}

void set_all_unless_ignored(void (*handler)(int))
{
    for (const int signal : ending_signals) {
        set_unless_ignored(signal, handler);
    }
    for (const int signal : stopping_signals) {
        set_unless_ignored(signal, handler);
    }
}

// Stops as a job that touches its terminal from the background does, until it is in the
// foreground. False where it cannot be stopped that way: SIGTTOU is ignored, or its process group
// is orphaned, where the stop is discarded and nothing continues it.
bool stop_until_foreground()
{
    while (!in_foreground()) {
        const unsigned before = continues.load();
        raise(SIGTTOU);
        if (continues.load() == before) {
            return false;
        }
    }
    return true;
}

// Before the program touches the terminal: where it cannot wait for the foreground, it writes
// the dialogue alone from then on, as on a terminal that takes no escape sequences.
void wait_for_foreground()
{
    if (escapes && !stop_until_foreground()) {
        escapes = false;
    }
}

// Writes an escape sequence of the program's own, after all the text before it, so that no
// handler writes inside it; the terminal shows the program's colours after it or not. The handled
// signals come only while the write waits for the terminal; one that comes then waits only as
// long as the terminal takes the rest of the sequence promptly.
void write_sequence(const char* sequence, bool colours_after)
{
    std::cout.flush();
    wait_for_foreground();
    if (!escapes || !std::cout) {
        return;
    }
    const sigset_t handled = handled_signals();
    sigset_t before{};
    sigprocmask(SIG_BLOCK, &handled, &before);
    sequence_in_flight.store(true);
    colours_shown.store(colours_after);
    std::size_t length = length_of(sequence);
    if (!write_terminal(sequence, length, nullptr, &before) && deferred_signal.load() != 0) {
        const timespec deadline = after(signal_write_patience);
        write_terminal(sequence, length, &deadline, nullptr);
    }
    sequence_in_flight.store(false);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (const int signal = deferred_signal.exchange(0)) {
        act_on(signal);
    }
}

}  // namespace

namespace console {

void start()
{
    escapes = takes_escapes() && open_terminal();
    if (!escapes) {
        return;
    }
    set_unless_ignored(SIGCONT, on_continue);
    // Started in the background, it waits for the foreground before it writes anything.
    wait_for_foreground();
    if (!escapes) {
        return;
    }
    if (!set_and_not_empty("NO_COLOR")) {
        coloured = true;
        set_all_unless_ignored(on_signal);
        clear();
    }
}

// A terminal cannot recolour what it already shows. One line end a row scrolls every row it shows
// into the scrollback, where it is kept, and leaves a window of new lines in the colours just set;
// no blank line is added to the scrollback where the cursor is not at the bottom.
void clear()
{
    if (!escapes) {
        return;
    }
    if (coloured) {
        write_sequence(black_on_aqua, true);
    }
    std::cout << std::string(rows(), '\n');
    write_sequence(home_and_erase_below, coloured);
}

void waiting_at(const char* prompt) { pending_prompt.store(prompt); }

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

bool input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

std::ptrdiff_t read(char* buffer, std::size_t size) { return ::read(STDIN_FILENO, buffer, size); }

bool write(const char* data, std::size_t size)
{
    wait_for_foreground();
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void finish()
{
    if (!coloured) {
        return;
    }
    if (colours_shown.load()) {
        write_sequence(default_colours, false);
    }
    set_all_unless_ignored(SIG_DFL);
    coloured = false;
}

}  // namespace console
