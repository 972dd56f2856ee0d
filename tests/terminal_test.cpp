// The calculator on a pseudo-terminal, as a user at a terminal runs it: what it writes there
// besides the dialogue, and how it hands the terminal back however it ends or stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include "calculator.h"

namespace {

const std::string colour = "\033[30;46m";
const std::string erase_below = "\033[J";
const std::string reset = "\033[0m\033[J";

// What a clear writes on a window of so many rows: one line end a row from where the cursor is,
// which scrolls all that the window shows into the scrollback, then the cursor home on a window
// now all new lines. With colours it sets them first, and the calculator starts with the same.
std::string clear(std::size_t rows, bool coloured = true)
{
    return (coloured ? colour : "") + std::string(rows, '\n') + "\033[H" + erase_below;
}

std::string start(std::size_t rows) { return clear(rows); }

// Typed in one go, the answers are echoed before the prompts that ask for them, so that the last
// prompt leaves the line open: the program ends it before it hands the terminal back.
const std::string pasted_end = "\n";

// The two passes of transcripts/two_passes.in, as a terminal gets them: cleared between.
std::string two_passes(const std::string& clear_between)
{
    const std::string passes = transcript("two_passes");
    const std::size_t second_pass = passes.find("\n\n\t\t****", 1);
    return passes.substr(0, second_pass) + clear_between + passes.substr(second_pass);
}

constexpr unsigned short window_rows = 8;

enum class Job {
    // The calculator alone in its session, as a terminal window starts it: its stops are discarded.
    none,
    // Started as a shell with job control starts it: in a process group of its own, with a parent
    // in the same session, in the foreground or the background. Only such a job stops.
    foreground,
    background,
    // In the background, in a process group that no parent in the session looks after, once the
    // process that started it has ended: nothing would continue it if it stopped, so its stops
    // are discarded. Whoever runs the test takes it in as its child (PR_SET_CHILD_SUBREAPER).
    orphaned,
};

struct Setting {
    // The environment the calculator gets; nullptr leaves a variable unset.
    const char* term = "xterm";
    const char* no_color = nullptr;
    unsigned short rows = window_rows;
    // Signals that whoever starts the calculator ignores.
    std::vector<int> ignored;
    // Standard error on the terminal too; otherwise thrown away.
    bool errors_shown = true;
    // Standard error into a pipe that is full and that nobody reads, which a write waits on.
    bool errors_stalled = false;
    // Standard input or standard error closed, as the shell's <&- and 2>&- leave them.
    bool input_closed = false;
    bool errors_closed = false;
    // Standard input from a pipe, which type() writes to, rather than from the terminal; or from
    // this file.
    bool input_piped = false;
    std::string input_file;
    Job job = Job::none;
    // Descriptors left open up to this number, as a parent that leaks them leaves them.
    int inherited_descriptors = 0;
    // A folder holding the calculator alone, which it is started in as its root: no /dev, no /proc.
    std::string root;
    // What tests/call_hooks.cpp is to do just before a call starts, or nothing.
    const char* call_hook = nullptr;
    // The most descriptors the calculator may have open, as ulimit -n sets it; 0 for the usual.
    rlim_t descriptor_limit = 0;
    // Standard output a second open of the terminal, for reading only.
    bool output_read_only = false;
};

void set_environment(const char* name, const char* value)
{
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
}

// What the session leader of a job is told to do with its terminal.
constexpr char to_foreground = 'f';
constexpr char to_background = 'b';

// Runs as the session leader of an orphaned job: a child of its starts the job and ends, and the
// leader stays, holding the terminal for its session, until the test is done.
[[noreturn]] void run_orphaned(int report)
{
    const pid_t starter = fork();
    if (starter == 0) {
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            // Once the starter has ended and the test has taken the job in.
            while (getppid() == starter) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            exec_calculator();
        }
        setpgid(job, job);
        static_cast<void>(write(report, &job, sizeof job));
        _exit(0);
    }
    waitpid(starter, nullptr, 0);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        close(stream);
    }
    for (;;) {
        pause();
    }
}

