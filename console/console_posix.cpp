#include "console/console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "console/environment.h"

// Terminals take ANSI escape sequences. Nothing is written when standard output is not a terminal,
// so that piped output holds the dialogue alone, nor when TERM names no terminal that takes them.
// Colours are set only where NO_COLOR leaves them to the program, and every way the program ends
// or stops hands the terminal back in its own colours.
//
// On a terminal, the signals that end or stop the program stay blocked but while it waits: for
// input, or for the terminal to take output. A handler only records its signal; back from the
// wait, the main flow acts on it, between two writes and never inside an escape sequence. Only a
// fault cannot wait, and its handler writes the reset at once, if the terminal takes it.
//
// The terminal is touched only while the program is in its foreground: in the background it stops,
// as a job that touches its terminal does, and it takes the colours again when it comes back.
namespace {

constexpr char black_on_aqua[] = "\033[30;46m";
constexpr char home_and_erase_below[] = "\033[H\033[J";
constexpr char black_on_aqua_below[] = "\033[30;46m\033[J";
constexpr char default_colours[] = "\033[0m\033[J";

// How long the terminal may take to accept the reset when the program stops or ends by a signal.
constexpr std::chrono::milliseconds signal_patience{100};

// The signals that end the program by default, but for SIGKILL, the faults and the real-time ones.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE,   SIGALRM,
                                  SIGTERM, SIGUSR1,   SIGUSR2, SIGSTKFLT, SIGXCPU,
                                  SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,     SIGPWR};
// The signals of a fault, which cannot wait: the faulting instruction would run again.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};
// The signals that stop it: from the keyboard, or for touching the terminal from the background.
constexpr int stopping_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Whether standard output is a terminal whose job control the program respects.
bool on_terminal = false;
bool input_on_terminal = false;
bool escapes = false;
bool coloured = false;
// Where terminal output goes: the program's own open description of the terminal, on which no
// write waits, or, where none can be opened, standard output itself.
int terminal = STDOUT_FILENO;
bool own_description = false;

// The signals held back but in waits, and the mask of those waits: what the starter blocked.
sigset_t held;
sigset_t in_waits;
// The signals that have a handler of the program's own, to be given their default action back.
bool handled[NSIG];
volatile std::sig_atomic_t received[NSIG];
volatile std::sig_atomic_t anything_received = 0;
// Whether the terminal shows the program's colours; a fault's handler reads it.
volatile std::sig_atomic_t colours_shown = 0;

// The rest of an escape sequence that the terminal has not taken yet: it goes before all else.
const char* sequence = "";
std::size_t sequence_left = 0;
// What a stop, or a larger window, owes the terminal once the program is in its foreground again.
bool paint_owed = false;
bool prompt_owed = false;
const char* awaited_prompt = nullptr;
const char* prompt_rest = "";
std::size_t prompt_left = 0;
// Whether anything has been written: a stop before that owes the terminal nothing.
bool started = false;

