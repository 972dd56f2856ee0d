#include "program/command_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using command_line::Action;

struct Case {
    std::vector<const char*> arguments;
    Action action;
};

TEST(CommandLine, TakesAnOptionOnlyAsTheFirstArgumentAndIgnoresTheRest)
{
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
        EXPECT_EQ(command_line::parse(static_cast<int>(argv.size()), argv.data()).action, c.action)
            << (argv.size() > 1 ? argv[1] : "(none)");
    }
}

TEST(CommandLine, TakesEveryArgumentAfterAnOptionAsItsValueInTheOrderGiven)
{
    const std::vector<const char*> argv{
        "complexcalc", "-e",     "1+2i",       "--eval", "-e",     "--eval=", "--eval=(3", "-e",
        "--help",      "-f",     "-e",         "-fx",    "--file", "-",       "--file=y",  "-d",
        "17",          "-e2*3i", "--digits=3", "-i",     "-e",     "-i"};
    const command_line::Command command =
        command_line::parse(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(command.action, Action::calculate);
    using Kind = calculator::Source::Kind;
    const std::vector<std::pair<Kind, std::string_view>> expected{{Kind::expression, "1+2i"},
                                                                  {Kind::expression, "-e"},
                                                                  {Kind::expression, ""},
                                                                  {Kind::expression, "(3"},
                                                                  {Kind::expression, "--help"},
                                                                  {Kind::file, "-e"},
                                                                  {Kind::file, "x"},
                                                                  {Kind::file, "-"},
                                                                  {Kind::file, "y"},
                                                                  {Kind::expression, "2*3i"},
                                                                  {Kind::prompt, ""},
                                                                  {Kind::expression, "-i"}};
    ASSERT_EQ(command.sources.size(), expected.size());
    for (std::size_t at = 0; at < expected.size(); ++at) {
        EXPECT_EQ(command.sources[at].kind, expected[at].first) << at;
        EXPECT_EQ(command.sources[at].text, expected[at].second) << at;
    }
    EXPECT_EQ(command.format.digits, 3);
    EXPECT_EQ(command.format.form, calculator::Format::Form::rectangular);
}

TEST(CommandLine, TakesThePolarFormAndItsAngle)
{
    using Form = calculator::Format::Form;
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
