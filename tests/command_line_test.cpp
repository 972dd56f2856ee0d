/*
 * Hands argument lists to command_line::parse and checks the Command that comes back: the action
 * it chooses, the sources with their digits, the complaint and the output form. The tests share no
 * state. Each walks a table or one long list of its own and puts the program's name in front of
 * the arguments, since parse takes a count and an array as main does. The message after a
 * comparison gives the first argument or the index of the source, which leads to the row that
 * failed.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using command_line::Action;

// The arguments leave out the program's name, which the loop adds, so an empty list stands for a
// start with no arguments at all.
struct Case {
    std::vector<const char*> arguments;
    Action action;
};

TEST(CommandLine, TakesAnOptionOnlyAsTheFirstArgumentAndIgnoresTheRest)
{
    // The first argument settles the mode. An unknown one there, as in x --help, gives the
    // dialogue whatever follows, while an unknown one after an option that calculates, as in -i x,
    // is a usage error. Of --version --help the first wins. -d and -p shape answers but ask for
    // none, so without a source they are an error, and digits outside 1 to 17, such as 0 and 18,
    // are refused.
    const Case cases[] = {
        {{}, Action::dialogue},
        {{"--help"}, Action::help},
        {{"-h"}, Action::help},
        {{"--version"}, Action::version},
        {{"--help", "x"}, Action::help},
        {{"--version", "--help"}, Action::version},
        {{"x", "--help"}, Action::dialogue},
        {{"--hlep", "x"}, Action::dialogue},
        {{"foo"}, Action::dialogue},
        {{"-x"}, Action::dialogue},
        {{"--"}, Action::dialogue},
        {{""}, Action::dialogue},
        {{"C:\\Users\\me\\numbers.txt"}, Action::dialogue},
        {{"--HELP"}, Action::dialogue},
        {{"-help"}, Action::dialogue},
        {{"x", "-e", "1"}, Action::dialogue},
        {{"-e", "1"}, Action::calculate},
        {{"--eval", "1"}, Action::calculate},
        {{"-e1"}, Action::calculate},
        {{"-f", "sums.txt"}, Action::calculate},
        {{"--file", "-"}, Action::calculate},
        {{"-fsums.txt"}, Action::calculate},
        {{"-d", "17", "-e", "1"}, Action::calculate},
        {{"-d", "shortest", "-e", "1"}, Action::calculate},
        {{"--digits=shortest", "-e", "1"}, Action::calculate},
        {{"--digits=1", "-e", "1"}, Action::calculate},
        {{"-i"}, Action::calculate},
        {{"--interactive", "-d", "3"}, Action::calculate},
        {{"-ix"}, Action::dialogue},
        {{"-i", "x"}, Action::usage_error},
        {{"-i", "--interactive=1"}, Action::usage_error},
        {{"-e"}, Action::usage_error},
        {{"-e", "1", "x"}, Action::usage_error},
        {{"-e", "1", "--help"}, Action::usage_error},
        {{"-e", "1", "-e"}, Action::usage_error},
        {{"--eval"}, Action::usage_error},
        {{"-f"}, Action::usage_error},
        {{"-d", "6"}, Action::usage_error},
        {{"-d", "0", "-e", "1"}, Action::usage_error},
        {{"-d", "18", "-e", "1"}, Action::usage_error},
        {{"-d", "+6", "-e", "1"}, Action::usage_error},
        {{"-d", "6x", "-e", "1"}, Action::usage_error},
        {{"-d"}, Action::usage_error},
        {{"-p", "-e", "1"}, Action::calculate},
        {{"--polar", "-e", "1"}, Action::calculate},
        {{"--polar=rad", "-e", "1"}, Action::calculate},
        {{"-e", "1", "--polar=deg"}, Action::calculate},
        {{"-p"}, Action::usage_error},
        {{"--polar=x", "-e", "1"}, Action::usage_error},
        {{"--polar=", "-e", "1"}, Action::usage_error},
        {{"--polar", "rad", "-e", "1"}, Action::usage_error},
        {{"-px", "-e", "1"}, Action::dialogue},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"complexcalc"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // The row without arguments leaves argv with the program's name alone, so the message must
        // check the size before it reads argv[1].
        EXPECT_EQ(command_line::parse(static_cast<int>(argv.size()), argv.data()).action, c.action)
            << (argv.size() > 1 ? argv[1] : "(none)");
    }
}

TEST(CommandLine, TakesEveryArgumentAfterAnOptionAsItsValueInTheOrderGiven)
{
    // An option that needs a value swallows the next argument even when that looks like an option:
    // -e --help is the expression --help, and -f -e the file -e. Digits hold for the sources after
    // them until the next change: -d 17 reaches 2*3i, --digits=3 reaches the prompt and -i, and
    // -dshortest the last expression.
    const std::vector<const char*> argv{
        "complexcalc", "-e",     "1+2i",       "--eval", "-e",     "--eval=", "--eval=(3",  "-e",
        "--help",      "-f",     "-e",         "-fx",    "--file", "-",       "--file=y",   "-d",
        "17",          "-e2*3i", "--digits=3", "-i",     "-e",     "-i",      "-dshortest", "-e1"};
    const command_line::Command command =
        command_line::parse(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(command.action, Action::calculate);
    using Kind = calculator::Source::Kind;
    // The 6 in the first nine rows is what a source gets when no digits option came before it.
    const struct {
        Kind kind;
        std::string_view text;
        int digits;
    } expected[] = {{Kind::expression, "1+2i", 6},
                    {Kind::expression, "-e", 6},
                    {Kind::expression, "", 6},
                    {Kind::expression, "(3", 6},
                    {Kind::expression, "--help", 6},
                    {Kind::file, "-e", 6},
                    {Kind::file, "x", 6},
                    {Kind::file, "-", 6},
                    {Kind::file, "y", 6},
                    {Kind::expression, "2*3i", 17},
                    {Kind::prompt, "", 3},
                    {Kind::expression, "-i", 3},
                    {Kind::expression, "1", number_text::shortest}};
    // Fatal on a mismatch, since the loop indexes the sources by the expected count and would read
    // past the end of a shorter list.
    ASSERT_EQ(command.sources.size(), std::size(expected));
    for (std::size_t at = 0; at < std::size(expected); ++at) {
        EXPECT_EQ(command.sources[at].kind, expected[at].kind) << at;
        EXPECT_EQ(command.sources[at].text, expected[at].text) << at;
        EXPECT_EQ(command.sources[at].digits, expected[at].digits) << at;
    }
    // The form belongs to the whole command, not to a source; with no polar option in the list it
    // stays rectangular.
    EXPECT_EQ(command.format.form, calculator::Format::Form::rectangular);
}

TEST(CommandLine, SaysWhatIsWrongWithTheArguments)
{
    // The complaint names the option as it was typed, -d or --digits, and quotes the refused
    // value; where the value is missing, as in -e 1 -d, the quoted part is left out. An escape
    // character comes out as the four characters \x1b, so a terminal shows it instead of obeying
    // it.
    const struct {
        std::vector<const char*> arguments;
        const char* complaint;
    } cases[] = {
        {{"-d", "18", "-e", "pi"}, "-d takes a whole number from 1 to 17 or shortest, not '18'"},
        {{"--digits=x", "-e", "pi"},
         "--digits takes a whole number from 1 to 17 or shortest, not 'x'"},
        {{"-dx", "-e", "pi"}, "-d takes a whole number from 1 to 17 or shortest, not 'x'"},
        {{"-e", "1", "-d"}, "-d takes a whole number from 1 to 17 or shortest"},
        {{"-d", "short", "-e", "1"},
         "-d takes a whole number from 1 to 17 or shortest, not 'short'"},
        {{"-e"}, "-e needs an expression"},
        {{"-e", "1", "--eval"}, "--eval needs an expression"},
        {{"-f"}, "-f needs a file"},
        {{"-e", "1", "foo"}, "unexpected argument 'foo'"},
        {{"-i", "-q"}, "unexpected argument '-q'"},
        {{"-i", "\x1b[2J"}, "unexpected argument '\\x1b[2J'"},
        {{"--polar=x", "-e", "1"}, "--polar takes deg or rad, not 'x'"},
        {{"-d", "3"}, "nothing to answer: give -e, -f or -i"},
        {{"-p"}, "nothing to answer: give -e, -f or -i"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"complexcalc"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const command_line::Command command =
            command_line::parse(static_cast<int>(argv.size()), argv.data());
        // Each row here has at least one argument, so argv[1] can be read without a check.
        EXPECT_EQ(command.action, Action::usage_error) << argv[1];
        EXPECT_EQ(command.complaint, c.complaint) << argv[1];
    }
}

TEST(CommandLine, TakesThePolarFormAndItsAngle)
{
    using Form = calculator::Format::Form;
    // The option counts wherever it stands, before or after the expression, and the last one wins:
    // --polar=rad followed by -p gives degrees. Without an angle named, it means degrees.
    const struct {
        std::vector<const char*> arguments;
        Form form;
    } cases[] = {
        {{"-e", "1"}, Form::rectangular},
        {{"-p", "-e", "1"}, Form::polar_degrees},
        {{"-e", "1", "--polar"}, Form::polar_degrees},
        {{"--polar=deg", "-e", "1"}, Form::polar_degrees},
        {{"--polar=rad", "-e", "1"}, Form::polar_radians},
        {{"--polar=rad", "-e", "1", "-p"}, Form::polar_degrees},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"complexcalc"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const command_line::Command command =
            command_line::parse(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(command.action, Action::calculate) << argv[1];
        EXPECT_EQ(command.format.form, c.form) << argv[1];
    }
}

}  // namespace
