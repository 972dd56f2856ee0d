// The calculator under job control: stopped, continued, in the background and the foreground, it
// hands the terminal back, writes nothing from the background, and repaints when it comes back.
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

// The first pass of transcripts/sum.in up to the prompt for a1, and the rest of it.
const std::string second_prompt = "a1+b1j:\n a1 ra vared konid:";

std::string up_to_second_prompt()
{
    const std::string sum = transcript("sum");
    return sum.substr(0, sum.find(second_prompt) + second_prompt.size());
}

std::string after_second_prompt() { return transcript("sum").substr(up_to_second_prompt().size()); }

// How a job in the foreground is stopped, and what the terminal shows of it.
struct Stop {
    const char* name;
    // Typed, or sent by another process where no key is given.
    const char* keys;
    int signal;
    const char* no_color;
    // What the program writes as it stops, and as it comes back to the prompt in the foreground.
    std::string stopping;
    std::string back;
};

const Stop ways_to_stop[] = {
    {"Ctrl-Z", "\x1a", SIGTSTP, nullptr, reset, colour + erase_below},
    {"Ctrl-Z with NO_COLOR", "\x1a", SIGTSTP, "1", "", ""},
    // A stop that nothing can catch hands nothing back; continued, the program takes the terminal
    // again, on a line of its own, as it cannot tell whether anything was written meanwhile.
    {"kill -STOP", "", SIGSTOP, nullptr, "", "\n" + colour + erase_below},
};

// Answers the first number of a job in the foreground, and stops it at the second.
void stop_at_second_prompt(Terminal& terminal, const Stop& stop)
{
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.type("1\n2\n");
    ASSERT_TRUE(terminal.wait_for(up_to_second_prompt())) << terminal.output();
    if (*stop.keys != '\0') {
        terminal.type(stop.keys);
    } else {
        terminal.send(stop.signal);
    }
    ASSERT_TRUE(terminal.stops_within(std::chrono::milliseconds(500)));
    ASSERT_TRUE(terminal.wait_for(up_to_second_prompt() + stop.stopping)) << terminal.output();
}

// A job in the foreground, with colours or without as the stop says.
Setting as_job(const Stop& stop)
{
    Setting setting;
    setting.job = Job::foreground;
    setting.no_color = stop.no_color;
    return setting;
}

// The start of the dialogue, with or without its colours.
std::string started(const Stop& stop) { return stop.no_color == nullptr ? start(window_rows) : ""; }

std::string ended(const Stop& stop) { return stop.no_color == nullptr ? reset : ""; }

TEST(TerminalJobs, StoppedItHandsTheTerminalBackAndFgComesBackToThePrompt)
{
    for (const Stop& stop : ways_to_stop) {
        SCOPED_TRACE(stop.name);
        Terminal terminal(as_job(stop));
        ASSERT_NO_FATAL_FAILURE(stop_at_second_prompt(terminal, stop));

        // A stop that it could not see shows itself by the continue alone.
        terminal.send(SIGCONT);
        ASSERT_TRUE(terminal.wait_for(stop.back + second_prompt)) << terminal.output();
        terminal.type("3\n4\n1\n0\n\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), started(stop) + up_to_second_prompt() + stop.stopping +
                                         stop.back + second_prompt + after_second_prompt() +
                                         pasted_end + ended(stop));
        EXPECT_TRUE(exited_with(terminal.status(), 0));
    }
}

TEST(TerminalJobs, ContinuedInTheBackgroundItWritesNothingAndStopsAtItsNextRead)
{
    for (const Stop& stop : ways_to_stop) {
        SCOPED_TRACE(stop.name);
        Terminal terminal(as_job(stop));
        ASSERT_NO_FATAL_FAILURE(stop_at_second_prompt(terminal, stop));
        const std::string stopped = terminal.output();

        // bg: the shell keeps the terminal and continues the job, which stops again at its read.
        terminal.move_job(to_background);
        terminal.send(SIGCONT);
        EXPECT_TRUE(terminal.stops_within(patience))
            << "a read from the background stops it, and is no read error that ends it";
        terminal.read_written();
        EXPECT_EQ(terminal.output(), stopped) << "nothing is written from the background";

        // fg, after the stop at the read.
        terminal.move_job(to_foreground);
        terminal.send(SIGCONT);
        ASSERT_TRUE(terminal.wait_for(stop.back + second_prompt)) << terminal.output();
        terminal.type("3\n4\n1\n0\n\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), stopped + stop.back + second_prompt + after_second_prompt() +
                                         pasted_end + ended(stop));
        EXPECT_TRUE(exited_with(terminal.status(), 0));
    }
}