// Runs as the session leader that starts the job and waits for it, as a shell does: it gives the
// terminal to the job or takes it back when it is told, and ends as the job ended.
[[noreturn]] void run_as_job(Job job, int report, int orders)
{
    // Giving the terminal away or taking it back from the background would stop the leader.
    struct sigaction job_action {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTTOU, &ignore, &job_action);
    if (job == Job::orphaned) {
        run_orphaned(report);
    }
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        if (job == Job::foreground) {
            tcsetpgrp(STDOUT_FILENO, getpid());
        }
        sigaction(SIGTTOU, &job_action, nullptr);
        close(orders);
        exec_calculator();
    }
    setpgid(child, child);
    static_cast<void>(write(report, &child, sizeof child));
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        pollfd order{orders, POLLIN, 0};
        char what = 0;
        if (poll(&order, 1, 10) == 1 && read(orders, &what, 1) == 1) {
            tcsetpgrp(STDOUT_FILENO, what == to_foreground ? child : getpgrp());
        }
    }
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

int open_terminal(unsigned short rows, int& slave)
{
    winsize window{};
    window.ws_row = rows;
    window.ws_col = 80;
    int master = -1;
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &window), 0);
    return master;
}

// The calculator on the far side of a pseudo-terminal that neither echoes what is typed nor turns
// line ends into CR LF, so that what is read back is exactly what the program wrote. The child sets
// that up before it starts the program, so type only once the program is at its first prompt.
class Terminal {
public:
    explicit Terminal(const Setting& setting = {})
        : master_(open_terminal(setting.rows, slave_)), report_(make_pipe()), piped_(make_pipe()),
          orders_(make_pipe()), process_([&] { in_child(setting); })
    {
        close(slave_);
        close(report_[1]);
        close(piped_[0]);
        close(orders_[0]);
        keys_ = setting.input_piped ? piped_[1] : master_;
        job_ = process_.pid();
        if (setting.job != Job::none && read(report_[0], &job_, sizeof job_) != sizeof job_) {
            job_ = -1;
        }
        close(report_[0]);
    }

    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    ~Terminal()
    {
        if (job_ > 0 && job_ != process_.pid()) {
            kill(job_, SIGKILL);
        }
        close(master_);
        close(piped_[1]);
        close(orders_[1]);
    }

    // Waits for the program to take the terminal and ask for its first number.
    bool at_first_prompt() { return job_ > 0 && wait_for(transcript("empty")); }

    void type(const std::string& keys) const { ASSERT_TRUE(write_all(keys_, keys)); }

    // Ends piped input; a terminal's input ends when Ctrl-D is typed.
    void close_input()
    {
        if (keys_ == piped_[1]) {
            close(piped_[1]);
            piped_[1] = -1;
        }
    }

    // Reads what the program writes until the whole of it ends with text; false after the
    // patience.
    bool wait_for(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (output_.size() < text.size() ||
               output_.compare(output_.size() - text.size(), text.size(), text) != 0) {
            if (std::chrono::steady_clock::now() > deadline || !read_some(master_, output_)) {
                return false;
            }
        }
        return true;
    }

    // Reads what the program has written by now, without waiting for more, and at most so much
    // of it.
    void read_written(std::size_t most = 65536)
    {
        pollfd readable{master_, POLLIN, 0};
        while (most > 0 && poll(&readable, 1, 0) == 1) {
            char buffer[4096];
            const ssize_t n = read(master_, buffer, std::min(most, sizeof buffer));
            if (n <= 0) {
                return;
            }
            output_.append(buffer, static_cast<std::size_t>(n));
            most -= static_cast<std::size_t>(n);
        }
    }

    void send(int signal) const { ASSERT_TRUE(try_send(signal)); }
    // False once the calculator is gone.
    bool try_send(int signal) const { return kill(job_, signal) == 0; }

