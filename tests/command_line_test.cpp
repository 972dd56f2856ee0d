#include "dialogue/command_line.h"

#include <gtest/gtest.h>

#include <string_view>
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
        {{"-e", "1"}, Action::evaluate},
        {{"--eval", "1"}, Action::evaluate},
        {{"--eval=1"}, Action::evaluate},
        {{"-e"}, Action::usage_error},
        {{"-e", "1", "x"}, Action::usage_error},
        {{"-e", "1", "--help"}, Action::usage_error},
        {{"-e", "1", "-e"}, Action::usage_error},
        {{"--eval"}, Action::usage_error},
        {{"-e1"}, Action::dialogue},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"complexcalc"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(command_line::parse(static_cast<int>(argv.size()), argv.data()).action, c.action)
            << (argv.size() > 1 ? argv[1] : "(none)");
    }
}

TEST(CommandLine, TakesEveryArgumentAfterAnEAsAnExpression)
{
    const std::vector<const char*> argv{"complexcalc", "-e",        "1+2i", "--eval", "-e",
                                        "--eval=",     "--eval=(3", "-e",   "--help"};
    const command_line::Command command =
        command_line::parse(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(command.action, Action::evaluate);
    const std::vector<std::string_view> expected{"1+2i", "-e", "", "(3", "--help"};
    EXPECT_EQ(command.expressions, expected);
}

}  // namespace
