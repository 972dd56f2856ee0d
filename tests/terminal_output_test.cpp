// The calculator on a terminal: what it writes there besides the dialogue, its colours, its clears
// and where lines start, and the plain dialogue where it cannot be a terminal program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pseudo_terminal.h"

namespace {

TEST(TerminalOutput, ColoursTheWholeWindowByScrollingWhatItShowedAway)
{
    struct Case {
        unsigned short rows;
        std::size_t scrolled;
    };
    // A terminal that tells no size is taken to have the usual 24 rows.
    for (const Case c : {Case{window_rows, window_rows}, Case{40, 40}, Case{0, 24}}) {
        SCOPED_TRACE(c.rows);
        Setting setting;
        setting.rows = c.rows;
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        EXPECT_EQ(terminal.output(), start(c.scrolled) + transcript("empty"));
    }
}

TEST(TerminalOutput, ClearsBetweenPassesKeepingTheScrollbackAndResetsAfterTheFinalPause)
{
    struct Case {
        unsigned short rows;
        // The window's rows once the first pass is done.
        unsigned short resized;
    };
    for (const Case c : {Case{window_rows, window_rows}, Case{40, 40}, Case{window_rows, 30},
                         Case{30, window_rows}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, then " + std::to_string(c.resized));
        Setting setting;
        setting.rows = c.rows;
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        const std::string first_pass = transcript("sum");
        terminal.type("1 2 3 4 1\n");
        ASSERT_TRUE(terminal.wait_for(first_pass)) << terminal.output();
        terminal.resize(c.resized);

        terminal.type("1\n5 6 7 8 3 0\n");
        // A window of another size is painted from the cursor down at once, above it untouched.
        const std::string painted = c.resized != c.rows ? colour + erase_below : "";
        const std::string dialogue = start(c.rows) + two_passes(painted + clear(c.resized));
        ASSERT_TRUE(terminal.wait_for(dialogue)) << terminal.output();
        EXPECT_TRUE(terminal.waits_for_input()) << "the program must wait for one more line";

        terminal.type("\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), dialogue + reset);
        EXPECT_EQ(terminal.output().find("\033[2J"), std::string::npos);
        EXPECT_EQ(terminal.output().find("\033[3J"), std::string::npos);
        EXPECT_TRUE(exited_with(terminal.status(), 0));
    }
}

TEST(TerminalOutput, EndOfInputEndsTheLineAndResets)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    const std::string dialogue =
        start(window_rows) + transcript("sum") + clear(window_rows) + transcript("empty");
    terminal.type("1 2 3 4 1 1\n");
    ASSERT_TRUE(terminal.wait_for(dialogue)) << terminal.output();

    terminal.type("\x04");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), dialogue + "\n" + reset);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(TerminalOutput, TheShellsPromptAndComplaintsStartAtTheLeft)
{
    const std::string message =
        "complexcalc: '.5' is not a whole number from -2147483648 to 2147483647\n";
    const std::string sum = transcript("sum");
    const std::string second_imaginary = "\n b ra vared konid:";
    const std::string first_prompt = "a+bj:\n a ra vared konid:";
    const std::string a1 = " a1 ra vared konid:";
    const std::string up_to_a1 = sum.substr(0, sum.find(a1) + a1.size());
    struct Case {
        const char* name;
        bool piped;
        const char* keys;
        // What the terminal shows after the start, and the exit status.
        std::string shown;
        int status;
    };
    const Case cases[] = {
        // Nothing echoes a piped line end: the last line is ended at every ending.
        {"piped, the pause done", true, "1 2 3 4 1 0\n\n", sum + "\n" + reset, 0},
        {"piped, ended at the pause", true, "1 2 3 4 1 0\n", sum + "\n" + reset, 0},
        {"piped, ended after the 0", true, "1 2 3 4 1 0", sum + "\n" + reset, 0},
        {"piped, ended at the pause after more", true, "1 2 3 4 1 0 and the rest\nof it",
         sum + "\n" + reset, 0},
        {"piped, a complaint", true, "1 2 .5 4 3 0\n", up_to_a1 + "\n" + reset + message, 1},
        // Typed, the Enter that the terminal echoes ends the line.
        {"typed ahead, the pause done", false, "1 2 3 4 1 0\n\n", sum + pasted_end + reset, 0},
        {"pasted a line an answer", false, "1\n2\n3\n4\n1\n0\n\n", sum + pasted_end + reset, 0},
        {"typed, ended on an open line", false, "1 2 3 4 1 0\nab\x04\x04", sum + "\n" + reset, 0},
        // The .5 was there when the prompt after the 1 went out; the x came after its prompt.
        {"typed ahead, a complaint", false, "1.5\n\x04",
         transcript("empty") + second_imaginary + "\n" + message + second_imaginary + "\n" + reset,
         0},
        {"typed, a complaint after Enter", false, "x\n\x04",
         transcript("empty") +
             "complexcalc: 'x' is not a whole number from -2147483648 to 2147483647\n" +
             first_prompt + "\n" + reset,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setting setting;
        setting.input_piped = c.piped;
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        terminal.type(c.keys);
        terminal.close_input();
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), start(window_rows) + c.shown);
        EXPECT_TRUE(exited_with(terminal.status(), c.status));
    }
}

TEST(TerminalOutput, ATypoIsToldAndAskedForAgain)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    const std::string message =
        "complexcalc: 'x1.5' is not a whole number from -2147483648 to 2147483647\n";
    const std::string prompt = "a+bj:\n a ra vared konid:";
    const std::string sum = transcript("sum");
    // The whole line of the typo is dropped, the numbers after it too.
    terminal.type("x1.5 7 8\n");
    ASSERT_TRUE(terminal.wait_for(message + prompt)) << terminal.output();

    terminal.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), start(window_rows) + transcript("empty") + message +
                                     sum.substr(sum.find(prompt)) + pasted_end + reset);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