    // Has the session leader give the terminal to the job, or take it back, and waits until it has.
    void move_job(char where) const
    {
        ASSERT_EQ(write(orders_[1], &where, 1), 1);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while ((tcgetpgrp(master_) == job_) != (where == to_foreground)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the job was not moved";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Reads what the program writes until there is at least so much of it; false after the
    // patience or at its end.
    bool read_at_least(std::size_t size)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (output_.size() < size) {
            if (std::chrono::steady_clock::now() > deadline || !read_some(master_, output_)) {
                return false;
            }
        }
        return true;
    }

    void resize(unsigned short rows) const
    {
        winsize window{};
        window.ws_row = rows;
        window.ws_col = 80;
        ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &window), 0);
    }

    char state() const { return process_state(job_); }

    bool comes_to_wait_in(Call call) const { return ::comes_to_wait_in(job_, call); }

    // Reads what the program writes until it is stopped, and all that it wrote then; false where
    // it does not stop within the patience.
    bool read_until_stopped()
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (state() != 'T') {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            read_written();
        }
        read_written();
        return true;
    }

    // Stops the terminal's output from outside, as tcflow(TCOOFF) does: the program's writes
    // then wait, as on a terminal whose reader has stalled, until the output is restarted.
    void stop_output() const { flow(TCOOFF); }
    void restart_output() const { flow(TCOON); }

    // Whether the calculator comes to wait with all that was typed read: the terminal's side of
    // the calculator holds nothing unread.
    bool waits_for_input() const
    {
        const int terminal = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        const bool waits = terminal >= 0 && ::waits_for_input(job_, terminal);
        if (terminal >= 0) {
            close(terminal);
        }
        return waits;
    }

    // The highest descriptor of the calculator's that is open on a terminal, or -1.
    int highest_terminal_descriptor() const
    {
        const std::string folder = "/proc/" + std::to_string(job_) + "/fd/";
        int highest = -1;
        for (int descriptor = 0; descriptor < 4096; ++descriptor) {
            char target[64] = {};
            const std::string path = folder + std::to_string(descriptor);
            if (readlink(path.c_str(), target, sizeof target - 1) > 0 &&
                std::strncmp(target, "/dev/pts/", 9) == 0) {
                highest = descriptor;
            }
        }
        return highest;
    }

    // Whether the calculator is stopped, as job control stops it, within the time limit.
    bool stops_within(std::chrono::milliseconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (state() != 'T') {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool running() { return process_.running(); }

    // Reads to the end of the program's output, then waits for it to end.
    bool wait_for_end() { return read_to_end() && process_.wait_for_end(); }

    // Reads until the program's side of the terminal is closed.
    bool read_to_end() { return ::read_to_end(master_, output_); }

    const std::string& output() const { return output_; }
    int status() const { return process_.status(); }
    // Waits for an orphaned job, which the test has taken in as its child, to end.
    bool wait_for_orphan(int& status)
    {
        const bool ended = waitpid(job_, &status, 0) == job_;
        job_ = -1;
        return ended;
    }

private:
    void flow(int action) const
    {
        const int terminal = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0) << std::strerror(errno);
        EXPECT_EQ(tcflow(terminal, action), 0) << std::strerror(errno);
        close(terminal);
    }

    void in_child(const Setting& setting)
    {
        login_tty(slave_);
        close(master_);
        termios settings{};
        tcgetattr(STDIN_FILENO, &settings);
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
        if (setting.input_piped) {
            dup2(piped_[0], STDIN_FILENO);
        } else if (!setting.input_file.empty()) {
            dup2(open(setting.input_file.c_str(), O_RDONLY), STDIN_FILENO);
        }
        for (const int end : {report_[0], piped_[0], piped_[1], orders_[1]}) {
            close(end);
        }
        set_environment("TERM", setting.term);
        set_environment("NO_COLOR", setting.no_color);
        if (setting.call_hook != nullptr) {
            set_environment("LD_PRELOAD", COMPLEXCALC_CALL_HOOKS);
            set_environment("COMPLEXCALC_CALL_HOOK", setting.call_hook);
            // A sanitizer's runtime need not come first.
            set_environment("ASAN_OPTIONS", "verify_asan_link_order=0");
        }
        if (!setting.errors_shown) {
            dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
        }
        if (setting.errors_stalled) {
            std::array<int, 2> stalled = make_pipe();
            fcntl(stalled[1], F_SETFL, O_NONBLOCK);
            while (write(stalled[1], "x", 1) == 1) {
            }
            fcntl(stalled[1], F_SETFL, 0);
            dup2(stalled[1], STDERR_FILENO);
        }
        if (setting.output_read_only) {
            dup2(open(ttyname(STDOUT_FILENO), O_RDONLY | O_NOCTTY), STDOUT_FILENO);
        }
        if (setting.input_closed) {
            close(STDIN_FILENO);
        }
        if (setting.errors_closed) {
            close(STDERR_FILENO);
        }
        for (const int signal : setting.ignored) {
            std::signal(signal, SIG_IGN);
        }
        // The signals that dump core by default leave no core file behind.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (setting.inherited_descriptors > 0) {
            // The test's own ends, closed later, must leave no free place among the filled ones.
            for (int* end : {&report_[1], &orders_[0]}) {
                const int moved = fcntl(*end, F_DUPFD, setting.inherited_descriptors);
                close(*end);
                *end = moved;
            }
            const int null = open("/dev/null", O_RDONLY);
            for (int descriptor = 3; descriptor < setting.inherited_descriptors; ++descriptor) {
                if (fcntl(descriptor, F_GETFD) == -1) {
                    dup2(null, descriptor);
                }
            }
        }
        if (setting.job != Job::none) {
            run_as_job(setting.job, report_[1], orders_[0]);
        }
        close(report_[1]);
        close(orders_[0]);
        if (setting.descriptor_limit > 0) {
            // Whatever the test's own starter left open is closed, so that the limit is exact.
            rlimit descriptors{};
            getrlimit(RLIMIT_NOFILE, &descriptors);
            for (int descriptor = STDERR_FILENO + 1;
                 static_cast<rlim_t>(descriptor) < std::min<rlim_t>(descriptors.rlim_cur, 65536);
                 ++descriptor) {
                close(descriptor);
            }
            descriptors.rlim_cur = setting.descriptor_limit;
            setrlimit(RLIMIT_NOFILE, &descriptors);
        }
        if (!setting.root.empty() &&
            (chroot(setting.root.c_str()) != 0 || chdir("/") != 0 ||
             execl("/complexcalc", "complexcalc", static_cast<char*>(nullptr)) != 0)) {
            _exit(127);
        }
    }

    int slave_ = -1;
    int master_;
    std::array<int, 2> report_;
    std::array<int, 2> piped_;
    std::array<int, 2> orders_;
    Process process_;
    pid_t job_ = -1;
    int keys_ = -1;
    std::string output_;
};

