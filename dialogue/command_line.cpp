#include "dialogue/command_line.h"

#include <cstring>

#include "dialogue/settings.h"

namespace {

bool is(const char* argument, const char* option)
{
    return option != nullptr && std::strcmp(argument, option) == 0;
}

}  // namespace

namespace command_line {

Action parse(int argc, const char* const argv[])
{
    if (argc <= 1) {
        return Action::dialogue;
    }
    const char* const first = argv[1];
    if (is(first, "--help") || is(first, "-h") || is(first, COMPLEXCALC_HELP_SWITCH)) {
        return Action::help;
    }
    if (is(first, "--version")) {
        return Action::version;
    }
    return Action::dialogue;
}

const char usage[] =
    "Usage: complexcalc [--help | --version]\n"
    "\n"
    "A calculator for complex numbers in a text console. It asks for two complex\n"
    "numbers, a+bj and a1+b1j, each as two whole numbers, the real part first; then\n"
    "for 1 (sum), 2 (difference) or 3 (product). It writes the result as re+imi and\n"
    "asks whether to go on: 0 stops, any other number starts again. After the 0 it\n"
    "waits for one more line. The prompts are Persian written in Latin letters.\n"
    "\n"
    "Options, taken only as the first argument; any other argument is ignored:\n"
    "  -h, --help     show this help and exit (on Windows also /?)\n"
    "      --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  NO_COLOR       set and not empty: the console keeps its own colours\n"
    "  TERM           unset, empty or dumb: no escape sequences (not on Windows)\n"
    "\n"
    "Exit status:\n"
    "  0  the dialogue ended, or its input did\n"
    "  1  an answer from a file or pipe was not a whole number from -2147483648\n"
    "     to 2147483647 (typed at a terminal, it is asked for again), or the\n"
    "     input could not be read or the output written\n"
    "\n"
    "A signal that ends the calculator shows in its status as that signal.\n";

}  // namespace command_line
