// The calculator on a terminal, ended or left running by signals: every signal that ends it hands
// the terminal back in its own colours first, however the terminal stands.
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

// What the system's default action does with a signal, asked of it: a child that raises it is
// seen to end, to stop or to go on.
enum class Default { ends, stops, goes_on, cannot_be_raised };

Default default_action(int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigset_t none{};
        sigemptyset(&none);
        const rlimit no_core{0, 0};
        if (sigaction(signal, &action, nullptr) != 0 ||
            sigprocmask(SIG_SETMASK, &none, nullptr) != 0 ||
            setrlimit(RLIMIT_CORE, &no_core) != 0) {
            _exit(2);
        }
        raise(signal);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return Default::stops;
    }
    if (WIFSIGNALED(status)) {
        return Default::ends;
    }
    return WEXITSTATUS(status) == 0 ? Default::goes_on : Default::cannot_be_raised;
}

// The signals below the real-time ones whose default action is the one given, as the system says,
// but SIGKILL and SIGSTOP, which nothing can catch.
std::vector<int> signals_that(Default action)
{
    std::vector<int> found;
    for (int signal = 1; signal < SIGRTMIN; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP && default_action(signal) == action) {
            found.push_back(signal);
        }
    }
    return found;
}

// A signal that ends the calculator, and how it comes.
struct Ending {
    int signal;
    // What is typed to send it, or nothing where another process sends it.
    const char* keys;
    // Whether it comes while the calculator streams output, or while it waits at its prompt.
    bool streaming;
};

// Every signal that ends a process by default, as the system says: all below the real-time
// ones, and the first real-time one, one between and the last; each while the calculator waits
// and while it streams. Ctrl-C and Ctrl-\ send theirs from the keyboard, and kill sends SIGINT
// too.
std::vector<Ending> every_ending()
{
    std::vector<int> ending = signals_that(Default::ends);
    for (const int signal : {SIGRTMIN, SIGRTMIN + 3, SIGRTMAX}) {
        if (default_action(signal) == Default::ends) {
            ending.push_back(signal);
        }
    }
    std::vector<Ending> endings;
    for (const bool streaming : {false, true}) {
        for (const int signal : ending) {
            const char* const keys = signal == SIGINT ? "\x03" : signal == SIGQUIT ? "\x1c" : "";
            endings.push_back({signal, keys, streaming});
            if (signal == SIGINT) {
                endings.push_back({signal, "", streaming});
            }
        }
    }
    return endings;
}

// The test's name for an ending: SIGHUP_WhileItWaits, SIGINT_Typed_WhileItStreams, SIGRTMIN_3.
std::string name_of(const testing::TestParamInfo<Ending>& info)
{
    const Ending& ending = info.param;
    std::string name;
    if (ending.signal == SIGRTMAX) {
        name = "SIGRTMAX";
    } else if (ending.signal >= SIGRTMIN) {
        name =
            "SIGRTMIN" + (ending.signal > SIGRTMIN ? "_" + std::to_string(ending.signal - SIGRTMIN)
                                                   : std::string());
    } else {
        const char* const abbreviation = sigabbrev_np(ending.signal);
        name = abbreviation != nullptr ? std::string("SIG") + abbreviation
                                       : "signal_" + std::to_string(ending.signal);
    }
    return name + (*ending.keys != '\0' ? "_Typed" : "") +
           (ending.streaming ? "_WhileItStreams" : "_WhileItWaits");
}

class TerminalEndingSignal : public testing::TestWithParam<Ending> {
protected:
    static void SetUpTestSuite() { input = passes_file(5000); }
    static void TearDownTestSuite() { unlink(input.c_str()); }
    // The passes that the calculator streams.
    static std::string input;
};

std::string TerminalEndingSignal::input;