// Checks that the calculator, started so on the terminal, runs a pass as the plain dialogue, with
// no escape sequence, and ends as usual.
void runs_the_plain_dialogue(const Setting& setting)
{
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), transcript("sum") + pasted_end);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(TerminalOutput, WhereItsLayerCannotHaveAPipeItRunsThePlainDialogue)
{
    if (!no_call_hooks().empty()) {
        GTEST_SKIP() << "failing the pipe needs a hook in the calculator, and " << no_call_hooks();
    }
    if (sanitized) {
        GTEST_SKIP() << "a sanitizer's runtime needs pipes of its own";
    }
    Setting setting;
    setting.call_hook = "no-pipe";
    runs_the_plain_dialogue(setting);
}

TEST(TerminalOutput, AClosedStandardStreamIsNotTakenForTheTerminal)
{
    // <&-: the read fails at once, and the failure is told.
    Setting no_input;
    no_input.input_closed = true;
    Terminal without_input(no_input);
    ASSERT_TRUE(without_input.wait_for_end());
    EXPECT_EQ(without_input.output(), start(window_rows) + transcript("empty") + "\n" + reset +
                                          "complexcalc: read error: Bad file descriptor\n");
    EXPECT_TRUE(exited_with(without_input.status(), 1));

    // 2>&-: the complaint of a typo is told nowhere.
    Setting no_errors;
    no_errors.errors_closed = true;
    Terminal without_errors(no_errors);
    ASSERT_TRUE(without_errors.at_first_prompt()) << without_errors.output();
    const std::string first_prompt = "a+bj:\n a ra vared konid:";
    without_errors.type("x\n");
    ASSERT_TRUE(without_errors.wait_for(transcript("empty") + first_prompt))
        << without_errors.output();
    without_errors.type("\x04");
    ASSERT_TRUE(without_errors.wait_for_end());
    EXPECT_EQ(without_errors.output(),
              start(window_rows) + transcript("empty") + first_prompt + "\n" + reset);
    EXPECT_TRUE(exited_with(without_errors.status(), 0));
}

TEST(TerminalOutput, WithATerminalThatCannotBeOpenedAgainItStillColoursClearsAndResets)
{
    if (!COMPLEXCALC_STATIC_PROGRAM || *COMPLEXCALC_EMULATOR != '\0' || geteuid() != 0) {
        GTEST_SKIP() << "this test starts the static program natively, in a root of its own, "
                        "which takes the superuser";
    }
    // A root with no /dev to find the terminal's name in, nor /proc to open it through.
    char root[] = "/tmp/complexcalc-root-XXXXXX";
    ASSERT_NE(mkdtemp(root), nullptr);
    const std::string program = std::string(root) + "/complexcalc";
    {
        std::ofstream copy(program, std::ios::binary);
        copy << contents(COMPLEXCALC_PROGRAM);
    }
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    Setting setting;
    setting.root = root;
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.type("1 2 3 4 1 1 5 6 7 8 3 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(),
              start(window_rows) + two_passes(clear(window_rows)) + pasted_end + reset);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
    unlink(program.c_str());
    rmdir(root);
}

TEST(TerminalOutput, WithTooFewDescriptorsForItsLayerItRunsThePlainDialogue)
{
    if (*COMPLEXCALC_EMULATOR != '\0' || sanitized) {
        GTEST_SKIP() << "the emulator or a sanitizer needs descriptors of its own, more than the "
                        "limits tried";
    }
    // Three for the standard streams, and what the terminal layer needs besides: its own
    // description of the terminal, an empty pipe and a copy of each stream.
    for (const rlim_t limit : {4U, 5U, 6U, 7U, 8U}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit));
        Setting setting;
        setting.descriptor_limit = limit;
        runs_the_plain_dialogue(setting);
    }
}

TEST(TerminalOutput, AStandardOutputOpenForReadingOnlyIsNotWritten)
{
    // The program writes only where it was given the right to, not to a terminal it opens itself.
    Setting setting;
    setting.output_read_only = true;
    setting.input_piped = true;
    Terminal terminal(setting);
    terminal.type("1 2 3 4 1 0\n\n");
    terminal.close_input();
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), "complexcalc: write error: Bad file descriptor\n");
    EXPECT_TRUE(exited_with(terminal.status(), 1));
}

TEST(TerminalOutput, NoColorAndTermDecideWhichEscapesItWrites)
{
    struct Case {
        const char* name;
        const char* term;
        const char* no_color;
        std::string expected;
    };
    const Case cases[] = {
        {"NO_COLOR set: no colours, still the clear", "xterm", "1",
         two_passes(clear(window_rows, false)) + pasted_end},
        {"NO_COLOR empty: colours as usual", "xterm", "",
         start(window_rows) + two_passes(clear(window_rows)) + pasted_end + reset},
        {"TERM=dumb: no escapes at all", "dumb", nullptr, transcript("two_passes") + pasted_end},
        {"TERM empty", "", nullptr, transcript("two_passes") + pasted_end},
        {"TERM unset", nullptr, nullptr, transcript("two_passes") + pasted_end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setting setting;
        setting.term = c.term;
        setting.no_color = c.no_color;
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        terminal.type("1 2 3 4 1 1 5 6 7 8 3 0\n\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), c.expected);
        EXPECT_TRUE(exited_with(terminal.status(), 0));
    }
}

}  // namespace