TEST(TerminalJobs, AloneOnItsTerminalItRepaintsAfterAStopOnALineOfItsOwn)
{
    // As in a window or a multiplexer's pane started for it: whoever stops it from outside may
    // have written, so the prompt comes again at the left, after the line it left open.
    const std::string first_prompt = "a+bj:\n a ra vared konid:";
    const std::string at_prompt = start(window_rows) + transcript("empty");
    struct Case {
        const char* name;
        std::vector<int> signals;
    };
    for (const Case& c : {Case{"kill -STOP, then kill -CONT", {SIGSTOP, SIGCONT}},
                          Case{"a lone kill -CONT", {SIGCONT}}}) {
        SCOPED_TRACE(c.name);
        Terminal terminal;
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        for (const int signal : c.signals) {
            terminal.send(signal);
            if (signal == SIGSTOP) {
                ASSERT_TRUE(terminal.stops_within(patience));
            }
        }
        const std::string repainted = at_prompt + "\n" + colour + erase_below + first_prompt;
        ASSERT_TRUE(terminal.wait_for(repainted)) << terminal.output();
        terminal.type("1 2 3 4 1 0\n\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), repainted +
                                         transcript("sum").substr(transcript("empty").size()) +
                                         pasted_end + reset);
    }

    // Ctrl-Z where no shell could continue it: the system discards the stop, so nothing stopped,
    // and the colours come back from the cursor, the prompt still standing.
    Terminal terminal;
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.type("\x1a");
    ASSERT_TRUE(terminal.wait_for(at_prompt + reset + colour + erase_below)) << terminal.output();
    terminal.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), at_prompt + reset + colour + erase_below +
                                     transcript("sum").substr(transcript("empty").size()) +
                                     pasted_end + reset);
}

TEST(TerminalJobs, StoppedAndContinuedInTheBackgroundMidWriteItWritesNothingMore)
{
    constexpr int passes = 3000;
    const std::string input = passes_file(passes);
    // With colours every clear writes what came before it; without escapes the output goes in
    // large blocks.
    for (const char* term : {"xterm", "dumb"}) {
        SCOPED_TRACE(term);
        Setting setting = streaming_job(input);
        setting.term = term;
        Terminal terminal(setting);
        // Ctrl-Z while it streams the passes, at several moments, then bg, then fg.
        for (const std::size_t moment : {4000U, 70000U, 150000U, 400000U}) {
            SCOPED_TRACE(moment);
            ASSERT_TRUE(terminal.read_at_least(moment));
            terminal.send(SIGTSTP);
            // It stops once the terminal has taken the reset.
            ASSERT_TRUE(terminal.read_until_stopped());
            const std::size_t stopped = terminal.output().size();

            terminal.move_job(to_background);
            terminal.send(SIGCONT);
            EXPECT_TRUE(terminal.stops_within(patience));
            terminal.read_written();
            EXPECT_EQ(terminal.output().size(), stopped) << "written from the background";

            terminal.move_job(to_foreground);
            terminal.send(SIGCONT);
        }
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_TRUE(exited_with(terminal.status(), 0));
        EXPECT_EQ(products_in(text_of(terminal.output())), static_cast<std::size_t>(passes));
    }
    unlink(input.c_str());
}

TEST(TerminalJobs, StartedInTheBackgroundItWaitsForTheForegroundToStart)
{
    Setting setting;
    setting.job = Job::background;
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.stops_within(patience));
    terminal.read_written();
    EXPECT_EQ(terminal.output(), "") << "nothing is written from the background";

    terminal.move_job(to_foreground);
    terminal.send(SIGCONT);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), start(window_rows) + transcript("sum") + pasted_end + reset);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(TerminalJobs, InTheBackgroundWithSigttouIgnoredItRunsThePlainDialogue)
{
    Setting setting;
    setting.job = Job::background;
    setting.ignored = {SIGTTOU};
    setting.input_piped = true;
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), transcript("sum") + "\n");
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(TerminalJobs, InAnOrphanedBackgroundGroupItRunsThePlainDialogue)
{
    // qemu-user does not take the request on.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        GTEST_SKIP() << "this test cannot take in an orphan: " << std::strerror(errno);
    }
    Setting setting;
    setting.job = Job::orphaned;
    setting.input_piped = true;
    Terminal terminal(setting);
    terminal.type("1 2 3 4 1 0\n\n");
    terminal.close_input();
    ASSERT_TRUE(terminal.read_to_end());
    EXPECT_EQ(terminal.output(), transcript("sum") + "\n");
    int status = 0;
    ASSERT_TRUE(terminal.wait_for_orphan(status));
    EXPECT_TRUE(exited_with(status, 0));
}