TEST_P(TerminalEndingSignal, ResetsAndStillEndsItBySignal)
{
    const Ending ending = GetParam();
    const std::string why = left_to_another(ending.signal);
    if (!why.empty()) {
        GTEST_SKIP() << "the calculator leaves " << strsignal(ending.signal) << " alone, as "
                     << why;
    }
    // qemu-user 7.2 ends a program that takes a fault's signal between two changes of its signal
    // mask by SIGSEGV now and then, its handler never run: a program of 40 lines that writes with
    // its signals let through around each write shows it, in 1 run of 12 under qemu-aarch64, and
    // in none natively.
    const bool under_qemu = std::strstr(COMPLEXCALC_EMULATOR, "qemu") != nullptr;
    if (ending.streaming && is_fault(ending.signal) && under_qemu) {
        GTEST_SKIP() << "qemu-user cannot deliver a fault's signal reliably to a program that "
                        "streams";
    }
    // Waiting, qemu-riscv64 does the same about once in a few hundred runs, never natively: sent
    // SIGILL, the program ended by SIGSEGV with nothing written after the prompt. Under qemu, a
    // run that ends so, by SIGSEGV or the signal sent, is tried again, up to three runs in all.
    int runs_left = is_fault(ending.signal) && under_qemu ? 3 : 1;
    while (runs_left-- > 0) {
        // An emulator reports a signal that dumps core on standard error, as the shell would.
        Setting setting;
        setting.errors_shown = false;
        if (ending.streaming) {
            setting.input_file = input;
        }
        Terminal terminal(setting);
        if (ending.streaming) {
            ASSERT_TRUE(terminal.read_at_least(20000)) << terminal.output().size();
        } else {
            ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        }
        if (*ending.keys != '\0') {
            terminal.type(ending.keys);
        } else if (!terminal.try_send(ending.signal)) {
            ASSERT_EQ(errno, EINVAL) << std::strerror(errno);
            GTEST_SKIP() << "this system cannot send " << strsignal(ending.signal);
        }
        ASSERT_TRUE(terminal.wait_for_end());
        const std::string waiting = start(window_rows) + transcript("empty");
        if (runs_left > 0 && !ending.streaming && terminal.output() == waiting &&
            (killed_by(terminal.status(), ending.signal) ||
             killed_by(terminal.status(), SIGSEGV))) {
            std::cout << "tried again: " << strsignal(ending.signal)
                      << " while it waits ended it with its handler unrun, under qemu\n";
            continue;
        }
        if (ending.streaming) {
            EXPECT_TRUE(ends_with(terminal.output(), reset));
        } else if (ending.signal == SIGINT && *ending.keys != '\0') {
            // After a job that Ctrl-C ended, the shell itself ends the line.
            EXPECT_EQ(terminal.output(), waiting + reset);
        } else {
            // The line that the prompt left open is ended, for the shell's message.
            EXPECT_EQ(terminal.output(), waiting + "\n" + reset);
        }
        EXPECT_TRUE(killed_by(terminal.status(), ending.signal));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Every, TerminalEndingSignal, testing::ValuesIn(every_ending()), name_of);

TEST(TerminalSignals, ASignalIgnoredByItsStarterStaysIgnored)
{
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGTSTP}) {
        SCOPED_TRACE(strsignal(signal));
        Setting setting;
        setting.ignored = {signal};
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        terminal.send(signal);
        terminal.type("1 2 3 4 1 0\n\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), start(window_rows) + transcript("sum") + pasted_end + reset);
        EXPECT_TRUE(exited_with(terminal.status(), 0));
    }
}

