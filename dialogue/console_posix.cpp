#include "console.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <sys/ioctl.h>
#include <unistd.h>

#include "environment.h"

// Terminals take ANSI escape sequences. Nothing is written when standard output is not a terminal,
// so that piped output holds the dialogue alone, nor when TERM names no terminal that takes them.
// Colours are set only where NO_COLOR leaves them to the program, and every way the program ends
// or stops hands the terminal back in its own colours.
namespace {

constexpr char black_on_aqua[] = "\033[30;46m";
constexpr char home[] = "\033[H";
constexpr char erase_below[] = "\033[J";
constexpr char erase_all[] = "\033[2J\033[3J";
constexpr char default_colours[] = "\033[0m\033[J";

// The signals that end the program by default and that a terminal or another process sends.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

bool escapes = false;
bool coloured = false;
std::atomic<const char*> pending_prompt{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "a signal handler reads it");

bool takes_escapes()
{
    const char* const term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) == 1 && term != nullptr && *term != '\0' &&
           std::strcmp(term, "dumb") != 0;
}

int rows()
{
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0) {
        return window.ws_row;
    }
    return 24;
}

// What a signal handler writes goes straight to the terminal; a failed write has no remedy there.
void write_out(const char* text)
{
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

sigset_t handled_signals()
{
    sigset_t handled{};
    sigemptyset(&handled);
    for (const int signal : ending_signals) {
        sigaddset(&handled, signal);
    }
    sigaddset(&handled, SIGTSTP);
    return handled;
}

// While one handler writes, the others wait, so that what they write does not interleave.
void set_action(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    // A read that the signal interrupts goes on afterwards, rather than look like end of input.
    action.sa_flags = SA_RESTART;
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

// Ends the program by the same signal, so that whoever waits for it still learns why it ended.
void on_ending_signal(int signal)
{
    write_out(default_colours);
    take_default_action(signal);
}

// Stops with the terminal in its own colours and takes it again when continued, with the prompt
// that is waiting for its answer written once more.
void on_stop(int signal)
{
    const int saved_errno = errno;
    write_out(default_colours);
    take_default_action(signal);
    set_action(signal, on_stop);
    write_out(black_on_aqua);
    write_out(erase_below);
    if (const char* const prompt = pending_prompt.load()) {
        write_out(prompt);
    }
    errno = saved_errno;
}

// A signal that whoever started the program ignores stays ignored.
void set_unless_ignored(int signal, void (*handler)(int))
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
        set_action(signal, handler);
    }
}

void set_all_unless_ignored(void (*on_ending)(int), void (*on_stopping)(int))
{
    for (const int signal : ending_signals) {
        set_unless_ignored(signal, on_ending);
    }
    set_unless_ignored(SIGTSTP, on_stopping);
}

}  // namespace

namespace console {

void start()
{
    escapes = takes_escapes();
    if (!escapes || set_and_not_empty("NO_COLOR")) {
        return;
    }
    coloured = true;
    set_all_unless_ignored(on_ending_signal, on_stop);
    // A terminal cannot recolour what it already shows. Scrolling it all out of the window, into
    // the scrollback, keeps it and leaves a window of new lines in the colours just set.
    const int n = rows();
    std::cout << black_on_aqua << "\033[" << n << ";1H"
              << std::string(static_cast<std::size_t>(n), '\n') << home << erase_below
              << std::flush;
}

void clear()
{
    if (escapes) {
        std::cout << home << erase_all;
    }
}

void waiting_at(const char* prompt) { pending_prompt.store(prompt); }

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

bool input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

std::ptrdiff_t read(char* buffer, std::size_t size) { return ::read(STDIN_FILENO, buffer, size); }

bool write(const char* data, std::size_t size)
{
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
    std::cout.flush();
    // A signal that comes while the colours are given back is held until the handlers are gone.
    const sigset_t handled = handled_signals();
    sigset_t before{};
    sigprocmask(SIG_BLOCK, &handled, &before);
    write_out(default_colours);
    set_all_unless_ignored(SIG_DFL, SIG_DFL);
    coloured = false;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace console