TEST(TerminalJobs, AStopWaitsUntilAStalledTerminalTakesTheReset)
{
    if (!kernel_tells_waits()) {
        GTEST_SKIP() << "the kernel does not tell what the program waits in";
    }
    const std::string input = passes_file(5000);
    for (const OutputStop how : {OutputStop::ctrl_s, OutputStop::tcooff}) {
        SCOPED_TRACE(how == OutputStop::ctrl_s ? "Ctrl-S" : "TCOOFF");
        Terminal terminal(streaming_job(input));
        ASSERT_TRUE(terminal.read_at_least(4000));
        stop_output(terminal, how);
        ASSERT_TRUE(terminal.comes_to_wait_in(Call::select))
            << "the program's write must be waiting";
        // Stopped from outside, it does not stop in its colours: it waits for the terminal,
        // however long that takes.
        terminal.send(SIGTSTP);
        EXPECT_FALSE(terminal.stops_within(std::chrono::seconds(1)))
            << "it stopped before the terminal took the reset";
        ASSERT_TRUE(terminal.comes_to_wait_in(Call::select));
        // Restarted, the terminal takes the rest and the reset, and the program stops.
        restart_output(terminal, how);
        ASSERT_TRUE(terminal.read_until_stopped());
        EXPECT_TRUE(ends_with(terminal.output(), reset));
        // An ending signal still ends it at once while it waits.
        terminal.send(SIGCONT);
        ASSERT_TRUE(terminal.read_at_least(terminal.output().size() + 4000));
        stop_output(terminal, how);
        ASSERT_TRUE(terminal.comes_to_wait_in(Call::select));
        terminal.send(SIGTSTP);
        ASSERT_TRUE(terminal.comes_to_wait_in(Call::select));
        terminal.send(SIGTERM);
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_TRUE(ends_with(terminal.output(), reset));
        EXPECT_TRUE(killed_by(terminal.status(), SIGTERM));
    }
    unlink(input.c_str());
}

TEST(TerminalJobs, StoppedJustAfterAWriteItPaintsOnceAndEndsInItsOwnColours)
{
    if (!no_call_hooks().empty()) {
        GTEST_SKIP() << "landing the stop needs a hook in the calculator, and " << no_call_hooks();
    }
    Setting setting;
    setting.job = Job::foreground;

    // Stopped as the second prompt went out, then continued in the background, where it stops
    // again before its next write: back in the foreground, it paints once.
    const std::string after_prompt = "stop-after=" + second_prompt;
    setting.call_hook = after_prompt.c_str();
    Terminal at_prompt(setting);
    ASSERT_TRUE(at_prompt.at_first_prompt()) << at_prompt.output();
    at_prompt.type("1\n2\n");
    ASSERT_TRUE(at_prompt.stops_within(patience));
    ASSERT_TRUE(at_prompt.wait_for(up_to_second_prompt() + reset)) << at_prompt.output();
    at_prompt.move_job(to_background);
    at_prompt.send(SIGCONT);
    ASSERT_TRUE(at_prompt.stops_within(patience));
    at_prompt.move_job(to_foreground);
    at_prompt.send(SIGCONT);
    ASSERT_TRUE(at_prompt.wait_for(second_prompt)) << at_prompt.output();
    at_prompt.type("3\n4\n1\n0\n\n");
    ASSERT_TRUE(at_prompt.wait_for_end());
    EXPECT_EQ(at_prompt.output(), start(window_rows) + up_to_second_prompt() + reset + colour +
                                      erase_below + second_prompt + after_second_prompt() +
                                      pasted_end + reset);

    // Stopped as its last reset went out: continued, it owes the terminal nothing more.
    const std::string after_reset = "stop-after=" + reset;
    setting.call_hook = after_reset.c_str();
    Terminal at_end(setting);
    ASSERT_TRUE(at_end.at_first_prompt()) << at_end.output();
    at_end.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(at_end.stops_within(patience));
    at_end.send(SIGCONT);
    ASSERT_TRUE(at_end.wait_for_end());
    EXPECT_EQ(at_end.output(), start(window_rows) + transcript("sum") + pasted_end + reset);
    EXPECT_TRUE(exited_with(at_end.status(), 0));
}

}  // namespace