TEST(TerminalSignals, ASignalIgnoredByDefaultLeavesItRunning)
{
    // SIGCONT, which also goes on, is the continue after a stop, tested with the stops.
    for (const int signal : signals_that(Default::goes_on)) {
        if (signal == SIGCONT) {
            continue;
        }
        SCOPED_TRACE(strsignal(signal));
        Terminal terminal;
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        terminal.send(signal);
        terminal.type("1 2 3 4 1 0\n\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_TRUE(exited_with(terminal.status(), 0));
        EXPECT_TRUE(
            ends_with(terminal.output(),
                      transcript("sum").substr(transcript("empty").size()) + pasted_end + reset));
    }
}

TEST(TerminalSignals, EndedWhileTheTerminalsOutputIsStoppedItRestartsItAndResets)
{
    // A signal from outside, which unlike Ctrl-C restarts nothing: as it ends, the program itself
    // restarts the output that Ctrl-S or TCOOFF stopped, and hands the colours back.
    for (const OutputStop how : {OutputStop::ctrl_s, OutputStop::tcooff}) {
        for (const int signal : {SIGTERM, SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2}) {
            SCOPED_TRACE(std::string(how == OutputStop::ctrl_s ? "Ctrl-S, " : "TCOOFF, ") +
                         strsignal(signal));
            Terminal terminal;
            ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
            stop_output(terminal, how);
            ASSERT_TRUE(terminal.comes_to_wait_in(Call::terminal_read));
            terminal.send(signal);
            ASSERT_TRUE(terminal.wait_for_end());
            EXPECT_TRUE(ends_with(terminal.output(), reset)) << terminal.output();
            EXPECT_TRUE(killed_by(terminal.status(), signal));
        }
    }
}

TEST(TerminalSignals, AFaultWhileTheTerminalsOutputIsStoppedRestartsItAndResets)
{
    if (std::strstr(COMPLEXCALC_EMULATOR, "qemu") != nullptr) {
        GTEST_SKIP() << "qemu-user now and then ends a program that takes a fault's signal "
                        "with its handler unrun";
    }
    if (!left_to_another(SIGSEGV).empty()) {
        GTEST_SKIP() << "the calculator leaves SIGSEGV alone, as " << left_to_another(SIGSEGV);
    }
    Setting setting;
    setting.errors_shown = false;
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.stop_output();
    terminal.send(SIGSEGV);
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_TRUE(ends_with(terminal.output(), "\n" + reset)) << terminal.output();
    EXPECT_TRUE(killed_by(terminal.status(), SIGSEGV));
}

TEST(TerminalSignals, ASignalJustBeforeAWriteToAStalledTerminalTakesEffect)
{
    if (!no_call_hooks().empty()) {
        GTEST_SKIP() << "landing the signal needs a hook in the calculator, and "
                     << no_call_hooks();
    }
    // The terminal cannot be opened a second time, so that the calculator writes to standard
    // output itself; Ctrl-S and the signal come just before its first write.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Setting setting;
        const std::string hook = "stall-and-signal=" + std::to_string(signal);
        setting.call_hook = hook.c_str();
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.wait_for_end()) << "the signal took no effect";
        EXPECT_TRUE(killed_by(terminal.status(), signal));
        // As it ends, it restarts the output that was stopped, and hands the colours back.
        EXPECT_TRUE(ends_with(terminal.output(), reset)) << terminal.output();
    }
}

TEST(TerminalSignals, ASignalAsSoonAsItsHandlerIsInstalledTakesEffect)
{
    if (!no_call_hooks().empty()) {
        GTEST_SKIP() << "landing the signal needs a hook in the calculator, and "
                     << no_call_hooks();
    }
    for (const int signal : {SIGTERM, SIGINT, SIGTSTP}) {
        SCOPED_TRACE(strsignal(signal));
        Setting setting;
        const std::string hook = "signal-on-handler=" + std::to_string(signal);
        setting.call_hook = hook.c_str();
        setting.job = Job::foreground;
        Terminal terminal(setting);
        if (signal == SIGTSTP) {
            ASSERT_TRUE(terminal.stops_within(patience));
            terminal.send(SIGCONT);
            ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
            terminal.send(SIGTERM);
            ASSERT_TRUE(terminal.wait_for_end());
            EXPECT_TRUE(killed_by(terminal.status(), SIGTERM));
            continue;
        }
        ASSERT_TRUE(terminal.wait_for_end()) << "the signal took no effect";
        EXPECT_TRUE(killed_by(terminal.status(), signal));
        EXPECT_TRUE(hands_the_colours_back(terminal.output()) || terminal.output().empty());
    }
}

}  // namespace