TEST(Terminal, ColoursTheWholeWindowByScrollingWhatItShowedAway)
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

TEST(Terminal, ClearsBetweenPassesKeepingTheScrollbackAndResetsAfterTheFinalPause)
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

TEST(Terminal, EndOfInputEndsTheLineAndResets)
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

TEST(Terminal, TheShellsPromptAndComplaintsStartAtTheLeft)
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

TEST(Terminal, ATypoIsToldAndAskedForAgain)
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

struct Ending {
    int signal;
    // What is typed to send it, or nothing where another process sends it.
    const char* keys;
};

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

// Every signal that ends a process by default, as the system says: all below the real-time
// ones, and the first real-time one, one between and the last.
std::vector<Ending> every_ending()
{
    std::vector<Ending> endings;
    for (const int signal : signals_that(Default::ends)) {
        endings.push_back({signal, signal == SIGINT ? "\x03" : signal == SIGQUIT ? "\x1c" : ""});
    }
    for (const int signal : {SIGRTMIN, SIGRTMIN + 3, SIGRTMAX}) {
        if (default_action(signal) == Default::ends) {
            endings.push_back({signal, ""});
        }
    }
    return endings;
}

bool is_fault(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
           signal == SIGTRAP || signal == SIGSYS || signal == SIGABRT;
}

