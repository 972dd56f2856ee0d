#include "command_line.h"

#include <cstring>

#include "console.h"

namespace {

bool is(const char* argument, const char* option)
{
    return option != nullptr && std::strcmp(argument, option) == 0;
}

}  // namespace

namespace command_line {

Request parse(int argc, const char* const argv[])
{
    if (argc <= 1) {
        return {Request::Action::dialogue, nullptr};
    }
    if (argc > 2) {
        return {Request::Action::refuse, argv[2]};
    }
    const char* const argument = argv[1];
    if (is(argument, "--help") || is(argument, "-h") || is(argument, console::help_switch)) {
        return {Request::Action::help, nullptr};
    }
    if (is(argument, "--version")) {
        return {Request::Action::version, nullptr};
    }
    return {Request::Action::refuse, argument};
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
    "Options:\n"
    "  -h, --help     show this help and exit (on Windows also /?)\n"
    "      --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  NO_COLOR       set and not empty: the console keeps its own colours\n"
    "  TERM           unset, empty or dumb: no escape sequences (not on Windows)\n"
    "\n"
    "Exit status:\n"
    "  0  the dialogue ended, or its input did\n"
    "  1  an answer was not a whole number from -2147483648 to 2147483647,\n"
    "     or the output could not be written\n"
    "  2  the command line was not understood\n"
    "\n"
    "A signal that ends the calculator shows in its status as that signal.\n";

}  // namespace command_line
