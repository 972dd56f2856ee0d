/*
 * Turns the argument list into a Command, and itself neither prints nor exits. parse() chooses by
 * the first argument alone; where that is an expression option, it hands the whole list to
 * expressions(), which checks every argument. The expressions are views into the strings of argv,
 * not copies, so those strings must outlive the Command. The help texts stand here too, and their
 * option lists have to agree with what parse() accepts.
 */
#include "dialogue/command_line.h"

#include <cstring>
#include <string_view>

#include "dialogue/settings.h"

namespace {

bool is(const char* argument, const char* option)
{
    // A null option matches no argument; strcmp() must not be given it.
    return option != nullptr && std::strcmp(argument, option) == 0;
}

constexpr std::string_view eval_equals = "--eval=";

bool starts_an_expression(const char* argument)
{
    // An argument shorter than the prefix yields a shorter view, which compares unequal, so no
    // length check is needed. A bare --eval= matches too, with an empty expression.
    return is(argument, "-e") || is(argument, "--eval") ||
           std::string_view(argument).substr(0, eval_equals.size()) == eval_equals;
}

// Every argument an -e EXPR, --eval EXPR or --eval=EXPR: the expressions, or a usage error.
command_line::Command expressions(int argc, const char* const argv[])
{
    command_line::Command command{command_line::Action::evaluate, {}};
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        // The joined form is tested first because starts_an_expression() accepts it as well: in
        // the branch below, --eval=1+2 would take the next argument as its expression.
        if (argument.substr(0, eval_equals.size()) == eval_equals) {
            command.expressions.emplace_back(argument.substr(eval_equals.size()));
        } else if (starts_an_expression(argv[at]) && at + 1 < argc) {
            // Takes the next argument whatever it looks like, so an expression may begin with a
            // minus: -e -2 gives -2, and -e -e gives the expression -e.
            command.expressions.emplace_back(argv[++at]);
        } else {
            // Reached by a last -e with nothing after it, or by any other argument, as in -e 1
            // --help. The expressions gathered so far are dropped, so none is evaluated.
            return {command_line::Action::usage_error, {}};
        }
    }
    return command;
}

}  // namespace

namespace command_line {

Command parse(int argc, const char* const argv[])
{
    // Covers an argc of 0 as well, so argv[1] below is always a real argument.
    if (argc <= 1) {
        return {Action::dialogue, {}};
    }
    const char* const first = argv[1];
    if (is(first, "--help") || is(first, "-h") || is(first, COMPLEXCALC_HELP_SWITCH)) {
        return {Action::help, {}};
    }
    if (is(first, "--version")) {
        return {Action::version, {}};
    }
    if (starts_an_expression(first)) {
        return expressions(argc, argv);
    }
    return {Action::dialogue, {}};
}

const char usage[] =
    "Usage: complexcalc [-h | --help | --version]\n"
    "       complexcalc -e EXPR [-e EXPR]...\n"
    "\n"
    "A calculator for complex numbers in a text console. It asks for two complex\n"
    "numbers, a+bj and a1+b1j, each as two whole numbers, the real part first; then\n"
    "for 1 (sum), 2 (difference) or 3 (product). It writes the result as re+imi and\n"
    "asks whether to go on: 0 stops, any other number starts again. After the 0 it\n"
    "waits for one more line. The prompts are Persian written in Latin letters.\n"
    "\n"
    "With -e it answers expressions instead, each on a line of its own, in the same\n"
    "form: complexcalc -e '(1+2i)/(3+4i)' -e 'sqrt(-4)' writes 0.44+0.08i and 0+2i.\n"
    "An expression has numbers (2, 1.5, .5, 2.5e-3), each at once followed by i or j\n"
    "for an imaginary one, i or j alone, the constants pi and e, + - * /, ^ (or **)\n"
    "with any exponent, parentheses, and the functions\n"
    "  re im abs arg conj sqrt exp log ln log10 cis\n"
    "  sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh\n"
    "as in abs(3+4i) or e^(i*pi), on their principal branches; a value on a cut,\n"
    "as sqrt(-4) or log(-1), is the one just above it. Each part of a value is\n"
    "within a few units in the last place of the larger part, and the same on\n"
    "every computer. A part that is zero is written 0, never -0.\n"
    "\n"
    "Options, taken only as the first argument; any other argument is ignored:\n"
    "  -h, --help     show this help and exit (on Windows also /?)\n"
    "      --version  show the version and exit\n"
    "Or, every argument one of:\n"
    "  -e EXPR, --eval EXPR, --eval=EXPR\n"
    "                 write the value of EXPR, and read no input\n"
    "\n"
    "Environment:\n"
    "  NO_COLOR       set and not empty: the console keeps its own colours\n"
    "  TERM           unset, empty or dumb: no escape sequences (not on Windows)\n"
    "\n"
    "Exit status:\n"
    "  0  the dialogue ended, or its input did; or every expression was written\n"
    "  1  an answer from a file or pipe was not a whole number from -2147483648\n"
    "     to 2147483647 (typed at a terminal, it is asked for again), or the\n"
    "     input could not be read or the output written; or an expression could\n"
    "     not be read, divided by zero or had a value that is not finite\n"
    "  2  the arguments after an -e were not all -e EXPR\n"
    "\n"
    "A signal that ends the calculator shows in its status as that signal.\n";

const char short_usage[] = "Usage: complexcalc [-h | --help | --version]\n"
                           "       complexcalc -e EXPR [-e EXPR]...\n"
                           "Try 'complexcalc --help' for more.\n";

}  // namespace command_line