// Whether the signal is one that Linux has and other systems do not, each where Linux has it.
bool linux_alone(int signal)
{
#ifdef SIGSTKFLT
    if (signal == SIGSTKFLT) {
        return true;
    }
#endif
    return signal == SIGPWR || signal >= SIGRTMIN;
}

// Why the calculator leaves the signal to another, or nothing. An emulator keeps some real-time
// signals for itself, a sanitizer handles the faults, and a portable build leaves Linux's own
// signals to their default: the tests are built as the calculator is, so what this process finds
// holds for it too.
std::string left_to_another(int signal)
{
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0) {
        return "this system does not deliver it";
    }
    if (COMPLEXCALC_PORTABLE && linux_alone(signal)) {
        return "a portable build knows POSIX's signals alone";
    }
    if (is_fault(signal) && ((action.sa_flags & SA_SIGINFO) != 0 || action.sa_handler != SIG_DFL)) {
        return "a sanitizer handles it";
    }
    return "";
}

// A file of so many passes typed ahead, each the product of 1+2j and 3+4j, the last ending the
// dialogue.
std::string passes_file(int passes)
{
    char path[] = "/tmp/complexcalc-passes-XXXXXX";
    const int file = mkstemp(path);
    EXPECT_GE(file, 0);
    std::string input;
    for (int pass = 1; pass <= passes; ++pass) {
        input += pass < passes ? "1 2 3 4 3 1\n" : "1 2 3 4 3 0\n\n";
    }
    EXPECT_TRUE(write_all(file, input));
    close(file);
    return path;
}

