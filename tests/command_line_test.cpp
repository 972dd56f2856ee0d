#include "dialogue/command_line.h"

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"complexcalc"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
        EXPECT_EQ(command_line::parse(static_cast<int>(argv.size()), argv.data()), c.action);
    }
}

}  // namespace
