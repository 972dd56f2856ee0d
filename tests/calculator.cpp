/*
 * Runs the calculator as a child process and gives the tests ways to feed it, watch it and judge
 * its end. A child is forked, its streams are set up by the caller's function, and the program
 * then replaces it; the parent polls for its end and keeps the wait status, which the last
 * functions turn into test results. Blocking states are read from /proc, so a test can act once
 * the calculator really sleeps. Waits for a state, an end or the end of output share one deadline,
 * patience, so a hung child fails a test rather than stopping the run.
 */
#include "calculator.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tests write to calculators that may have stopped reading: a write then fails, and the test
// says what that means, rather than end by the signal. Each calculator is started with the signal's
// default action, unless its test says otherwise.
class NoBrokenPipeSignal : public testing::Environment {
public:
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};

// Initialised before main, so the environment is registered by the time the tests run. GoogleTest
// takes ownership of the object and deletes it, so nothing here may.
const testing::Environment* const no_broken_pipe_signal =
    testing::AddGlobalTestEnvironment(new NoBrokenPipeSignal);

}  // namespace

void exec_calculator(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command;
    std::istringstream emulator(COMPLEXCALC_EMULATOR);
    // Splits the definition at each bar, so a value like a|b gives two arguments and a part may
    // contain blanks. An empty definition gives no part, and the program itself then comes first.
    for (std::string part; std::getline(emulator, part, '|');) {
        command.push_back(part);
    }
    command.emplace_back(COMPLEXCALC_PROGRAM);
    command.insert(command.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of command, which must not change or grow from here on.
    std::vector<char*> argv;
    for (std::string& part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    execvp(argv.front(), argv.data());
    // Reached only when execvp failed. _exit skips the exit handlers and the flushing of buffers
    // that the fork copied from the test program, which would otherwise write its pending output
    // twice.
    _exit(127);
}

Process::Process(const std::function<void()>& prepare, const std::vector<std::string>& arguments)
{
    // A failed fork leaves -1 here: started() is then false and the destructor has nothing to
    // kill.
    pid_ = fork();
    if (pid_ == 0) {
        // An ignored signal stays ignored across exec, so the test program's setting would reach
        // the calculator. This comes before prepare so that prepare can still choose otherwise.
        std::signal(SIGPIPE, SIG_DFL);
        prepare();
        exec_calculator(arguments);
    }
}

Process::~Process()
{
    // Once the child has been waited for, its number may belong to another process, so only a
    // child not yet reaped is killed. The wait afterwards keeps it from staying behind as a
    // zombie.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Process::running()
{
    // WNOHANG makes wait4 return 0 while the child runs. When it has ended, this call reaps it and
    // fills in status and usage, which can happen only once; ended_ keeps later calls from asking
    // again.
    if (!ended_ && wait4(pid_, &status_, WNOHANG, &usage_) == pid_) {
        ended_ = true;
    }
    return !ended_;
}

bool Process::wait_for_end()
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // With no descriptors, poll is just a sleep of 10 milliseconds.
        poll(nullptr, 0, 10);
    }
    return true;
}

char process_state(pid_t pid)
{
    // The line starts like "12 (name) S", so the third word is the state as long as the name holds
    // no blank. If the process is gone the file cannot be read and the question mark remains.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number;
    std::string name;
    char state = '?';
    stat >> number >> name >> state;
    return state;
}

namespace {

// The kernel function that the process sleeps in, as /proc names it: "0" where it runs, or where
// the kernel keeps such names to itself.
std::string sleeping_in(pid_t pid)
{
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string name;
    wchan >> name;
    return name;
}

bool sleeps_in(const std::string& function, Call call)
{
    switch (call) {
    case Call::select:
        // Compares only the beginning, since the compiler may add a suffix to the kernel's
        // function name, as in poll_schedule_timeout.constprop.0.
        return function.rfind("poll_schedule_timeout", 0) == 0 || function == "do_select";
    case Call::terminal_read:
        return function == "wait_woken" || function == "n_tty_read";
    // Newer kernels name them anon_pipe_read and anon_pipe_write.
    case Call::pipe_read:
        return function.find("pipe_read") != std::string::npos;
    case Call::pipe_write:
        return function.find("pipe_write") != std::string::npos;
    }
    return false;
}

}  // namespace

bool kernel_tells_waits()
{
    // A child that does nothing but pause is sure to fall asleep, so a name must show up for it if
    // the kernel gives names at all.
    const pid_t child = fork();
    if (child == 0) {
        pause();
        _exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string function;
    // "0" may only mean that the child is not asleep yet, so it is asked again until the deadline.
    // An unreadable file gives an empty name, which ends the loop at once and counts as no answer.
    while ((function = sleeping_in(child)) == "0" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return !function.empty() && function != "0";
}

bool comes_to_wait_in(pid_t pid, Call call)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!(process_state(pid) == 'S' && sleeps_in(sleeping_in(pid), call))) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool waits_for_input(pid_t pid, int input)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        int unread = -1;
        // Sleeping alone is not enough, as the process may sleep elsewhere with input still
        // pending. FIONREAD counts the bytes not yet read, and the -1 set before cannot pass for
        // an empty pipe.
        if (process_state(pid) == 'S' && ioctl(input, FIONREAD, &unread) == 0 && unread == 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool read_some(int fd, std::string& text)
{
    pollfd readable{fd, POLLIN, 0};
    // Nothing within 100 milliseconds is not the end, so the caller may try again. A closed other
    // side makes poll return too, and the read below then tells the end.
    if (poll(&readable, 1, 100) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A pipe at its end reads 0, while a terminal whose other side has closed gives an error on
    // Linux; both count as the end.
    if (n <= 0) {
        return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool read_to_end(int fd, std::string& text)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (read_some(fd, text)) {
        // Checked after each piece as well as after each empty wait, so a calculator that never
        // stops writing is also cut off.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
    }
    return true;
}

std::array<int, 2> make_pipe()
{
    std::array<int, 2> ends{-1, -1};
    EXPECT_EQ(pipe(ends.data()), 0);
    return ends;
}

bool write_all(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part of the text, so each round goes on from the first byte not
        // yet taken.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A file that cannot be opened gives an empty string, not an error.
std::string contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string transcript(const std::string& name)
{
    return contents(std::string(COMPLEXCALC_TRANSCRIPTS) + "/" + name + ".out");
}

std::string transcript_input(const std::string& name)
{
    return std::string(COMPLEXCALC_TRANSCRIPT_INPUTS) + "/" + name + ".in";
}

namespace {

std::string described(int wait_status)
{
    if (WIFEXITED(wait_status)) {
        return "it exited with " + std::to_string(WEXITSTATUS(wait_status));
    }
    if (WIFSIGNALED(wait_status)) {
        return std::string("it was ended by ") + strsignal(WTERMSIG(wait_status));
    }
    return "it neither exited nor was ended by a signal";
}

}  // namespace

testing::AssertionResult exited_with(int wait_status, int code)
{
    // The exit code has a meaning only if the process exited, so that is asked first; a process
    // ended by a signal never matches a code.
    if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == code) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << described(wait_status) << ", not with " << code;
}

testing::AssertionResult killed_by(int wait_status, int signal)
{
    if (WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << described(wait_status) << ", not by " << strsignal(signal);
}