bool takes_escapes()
{
    const char* const term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// Opens the terminal of standard output once more, for writes that never wait.
void open_own_description()
{
    const char* const name = ttyname(STDOUT_FILENO);
    for (const char* path : {name, "/proc/self/fd/1"}) {
        if (path != nullptr) {
            terminal = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (terminal >= 0 && isatty(terminal) == 1) {
                own_description = true;
                return;
            }
            if (terminal >= 0) {
                close(terminal);
            }
        }
    }
    terminal = STDOUT_FILENO;
}

// Where the terminal is not the controlling one, there is no job control to respect.
bool in_foreground(int descriptor)
{
    const pid_t foreground = tcgetpgrp(descriptor);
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

using Clock = std::chrono::steady_clock;

// The time left until the deadline, as a wait takes it: nothing once it has passed.
timespec left_until(Clock::time_point deadline)
{
    const auto left = std::max(deadline - Clock::now(), Clock::duration::zero());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timespec wait{};
    wait.tv_sec = seconds.count();
    wait.tv_nsec = (left - seconds).count();
    return wait;
}

// Waits until the descriptor is ready for events, or until the timeout (none: no limit), with the
// held signals let through unless the wait is one that must not act on them. Whether it is ready.
bool ready(int descriptor, short events, const timespec* timeout, bool signals_through)
{
    pollfd wanted{descriptor, events, 0};
    return ppoll(&wanted, 1, timeout, signals_through && on_terminal ? &in_waits : nullptr) > 0;
}

void record(int signal)
{
    received[signal] = 1;
    anything_received = 1;
}

// A handler that resets the action to the default takes it once only.
void set_action(int signal, void (*handler)(int), bool once = false)
{
    struct sigaction action {};
    action.sa_handler = handler;
    if (once) {
        action.sa_flags = static_cast<int>(SA_RESETHAND);
    }
    sigfillset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// A signal that whoever started the program ignores stays ignored. SIGCONT continues the program
// whatever its action, and the program must learn of it.
void hold(int signal)
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 ||
        (current.sa_handler == SIG_IGN && signal != SIGCONT)) {
        return;
    }
    set_action(signal, record);
    handled[signal] = true;
    sigaddset(&held, signal);
}

// Writes the reset once, without waiting: into a terminal that holds output unshown, once that is
// discarded. Then the fault takes its default action.
void on_fault(int signal)
{
    if (colours_shown != 0 && in_foreground(STDOUT_FILENO)) {
        pollfd takes{terminal, POLLOUT, 0};
        if (poll(&takes, 1, 0) != 1) {
            tcflush(terminal, TCOFLUSH);
        }
        const ssize_t written = ::write(terminal, default_colours, sizeof default_colours - 1);
        static_cast<void>(written);
    }
    raise(signal);
}

// A fault that something in the process handles already, as a sanitizer does, is left to it.
void watch_fault(int signal)
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
        current.sa_handler == SIG_DFL) {
        set_action(signal, on_fault, true);
        handled[signal] = true;
    }
}

void hold_signals()
{
    sigemptyset(&held);
    for (const int signal : ending_signals) {
        hold(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        hold(signal);
    }
    for (const int signal : stopping_signals) {
        hold(signal);
    }
    hold(SIGCONT);
    if (coloured) {
        hold(SIGWINCH);
        for (const int signal : fault_signals) {
            watch_fault(signal);
        }
    }
    sigprocmask(SIG_BLOCK, &held, &in_waits);
}

// Gives every signal its default action back and lets through what the starter let through;
// one that came but was not acted on yet takes its default action then.
void release_signals()
{
    for (int signal = 1; signal < NSIG; ++signal) {
        if (handled[signal]) {
            set_action(signal, SIG_DFL);
            handled[signal] = false;
        }
    }
    sigprocmask(SIG_SETMASK, &in_waits, nullptr);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (received[signal] != 0 && signal != SIGCONT && signal != SIGWINCH) {
            received[signal] = 0;
            raise(signal);
        }
    }
}

// Where the program cannot stop to wait for the foreground, it writes the dialogue alone from then
// on, as on a terminal that takes no escape sequences, with every signal left to its default.
void go_plain()
{
    release_signals();
    on_terminal = false;
    escapes = false;
    coloured = false;
    colours_shown = 0;
    sequence_left = 0;
    prompt_left = 0;
    paint_owed = false;
    prompt_owed = false;
    if (own_description) {
        close(terminal);
        own_description = false;
    }
    terminal = STDOUT_FILENO;
}

// Lets the pending signals through: each takes its action, a handler of the program's records it.
void let_through()
{
    sigset_t holding{};
    sigprocmask(SIG_SETMASK, &in_waits, &holding);
    sigprocmask(SIG_SETMASK, &holding, nullptr);
}

// Stops the program as the signal's default action does. True once it is continued; false where
// the stop is discarded (the process group is orphaned) or its starter ignores or blocks it.
bool stop_by(int signal)
{
    if (!handled[signal]) {
        return false;
    }
    received[SIGCONT] = 0;
    set_action(signal, SIG_DFL);
    raise(signal);
    let_through();
    set_action(signal, record);
    return received[SIGCONT] != 0;
}

// Stops as a job that touches its terminal from the background does, until it is in the
// foreground, where the terminal is owed the colours and the prompt again. False where it cannot
// be stopped that way.
bool reach_foreground(int descriptor, int signal)
{
    while (!in_foreground(descriptor)) {
        if (!stop_by(signal)) {
            return false;
        }
        paint_owed = prompt_owed = started;
    }
    return true;
}

