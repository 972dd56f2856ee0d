#include "console.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

#include <unistd.h>

// Terminals take ANSI escape sequences. Nothing is written when standard output is not a terminal,
// so that piped output holds the dialogue alone.
namespace {

constexpr char black_on_cyan[] = "\033[30;46m\033[J";
constexpr char home_and_erase_all[] = "\033[H\033[2J\033[3J";
constexpr char default_colours[] = "\033[0m\033[J";

bool on_terminal() { return isatty(STDOUT_FILENO) == 1; }

void write_default_colours()
{
    // write() is all that a signal handler may call here; a short or failed write has no remedy.
    const ssize_t written = write(STDOUT_FILENO, default_colours, sizeof default_colours - 1);
    static_cast<void>(written);
}

void restore_at_exit()
{
    std::cout.flush();
    write_default_colours();
}

// Hands the signal back to its default action and raises it again, so that the exit status still
// tells that the program was interrupted.
void restore_on_signal(int signal)
{
    write_default_colours();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

namespace console {

// The shell gets its own colours back however the program ends.
void colour()
{
    if (!on_terminal()) {
        return;
    }
    std::cout << black_on_cyan;
    std::atexit(restore_at_exit);
    std::signal(SIGINT, restore_on_signal);
    std::signal(SIGTERM, restore_on_signal);
}

void clear()
{
    if (on_terminal()) {
        std::cout << home_and_erase_all;
    }
}

}  // namespace console