// A job in the foreground that streams the passes of the input file.
Setting streaming_job(const std::string& input)
{
    Setting setting;
    setting.input_file = input;
    setting.job = Job::foreground;
    return setting;
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Terminal, EverySignalThatEndsItResetsAndStillEndsItBySignal)
{
    const std::string input = passes_file(5000);
    for (const bool streaming : {false, true}) {
        for (const Ending ending : every_ending()) {
            SCOPED_TRACE(std::string(strsignal(ending.signal)) +
                         (streaming ? ", while it streams output" : ", while it waits"));
            const std::string why = left_to_another(ending.signal);
            if (!why.empty()) {
                std::cout << "skipped: " << strsignal(ending.signal) << ", as " << why << "\n";
                continue;
            }
            // qemu-user 7.2 ends a program that takes a fault's signal between two changes of its
            // signal mask by SIGSEGV now and then, its handler never run: a program of 40 lines
            // that writes with its signals let through around each write shows it, in 1 run of 12
            // under qemu-aarch64, and in none natively.
            const bool under_qemu = std::strstr(COMPLEXCALC_EMULATOR, "qemu") != nullptr;
            if (streaming && is_fault(ending.signal) && under_qemu) {
                std::cout << "skipped: " << strsignal(ending.signal)
                          << " while it streams, which qemu-user cannot deliver reliably\n";
                continue;
            }
            // Waiting, qemu-riscv64 does the same about once in a few hundred runs, never natively:
            // sent SIGILL, the program ended by SIGSEGV with nothing written after the prompt.
            // Under qemu, a run that ends so, by SIGSEGV or the signal sent, is tried again, up to
            // three runs in all.
            int runs_left = is_fault(ending.signal) && under_qemu ? 3 : 1;
            while (runs_left-- > 0) {
                // An emulator reports a signal that dumps core on standard error, as the shell
                // would.
                Setting setting;
                setting.errors_shown = false;
                if (streaming) {
                    setting.input_file = input;
                }
                Terminal terminal(setting);
                if (streaming) {
                    ASSERT_TRUE(terminal.read_at_least(20000)) << terminal.output().size();
                } else {
                    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
                }
                if (*ending.keys != '\0') {
                    terminal.type(ending.keys);
                } else if (!terminal.try_send(ending.signal)) {
                    ASSERT_EQ(errno, EINVAL) << std::strerror(errno);
                    std::cout << "skipped: " << strsignal(ending.signal)
                              << ", as this system cannot send it\n";
                    break;
                }
                ASSERT_TRUE(terminal.wait_for_end());
                const std::string waiting = start(window_rows) + transcript("empty");
                if (runs_left > 0 && !streaming && terminal.output() == waiting &&
                    (killed_by(terminal.status(), ending.signal) ||
                     killed_by(terminal.status(), SIGSEGV))) {
                    std::cout << "tried again: " << strsignal(ending.signal)
                              << " while it waits ended it with its handler unrun, under qemu\n";
                    continue;
                }
                if (streaming) {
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
    }
    unlink(input.c_str());
}

TEST(Terminal, ASignalIgnoredByItsStarterStaysIgnored)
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

TEST(Terminal, ASignalIgnoredByDefaultLeavesItRunning)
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

TEST(Terminal, StoppedItHandsTheTerminalBackAndFgComesBackToThePrompt)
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

TEST(Terminal, ContinuedInTheBackgroundItWritesNothingAndStopsAtItsNextRead)
{
    for (const Stop& stop : ways_to_stop) {
        SCOPED_TRACE(stop.name);
        Terminal terminal(as_job(stop));
        ASSERT_NO_FATAL_FAILURE(stop_at_second_prompt(terminal, stop));
        const std::string stopped = terminal.output();

        // bg: the shell keeps the terminal and continues the job, which stops again at its read.
        terminal.move_job(to_background);
        terminal.send(SIGCONT);
        EXPECT_TRUE(terminal.stops_within(patience));
        EXPECT_TRUE(terminal.running()) << "a read from the background is no read error";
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

TEST(Terminal, AloneOnItsTerminalItRepaintsAfterAStopOnALineOfItsOwn)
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

// The text of what the program wrote, its escape sequences taken out.
std::string text_of(const std::string& output)
{
    std::string text;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t escape = std::min(output.find('\033', at), output.size());
        text.append(output, at, escape - at);
        at = escape < output.size() ? output.find_first_of("mHJ", escape) + 1 : escape;
    }
    return text;
}

// How many results of passes_file() the text holds.
std::size_t products_in(const std::string& text)
{
    std::size_t results = 0;
    for (std::size_t at = text.find("\n-5+10i\n"); at != std::string::npos;
         at = text.find("\n-5+10i\n", at + 1)) {
        ++results;
    }
    return results;
}

TEST(Terminal, StoppedAndContinuedInTheBackgroundMidWriteItWritesNothingMore)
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
            ASSERT_TRUE(terminal.stops_within(patience));
            terminal.read_written();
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

TEST(Terminal, StartedInTheBackgroundItWaitsForTheForegroundToStart)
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

TEST(Terminal, InTheBackgroundWithSigttouIgnoredItRunsThePlainDialogue)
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

TEST(Terminal, InAnOrphanedBackgroundGroupItRunsThePlainDialogue)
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

// Whether the last colours that the output sets are the terminal's own.
testing::AssertionResult hands_the_colours_back(const std::string& output)
{
    const std::size_t reset_at = output.rfind(reset);
    const std::size_t colour_at = output.rfind(colour);
    if (reset_at != std::string::npos && (colour_at == std::string::npos || colour_at < reset_at)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the terminal is left in the program's colours";
}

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

TEST(Terminal, ASignalTakesEffectPromptlyOnATerminalThatReadsNothing)
{
    if (!kernel_tells_waits()) {
        GTEST_SKIP() << "the kernel does not tell what the program waits in";
    }
    const std::string input = passes_file(5000);
    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    for (const int inherited : {0, 1100}) {
        // The descriptor of the terminal is past any that a set of them for select() could hold.
        if (inherited > 0 && descriptors.rlim_max < 1200) {
            std::cout << "skipped: 1,100 inherited descriptors, which the hard limit of "
                      << descriptors.rlim_max << " does not allow\n";
            continue;
        }
        const rlimit raised{std::max<rlim_t>(descriptors.rlim_cur, 1200), descriptors.rlim_max};
        setrlimit(RLIMIT_NOFILE, inherited > 0 ? &raised : &descriptors);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGTSTP}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", " + std::to_string(inherited) +
                         " descriptors inherited");
            Setting setting;
            setting.input_file = input;
            setting.errors_shown = false;
            setting.inherited_descriptors = inherited;
            setting.job = signal == SIGTSTP ? Job::foreground : Job::none;
            Terminal terminal(setting);
            // Nothing is read from the terminal: the program fills it, and waits for it to take
            // more.
            ASSERT_TRUE(terminal.comes_to_wait_in(Call::select))
                << "the program's write must be waiting";
            if (inherited > 0) {
                EXPECT_GE(terminal.highest_terminal_descriptor(), inherited)
                    << "the program's own descriptors must lie past the inherited ones";
            }

            terminal.send(signal);
            if (signal == SIGTSTP) {
                // It stops once the terminal has taken the reset, when it is read again.
                ASSERT_TRUE(terminal.read_until_stopped());
                EXPECT_TRUE(ends_with(terminal.output(), reset));
                continue;
            }
            ASSERT_TRUE(ends_promptly_by(terminal, signal));
            // Read again, the terminal shows what it still holds, and ends in its own colours.
            ASSERT_TRUE(terminal.read_to_end());
            EXPECT_TRUE(hands_the_colours_back(terminal.output()));
        }
    }
    setrlimit(RLIMIT_NOFILE, &descriptors);
    unlink(input.c_str());
}

TEST(Terminal, ASignalTakesEffectPromptlyWhereAReadOrAWriteWaits)
{
    struct Case {
        const char* name;
        Setting setting;
        // Typed before the signal, each piece a moment after the one before.
        std::vector<std::string> keys;
        // Whether the terminal takes the reset: not while it is stopped.
        bool reset_shown;
    };
    Setting stalled_errors;
    stalled_errors.errors_stalled = true;
    const Case cases[] = {
        // Ctrl-S holds all output, the complaint of the typo too.
        {"a complaint on a terminal stopped with Ctrl-S", {}, {"\x13", "x\n"}, false},
        {"a complaint into a pipe that nobody reads", stalled_errors, {"x\n"}, true},
    };
    for (const Case& c : cases) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(c.name) + ", " + strsignal(signal));
            Terminal terminal(c.setting);
            ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
            for (const std::string& keys : c.keys) {
                terminal.type(keys);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(terminal.state(), 'S') << "the calculator must be waiting";

            terminal.send(signal);
            const testing::AssertionResult ended = ends_promptly_by(terminal, signal);
            EXPECT_TRUE(ended);
            if (ended && c.reset_shown) {
                ASSERT_TRUE(terminal.read_to_end());
                EXPECT_TRUE(hands_the_colours_back(terminal.output()));
            }
        }
    }
}