// Writes as much as the terminal takes by the deadline, with the signals held back meanwhile,
// taking what is written off the front. True once all is written.
bool write_by(const char*& text, std::size_t& left, Clock::time_point deadline)
{
    while (left > 0) {
        const timespec wait = left_until(deadline);
        if (!ready(terminal, POLLOUT, &wait, false)) {
            return false;
        }
        const ssize_t written = ::write(terminal, text, left);
        if (written > 0) {
            text += written;
            left -= static_cast<std::size_t>(written);
        } else if (written == 0 || (errno != EAGAIN && errno != EINTR)) {
            return false;
        }
    }
    return true;
}

void begin_sequence(const char* text, bool colours_after)
{
    sequence = text;
    sequence_left = std::strlen(text);
    colours_shown = colours_after ? 1 : 0;
}

// Finishes the escape sequence under way and gives the colours back, as far as the terminal takes
// them within the patience. When the program ends, a terminal whose reader has stalled discards
// what it holds unshown, as it does itself for Ctrl-C, so that the reset can still go in.
void hand_back(bool ending)
{
    if (!in_foreground(STDOUT_FILENO)) {
        return;
    }
    const Clock::time_point deadline = Clock::now() + signal_patience;
    if (write_by(sequence, sequence_left, deadline)) {
        if (colours_shown == 0) {
            return;
        }
        begin_sequence(default_colours, true);
        if (write_by(sequence, sequence_left, deadline)) {
            colours_shown = 0;
            return;
        }
    }
    if (ending && coloured) {
        tcflush(terminal, TCOFLUSH);
        begin_sequence(default_colours, false);
        write_by(sequence, sequence_left, Clock::now());
    }
}

[[noreturn]] void end_by(int signal)
{
    hand_back(true);
    release_signals();
    raise(signal);
    _exit(128 + signal);
}

// A stop from the keyboard or another process: the colours are given back first, and owed again.
void stop_for(int signal)
{
    hand_back(false);
    stop_by(signal);
    paint_owed = prompt_owed = true;
}

bool is_stopping(int signal)
{
    return std::any_of(std::begin(stopping_signals), std::end(stopping_signals),
                       [signal](int stopping) { return stopping == signal; });
}

// Acts on the signals that came in a wait: the first that ends the program ends it; then each
// stop, and a new window size.
void act_on_signals()
{
    while (anything_received != 0) {
        anything_received = 0;
        for (int signal = 1; signal < NSIG; ++signal) {
            if (received[signal] != 0 && signal != SIGCONT && signal != SIGWINCH &&
                !is_stopping(signal)) {
                end_by(signal);
            }
        }
        for (const int signal : stopping_signals) {
            if (received[signal] != 0) {
                received[signal] = 0;
                stop_for(signal);
            }
        }
        if (received[SIGWINCH] != 0) {
            received[SIGWINCH] = 0;
            paint_owed = paint_owed || colours_shown != 0;
        }
        received[SIGCONT] = 0;
    }
}

// Waits as ready() does, with the signals let through, and acts on those that came. A wait that
// ends ready keeps a signal that is pending held back, and would keep it for as long as input is
// always ready: what is pending is let through after it.
bool wait_for(int descriptor, short events)
{
    const bool is_ready = ready(descriptor, events, nullptr, true);
    if (on_terminal) {
        let_through();
    }
    act_on_signals();
    return is_ready;
}

// Standard output itself may hold a write up: the signals come through meanwhile, and cut it short.
ssize_t write_some(const char* text, std::size_t size)
{
    if (own_description || !on_terminal) {
        return ::write(terminal, text, size);
    }
    sigset_t holding{};
    sigprocmask(SIG_SETMASK, &in_waits, &holding);
    ssize_t written = -1;
    errno = EINTR;
    if (anything_received == 0) {
        written = ::write(terminal, text, size);
    }
    const int error = errno;
    sigprocmask(SIG_SETMASK, &holding, nullptr);
    errno = error;
    return written;
}

