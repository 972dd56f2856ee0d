// How promptly a signal takes effect, and storms of stops and continues: these time the
// calculator, so they run alone, with nothing else on the machine measured with them.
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

// Whether the calculator ends by the signal within half a second of it.
testing::AssertionResult ends_promptly_by(Terminal& terminal, int signal)
{
    const auto sent = std::chrono::steady_clock::now();
    while (terminal.running() &&
           std::chrono::steady_clock::now() - sent < std::chrono::milliseconds(500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (terminal.running()) {
        return testing::AssertionFailure() << "the signal took no effect within half a second";
    }
    return killed_by(terminal.status(), signal);
}

// Sends each signal to the calculator while its write waits for a terminal that reads nothing,
// with so many descriptors inherited: an ending one ends it at once, in its own colours once the
// terminal is read again, and a stop stops it once the terminal has taken the reset.
void takes_effect_on_a_terminal_that_reads_nothing(int inherited)
{
    const std::string input = passes_file(5000);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGTSTP}) {
        SCOPED_TRACE(strsignal(signal));
        Setting setting;
        setting.input_file = input;
        setting.errors_shown = false;
        setting.inherited_descriptors = inherited;
        setting.job = signal == SIGTSTP ? Job::foreground : Job::none;
        Terminal terminal(setting);
        // Nothing is read from the terminal: the program fills it, and waits for it to take more.
        ASSERT_TRUE(terminal.comes_to_wait_in(Call::select))
            << "the program's write must be waiting";
        if (inherited > 0) {
            EXPECT_GE(terminal.highest_terminal_descriptor(), inherited)
                << "the program's own descriptors must lie past the inherited ones";
        }

        terminal.send(signal);
        if (signal == SIGTSTP) {
            ASSERT_TRUE(terminal.read_until_stopped());
            EXPECT_TRUE(ends_with(terminal.output(), reset));
            continue;
        }
        ASSERT_TRUE(ends_promptly_by(terminal, signal));
        ASSERT_TRUE(terminal.read_to_end());
        EXPECT_TRUE(hands_the_colours_back(terminal.output()));
    }
    unlink(input.c_str());
}

TEST(TerminalTimed, ASignalTakesEffectPromptlyOnATerminalThatReadsNothing)
{
    if (!kernel_tells_waits()) {
        GTEST_SKIP() << "the kernel does not tell what the program waits in";
    }
    takes_effect_on_a_terminal_that_reads_nothing(0);
}

TEST(TerminalTimed, ASignalTakesEffectPromptlyWithMoreDescriptorsThanSelectTakes)
{
    if (!kernel_tells_waits()) {
        GTEST_SKIP() << "the kernel does not tell what the program waits in";
    }
    // The descriptor of the terminal is past any that a set of them for select() could hold.
    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    if (descriptors.rlim_max < 1200) {
        GTEST_SKIP() << "1,100 inherited descriptors, which the hard limit of "
                     << descriptors.rlim_max << " does not allow";
    }
    const rlimit raised{std::max<rlim_t>(descriptors.rlim_cur, 1200), descriptors.rlim_max};
    setrlimit(RLIMIT_NOFILE, &raised);
    takes_effect_on_a_terminal_that_reads_nothing(1100);
    setrlimit(RLIMIT_NOFILE, &descriptors);
}

TEST(TerminalTimed, ASignalTakesEffectPromptlyWhereAWriteWaits)
{
    if (!kernel_tells_waits()) {
        GTEST_SKIP() << "the kernel does not tell what the program waits in";
    }
    struct Case {
        const char* name;
        Setting setting;
        // Typed before the signal.
        const char* keys;
        // Where the complaint's write waits.
        Call waits_in;
    };
    Setting stalled_errors;
    stalled_errors.errors_stalled = true;
    const Case cases[] = {
        // Ctrl-S holds all output, the complaint of the typo too.
        {"a complaint on a terminal stopped with Ctrl-S", {}, "\x13x\n", Call::select},
        {"a complaint into a pipe that nobody reads", stalled_errors, "x\n", Call::pipe_write},
    };
    for (const Case& c : cases) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(c.name) + ", " + strsignal(signal));
            Terminal terminal(c.setting);
            ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
            terminal.type(c.keys);
            ASSERT_TRUE(terminal.comes_to_wait_in(c.waits_in)) << "the complaint must be waiting";

            terminal.send(signal);
            ASSERT_TRUE(ends_promptly_by(terminal, signal));
            ASSERT_TRUE(terminal.read_to_end());
            EXPECT_TRUE(hands_the_colours_back(terminal.output()));
        }
    }
}

TEST(TerminalTimed, ASignalTakesEffectPromptlyWhenAnotherReaderTakesTheInput)
{
    if (!no_call_hooks().empty()) {
        GTEST_SKIP() << "the other reader needs a hook in the calculator, and " << no_call_hooks();
    }
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Setting setting;
        setting.input_piped = true;
        setting.call_hook = "take-input";
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        // Woken for the answer, the calculator finds it gone, and waits again.
        terminal.type("1\n");
        ASSERT_TRUE(terminal.waits_for_piped_input());
        terminal.send(signal);
        EXPECT_TRUE(ends_promptly_by(terminal, signal));
    }
}

