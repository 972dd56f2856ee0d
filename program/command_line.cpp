/*
 * Decides from the first argument whether the program runs the dialogue, shows a text or
 * calculates, and for a calculation turns the arguments into an ordered list of sources. parse
 * tests for help and version, then asks option_at; if that knows the argument, calculation walks
 * the line from the start, moving on by as many arguments as each option took. The first argument
 * that does not fit ends the walk in a usage_error. An Option's name and value are views into argv
 * or string literals, so they are good only as long as the argument strings are.
 */
#include "program/command_line.h"

#include <cstring>
#include <string>
#include <string_view>

#include "console/complaint.h"
#include "program/settings.h"
#include "text/characters.h"

namespace {

// A null option matches nothing, which keeps strcmp from being called with a null pointer; the
// argument itself must not be null.
bool is(const char* argument, const char* option)
{
    return option != nullptr && std::strcmp(argument, option) == 0;
}

// One option of the calculator and its value: -e EXPR, --eval EXPR, --eval=EXPR and -eEXPR; the
// same for -f FILE, --file and -d N, --digits; -i, --interactive, which takes none; and -p,
// --polar, whose value, deg or rad, may be attached as --polar=rad.
struct Option {
    // The same for the short and long forms, so -e and --eval both give 'e', and '\0' where the
    // argument is no option. It stays set when taken is 0, so that wrong can choose its message by
    // it.
    char letter;
    // The option as it was written, without its value: -e, --eval.
    std::string_view name;
    // Empty where no value was given, but also for --eval= with nothing after it, which still
    // counts as one argument taken.
    std::string_view value;
    // How many arguments it took: 0 where the argument is no option of the calculator's, or its
    // value is missing or not one it takes.
    int taken;
};

// Reads the option at argv[at], which must exist. Only the angle of --polar= is judged here; other
// values are passed on as they are, so -d abc comes back as taken and is refused later by
// calculation.
Option option_at(int at, int argc, const char* const argv[])
{
    static const struct {
        char letter;
        std::string_view name;
    } options[] = {{'e', "--eval"}, {'f', "--file"}, {'d', "--digits"}};
    const std::string_view argument = argv[at];
    if (argument == "-i" || argument == "--interactive") {
        return {'i', argument, {}, 1};
    }
    // The angle can only be attached to the long form: -prad matches neither this nor the table
    // above, and ends as no option.
    if (argument == "-p" || argument == "--polar") {
        return {'p', argument, {}, 1};
    }
    if (argument.substr(0, 8) == "--polar=") {
        const std::string_view angle = argument.substr(8);
        // For an angle such as grad the letter is still 'p' but taken is 0, so the complaint can
        // name the angle instead of calling the argument unexpected.
        return {'p', "--polar", angle, angle == "deg" || angle == "rad" ? 1 : 0};
    }
    // The next argument is the value whatever it looks like, so that -e -2 works; it also means
    // that -e -i evaluates the text -i and starts no prompt.
    const bool has_next = at + 1 < argc;
    for (const auto& o : options) {
        if (argument == o.name ||
            (argument.size() == 2 && argument[0] == '-' && argument[1] == o.letter)) {
            return has_next ? Option{o.letter, argument, argv[at + 1], 2}
                            : Option{o.letter, argument, {}, 0};
        }
        // substr stops at the end of a shorter argument, which then just compares unequal. For
        // --digits=5 the name has 8 characters, the first 9 match --digits= and the value is 5.
        if (argument.substr(0, o.name.size() + 1) == std::string(o.name) + "=") {
            return {o.letter, o.name, argument.substr(o.name.size() + 1), 1};
        }
        // The size is tested first because an empty argument or a lone - has no second character
        // to look at. -d17 gives the value 17; -e=2 gives =2, since only the long form sets its
        // value off with an equals sign.
        if (argument.size() > 2 && argument[0] == '-' && argument[1] == o.letter) {
            return {o.letter, argument.substr(0, 2), argument.substr(2), 1};
        }
    }
    return {'\0', {}, {}, 0};
}

// Significant digits from 1 to 17, or the shortest that read back; -1 for anything else.
int digits_in(std::string_view text)
{
    if (text == "shortest") {
        // calculation takes any negative result as a refusal, so this constant must not be
        // negative.
        return number_text::shortest;
    }
    // Two characters are enough for 17, and the limit keeps the sum below from overflowing. It
    // also refuses 007, while 07 is read as 7.
    if (text.empty() || text.size() > 2) {
        return -1;
    }
    int digits = 0;
    for (const char c : text) {
        if (!is_digit(c)) {
            return -1;
        }
        digits = digits * 10 + (c - '0');
    }
    // 0 and the numbers from 18 to 99 get this far and are refused here.
    return digits >= 1 && digits <= 17 ? digits : -1;
}

command_line::Command misused(const std::string& why)
{
    return {command_line::Action::usage_error, {}, {}, why};
}

// What -d takes, named as it was written.
std::string digits_wanted(std::string_view name)
{
    return std::string(name) + " takes a whole number from 1 to 17 or shortest";
}

// Why the argument, which option_at read as the option, is no option of the calculator's with
// its value.
std::string wrong(const Option& option, const char* argument)
{
    // An empty name, when the argument is no option, is harmless: the default case shows the whole
    // argument instead.
    const std::string name(option.name);
    switch (option.letter) {
    case 'e':
        return name + " needs an expression";
    case 'f':
        return name + " needs a file";
    case 'd':
        return digits_wanted(name);
    // Reached only for --polar= with another angle, as a bare -p or --polar is always taken.
    case 'p':
        return name + " takes deg or rad, not '" + complaint::shown(option.value) + "'";
    default:
        return "unexpected argument '" + complaint::shown(argument) + "'";
    }
}

// Every argument an option of the calculator's: what it is to answer, or a usage error. Each -d
// gives the digits of the expressions, files and prompts after it.
command_line::Command calculation(int argc, const char* const argv[])
{
    command_line::Command command{command_line::Action::calculate};
    int digits = default_digits;
    // Starts after the program's name. The header has no step because an option may take one
    // argument or two; taken is at least 1 once the test for 0 is passed, so the loop always moves
    // on.
    for (int at = 1; at < argc;) {
        const Option option = option_at(at, argc, argv);
        if (option.taken == 0) {
            return misused(wrong(option, argv[at]));
        }
        at += option.taken;
        using Form = calculator::Format::Form;
        if (option.letter == 'p') {
            // A bare -p has an empty value and so means degrees. The form belongs to the whole
            // command: the last -p decides, even for expressions given before it, unlike -d.
            command.format.form = option.value == "rad" ? Form::polar_radians : Form::polar_degrees;
        } else if (option.letter == 'd') {
            digits = digits_in(option.value);
            if (digits < 0) {
                return misused(digits_wanted(option.name) + ", not '" +
                               complaint::shown(option.value) + "'");
            }
        } else {
            using Kind = calculator::Source::Kind;
            // Only e, f and i are left here, so the last case is the prompt, whose value is empty.
            const Kind kind = option.letter == 'e'   ? Kind::expression
                              : option.letter == 'f' ? Kind::file
                                                     : Kind::prompt;
            // The digits are stored with each source as they stand now: in -e a -d 3 -e b, a has
            // the default digits and b has 3.
            command.sources.push_back({kind, option.value, digits});
        }
    }
    // Reached with only -d or -p on the line, which set how to write but give nothing to write.
    if (command.sources.empty()) {
        return misused("nothing to answer: give -e, -f or -i");
    }
    return command;
}

}  // namespace