// The next piece to write: the rest of an escape sequence, what a stop owes, then the text.
bool next_piece(const char*& text, std::size_t& size, const char**& piece, std::size_t*& left)
{
    for (;;) {
        if (sequence_left > 0) {
            piece = &sequence;
            left = &sequence_left;
        } else if (paint_owed) {
            paint_owed = false;
            if (coloured) {
                begin_sequence(black_on_aqua_below, true);
            }
            continue;
        } else if (prompt_owed) {
            prompt_owed = false;
            // A prompt on its way when the program stopped goes out again whole, not its rest.
            const std::size_t length = awaited_prompt == nullptr ? 0 : std::strlen(awaited_prompt);
            if (awaited_prompt != nullptr && size <= length &&
                (size == 0 || std::memcmp(text, awaited_prompt + length - size, size) == 0)) {
                prompt_rest = awaited_prompt;
                prompt_left = length;
                size = 0;
            }
            continue;
        } else if (prompt_left > 0) {
            piece = &prompt_rest;
            left = &prompt_left;
        } else if (size > 0) {
            piece = &text;
            left = &size;
        } else {
            return false;
        }
        return true;
    }
}

// Writes the text after what is owed to the terminal, from the foreground only, waiting for the
// terminal with the signals let through. False with errno set where a write fails.
bool put(const char* text, std::size_t size)
{
    for (;;) {
        if (on_terminal && !reach_foreground(STDOUT_FILENO, SIGTTOU)) {
            go_plain();
        }
        const char** piece = nullptr;
        std::size_t* left = nullptr;
        if (!next_piece(text, size, piece, left)) {
            return true;
        }
        const ssize_t written = write_some(*piece, *left);
        if (written > 0) {
            *piece += written;
            *left -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            wait_for(terminal, POLLOUT);
        } else if (written < 0 && errno == EINTR) {
            act_on_signals();
        } else if (!(written < 0 && errno == EIO && on_terminal && !in_foreground(STDOUT_FILENO))) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
    }
}

// Writes an escape sequence of the program's own after all the text before it; the terminal
// shows the program's colours after it or not.
void write_sequence(const char* text, bool colours_after)
{
    std::cout.flush();
    if (!escapes || !std::cout || !put(nullptr, 0)) {
        return;
    }
    begin_sequence(text, colours_after);
    put(nullptr, 0);
}

}  // namespace

namespace console {

void start()
{
    if (isatty(STDOUT_FILENO) != 1) {
        return;
    }
    on_terminal = true;
    input_on_terminal = isatty(STDIN_FILENO) == 1;
    open_own_description();
    escapes = takes_escapes();
    coloured = escapes && !set_and_not_empty("NO_COLOR");
    hold_signals();
    // Started in the background, it waits for the foreground before it writes anything.
    if (!reach_foreground(STDOUT_FILENO, SIGTTOU)) {
        go_plain();
        return;
    }
    started = true;
    if (coloured) {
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

void waiting_at(const char* prompt) { awaited_prompt = prompt; }

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

bool input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

bool input_may_wait()
{
    struct stat input {};
    return fstat(STDIN_FILENO, &input) != 0 || !S_ISREG(input.st_mode);
}

std::ptrdiff_t read(char* buffer, std::size_t size)
{
    for (;;) {
        if (on_terminal) {
            if (input_on_terminal && !reach_foreground(STDIN_FILENO, SIGTTIN)) {
                go_plain();
                continue;
            }
            // What a stop owes the terminal, the prompt among it, goes out before the wait.
            static_cast<void>(put(nullptr, 0));
            if (!wait_for(STDIN_FILENO, POLLIN)) {
                continue;
            }
        }
        const ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got >= 0) {
            return got;
        }
        // An input that its starter left non-blocking is waited for; a terminal read from the
        // background fails, and the program stops until it is in the foreground.
        if (errno == EAGAIN && !on_terminal) {
            wait_for(STDIN_FILENO, POLLIN);
        } else if (errno != EINTR && errno != EAGAIN &&
                   !(errno == EIO && on_terminal && input_on_terminal &&
                     !in_foreground(STDIN_FILENO))) {
            return -1;
        }
    }
}

bool write(const char* data, std::size_t size) { return put(data, size); }

void finish()
{
    if (!on_terminal) {
        return;
    }
    paint_owed = false;
    prompt_owed = false;
    if (colours_shown != 0) {
        write_sequence(default_colours, false);
    } else {
        put(nullptr, 0);
    }
    release_signals();
    on_terminal = false;
}

}  // namespace console