// Whether every escape sequence in text is one of the program's own, whole.
testing::AssertionResult only_whole_sequences(const std::string& text)
{
    static const std::string sequences[] = {colour, "\033[H", erase_below, "\033[0m"};
    for (std::size_t at = text.find('\033'); at != std::string::npos;
         at = text.find('\033', at + 1)) {
        bool whole = false;
        for (const std::string& sequence : sequences) {
            whole = whole || text.compare(at, sequence.size(), sequence) == 0;
        }
        if (!whole) {
            return testing::AssertionFailure() << "a broken escape sequence at byte " << at << ": "
                                               << testing::PrintToString(text.substr(at, 16));
        }
    }
    return testing::AssertionSuccess();
}

// Checks that a job stopped in the foreground, put in the background and continued there, stops
// with nothing more written; then continues it in the foreground.
void stops_again_in_the_background(Terminal& terminal)
{
    ASSERT_TRUE(terminal.stops_within(patience));
    terminal.read_written();
    const std::size_t stopped = terminal.output().size();
    terminal.move_job(to_background);
    terminal.send(SIGCONT);
    ASSERT_TRUE(terminal.stops_within(patience)) << "it runs on in the background";
    terminal.read_written();
    ASSERT_EQ(terminal.output().size(), stopped) << "written from the background";
    terminal.move_job(to_foreground);
    terminal.send(SIGCONT);
}

TEST(TerminalTimed, StopsAndContinuesRightAfterFgKeepItUnderJobControl)
{
    Setting setting;
    setting.job = Job::foreground;
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    // Ctrl-Z within moments of each fg: the stop may overtake the continue, which the system then
    // discards; back in the foreground, the calculator was continued all the same.
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> pause(0, 2000);
    for (int stop = 0; stop < 1500; ++stop) {
        SCOPED_TRACE(stop);
        terminal.send(SIGTSTP);
        ASSERT_TRUE(terminal.stops_within(patience));
        terminal.read_written();
        terminal.send(SIGCONT);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    }
    // Still under job control, it stops again in the background, and ends as usual.
    terminal.send(SIGTSTP);
    ASSERT_NO_FATAL_FAILURE(stops_again_in_the_background(terminal));
    terminal.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_TRUE(exited_with(terminal.status(), 0));
    const std::string after_first_prompt = transcript("sum").substr(transcript("empty").size());
    EXPECT_TRUE(ends_with(terminal.output(), after_first_prompt + pasted_end + reset));
}

TEST(TerminalTimed, StopsAndContinuesByKillStopAndBgWriteNothingFromTheBackground)
{
    // Each stop takes all that the terminal holds, up to some 64 KiB.
    constexpr int passes = 60000;
    const std::string input = passes_file(passes);
    Terminal terminal(streaming_job(input));
    // A stop that nothing can catch, at any moment of a write, then bg: the calculator learns of
    // it from the continue alone.
    for (int stop = 0; stop < 200; ++stop) {
        SCOPED_TRACE(stop);
        ASSERT_TRUE(terminal.read_at_least(terminal.output().size() + 500));
        terminal.send(SIGSTOP);
        ASSERT_NO_FATAL_FAILURE(stops_again_in_the_background(terminal));
    }
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_TRUE(exited_with(terminal.status(), 0));
    EXPECT_EQ(products_in(text_of(terminal.output())), static_cast<std::size_t>(passes));
    unlink(input.c_str());
}

TEST(TerminalTimed, StopsAndContinuesAtRandomMomentsBreakNoEscapeSequence)
{
    constexpr int passes = 3000;
    const std::string input = passes_file(passes);
    Setting setting = streaming_job(input);
    // The continues go on until the program has ended, during the leak check too.
    setting.leak_check = false;
    Terminal terminal(setting);
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> pause(0, 2000);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int stops = 0;
    // Read a little at a time, the terminal is full most of the time: the program's writes then
    // wait, and the terminal takes what they write a piece at a time.
    for (; stops < 300 && std::chrono::steady_clock::now() < deadline; ++stops) {
        terminal.read_written(1000);
        if (!terminal.try_send(SIGTSTP)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        terminal.read_written(1000);
        if (!terminal.try_send(SIGCONT)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    }
    EXPECT_GE(stops, 100) << "the dialogue ended before the storm was over";
    // A continue that came before the stop it was to end leaves the program stopped, as it
    // would any program, until it is continued once more.
    const auto end = std::chrono::steady_clock::now() + patience;
    while (terminal.running() && std::chrono::steady_clock::now() < end) {
        terminal.try_send(SIGCONT);
        terminal.read_written();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_TRUE(exited_with(terminal.status(), 0));
    EXPECT_TRUE(only_whole_sequences(terminal.output()));
    // Each stop gives the colours back and takes them again, and may show a prompt once more,
    // but the results are all there, in order.
    EXPECT_EQ(products_in(text_of(terminal.output())), static_cast<std::size_t>(passes));
    unlink(input.c_str());
}

}  // namespace