namespace command_line {

Command parse(int argc, const char* const argv[])
{
    // Also keeps argv[1] from being read where there is no argument.
    if (argc <= 1) {
        return {Action::dialogue};
    }
    const char* const first = argv[1];
    // Help and version are looked for only in first place, and what follows them is ignored. After
    // an option of the calculator's they are refused: -e 1 --help is a usage error.
    if (is(first, "--help") || is(first, "-h") || is(first, COMPLEXCALC_HELP_SWITCH)) {
        return {Action::help};
    }
    if (is(first, "--version")) {
        return {Action::version};
    }
    // The letter is tested, not taken: a lone -e has taken 0 but must reach calculation to be told
    // that it needs an expression, rather than start the dialogue.
    if (option_at(1, argc, argv).letter != '\0') {
        return calculation(argc, argv);
    }
    // An unknown first argument is no error, and the arguments after it are not looked at, even if
    // they are -e or -f.
    return {Action::dialogue};
}

// Repeats rules that the code above keeps, such as the forms of the options in option_at and the
// range 1 to 17 in digits_in, so a change there needs one here.
const char usage[] =
    "Usage: complexcalc [-h | --help | --version]\n"
    "       complexcalc [-d N] [-p] (-e EXPR | -f FILE | -i)...\n"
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
    "  sind cosd tand cisd argd asind acosd atand, of angles in degrees\n"
    "  atan2(y, x), hypot(x, y), log(z, b) to the base b, and root(z, n, k),\n"
    "  the k-th of the n n-th roots from k = 0, anticlockwise\n"
    "as in abs(3+4i), e^(i*pi) or sind(30), on their principal branches; a value\n"
    "on a cut, as sqrt(-4) or log(-1), is the one just above it. Each part of a\n"
    "value is within a few units in the last place of the larger part, and the\n"
    "same on every computer. A part that is zero is written 0, never -0.\n"
    "root(z, n) alone as a statement writes all n roots, a line each, and ans is\n"
    "the first: root(8i, 3) writes 1.73205+1i, -1.73205+1i and 0+-2i. So does\n"
    "roots(c_n, ..., c_1, c_0), the roots of c_n z^n + ... + c_1 z + c_0, the\n"
    "coefficients highest first, sorted by real part: roots(1, 0, 1) writes 0+-1i\n"
    "and 0+1i.\n"
    "\n"
    "For circuits: r\u2220a, or r<a, is the phasor r cis a, the angle a in degrees\n"
    "unless rad follows it (\u00b0 or deg may): 5\u222030\u00b0 is 4.33013+2.5i, exact in\n"
    "degrees, and 230<-120 is -115+-199.186i. a || b is a*b/(a+b), impedances in\n"
    "parallel, binding less tightly than * and /: 100 || -50i is 20+-40i. A number\n"
    "may end in one SI prefix, f p n u \u00b5 m k M G T: 4.7k is 4700, 10u 1e-05.\n"
    "The signs \u00d7 \u00b7 \u00f7 \u2212 \u03c0 and \u221a may stand for * * / - pi and sqrt; "
    "any\n"
    "other character beyond ASCII is refused by its code point.\n"
    "\n"
    "Options, taken only as the first argument; any other argument is ignored:\n"
    "  -h, --help     show this help and exit (on Windows also /?)\n"
    "      --version  show the version and exit\n"
    "Or, every argument one of:\n"
    "  -e EXPR, --eval EXPR, --eval=EXPR, -eEXPR\n"
    "                 write the value of EXPR; or, as NAME = EXPR, give NAME\n"
    "                 the value; or, as NAME(A, B) = EXPR, define a function of\n"
    "                 one's own: f(z) = z^2 + 1, then f(2) is 5+0i\n"
    "  -f FILE, --file FILE, --file=FILE, -fFILE\n"
    "                 the same for each line of FILE (- for standard input),\n"
    "                 where a line may also be blank or a comment after #:\n"
    "                 printf 'z = 3+4i\\nabs(z)\\n' | complexcalc -f - writes 5+0i\n"
    "  -i, --interactive\n"
    "                 the same for each line typed at the prompt '> ', as in\n"
    "                 '> abs(3+4i)', answered 5+0i, with the arrow keys and the\n"
    "                 history of earlier runs where the build edits lines; an\n"
    "                 error is shown under the line, and the next is read. Ctrl-C\n"
    "                 drops the line; quit, exit or the end of input (Ctrl-D)\n"
    "                 ends it; help shows what an expression may hold, help NAME a\n"
    "                 line about a function, names the names given values, and\n"
    "                 Tab completes a name. From a file or pipe, as -f -\n"
    "  -p, --polar, --polar=deg, --polar=rad\n"
    "                 write every value in polar form, r\u2220a\u00b0 with the angle from\n"
    "                 -180 to 180 (or r\u2220arad, in radians): 3+4i is 5\u222053.1301\u00b0\n"
    "  -d N, --digits N, --digits=N, -dN\n"
    "                 write the values of the -e, -f and -i after it, up to the\n"
    "                 next -d, with N significant digits, 1 to 17 (6, the\n"
    "                 dialogue's, before any; 17 reads back to the same double:\n"
    "                 complexcalc -d 17 -e '0.1+0.2' writes 0.30000000000000004+0i);\n"
    "                 or, as -d shortest, with the fewest that read back:\n"
    "                 complexcalc -d shortest -e pi writes 3.141592653589793+0i\n"
    "They run in the order given and share their names, and ans is the value of\n"
    "the last expression: complexcalc -e 'z = 3+4i' -e 'abs(z)' writes 5+0i.\n"
    "\n"
    "Environment:\n"
    "  NO_COLOR       set and not empty: the console keeps its own colours\n"
    "  TERM           unset, empty or dumb: no escape sequences (not on Windows)\n"
    "\n"
    "Exit status:\n"
    "  0  the dialogue ended, or its input did; or every value was written\n"
    "  1  an answer from a file or pipe was not a whole number from -2147483648\n"
    "     to 2147483647 (typed at a terminal, it is asked for again), or the\n"
    "     input could not be read or the output written; or an expression could\n"
    "     not be read, divided by zero or had a value that is not finite, or a\n"
    "     file of them could not be read\n"
    "  2  the arguments were not all -e, -f, -i, -d and -p with their values\n"
    "\n"
    "A signal that ends the calculator shows in its status as that signal.\n";

// Carries its own line end, as it is written out just as it stands.
const char try_help[] = "Try 'complexcalc --help' for more.\n";

}  // namespace command_line