// How the tests below stop the terminal's output: Ctrl-S, typed, or tcflow() from outside.
enum class OutputStop { ctrl_s, tcooff };

void stop_output(Terminal& terminal, OutputStop how)
{
    if (how == OutputStop::ctrl_s) {
        terminal.type("\x13");
    } else {
        terminal.stop_output();
    }
}

// Ctrl-Q restarts what Ctrl-S stopped, TCOON what TCOOFF stopped.
void restart_output(Terminal& terminal, OutputStop how)
{
    if (how == OutputStop::ctrl_s) {
        terminal.type("\x11");
    } else {
        terminal.restart_output();
    }
}

TEST(Terminal, EndedWhileTheTerminalsOutputIsStoppedItRestartsItAndResets)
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
            ASSERT_TRUE(terminal.comes_to_wait_in(Call::read_or_write));
            terminal.send(signal);
            ASSERT_TRUE(terminal.wait_for_end());
            EXPECT_TRUE(ends_with(terminal.output(), reset)) << terminal.output();
            EXPECT_TRUE(killed_by(terminal.status(), signal));
        }
    }
}

TEST(Terminal, AFaultWhileTheTerminalsOutputIsStoppedRestartsItAndResets)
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

TEST(Terminal, AStopWaitsUntilAStalledTerminalTakesTheReset)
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

// Why the calls of the calculator cannot be hooked, or nothing.
std::string no_call_hooks()
{
    if (*COMPLEXCALC_CALL_HOOKS == '\0') {
        return "the calculator is linked statically or run through an emulator";
    }
    return "";
}

TEST(Terminal, ASignalTakesEffectPromptlyWhenAnotherReaderTakesTheInput)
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
        // Woken for the answer, the calculator finds it gone.
        terminal.type("1\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        terminal.send(signal);
        EXPECT_TRUE(ends_promptly_by(terminal, signal));
    }
}

TEST(Terminal, ASignalJustBeforeAWriteToAStalledTerminalTakesEffect)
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
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (terminal.running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(terminal.running()) << "the signal took no effect";
        EXPECT_TRUE(killed_by(terminal.status(), signal));
    }
}

TEST(Terminal, ASignalAsSoonAsItsHandlerIsInstalledTakesEffect)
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

TEST(Terminal, WhereItsLayerCannotHaveAPipeItRunsThePlainDialogue)
{
    if (!no_call_hooks().empty()) {
        GTEST_SKIP() << "failing the pipe needs a hook in the calculator, and " << no_call_hooks();
    }
    Setting setting;
    setting.call_hook = "no-pipe";
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), transcript("sum") + pasted_end);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(Terminal, StoppedJustAfterAWriteItPaintsOnceAndEndsInItsOwnColours)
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

TEST(Terminal, AClosedStandardStreamIsNotTakenForTheTerminal)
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

TEST(Terminal, StopsAndContinuesRightAfterFgKeepItUnderJobControl)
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

TEST(Terminal, StopsAndContinuesByKillStopAndBgWriteNothingFromTheBackground)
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

TEST(Terminal, StopsAndContinuesAtRandomMomentsBreakNoEscapeSequence)
{
    constexpr int passes = 3000;
    const std::string input = passes_file(passes);
    Terminal terminal(streaming_job(input));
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

TEST(Terminal, WithATerminalThatCannotBeOpenedAgainItStillColoursClearsAndResets)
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

TEST(Terminal, WithTooFewDescriptorsForItsLayerItRunsThePlainDialogue)
{
    if (*COMPLEXCALC_EMULATOR != '\0') {
        GTEST_SKIP() << "the emulator needs descriptors of its own, more than the limits tried";
    }
    // Three for the standard streams, and what the terminal layer needs besides: its own
    // description of the terminal, an empty pipe and a copy of each stream.
    for (const rlim_t limit : {4U, 5U, 6U, 7U, 8U}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit));
        Setting setting;
        setting.descriptor_limit = limit;
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        terminal.type("1 2 3 4 1 0\n\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), transcript("sum") + pasted_end);
        EXPECT_TRUE(exited_with(terminal.status(), 0));
    }
}

TEST(Terminal, AStandardOutputOpenForReadingOnlyIsNotWritten)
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

TEST(Terminal, NoColorAndTermDecideWhichEscapesItWrites)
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
