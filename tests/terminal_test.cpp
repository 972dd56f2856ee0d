// The calculator on a pseudo-terminal, as a user at a terminal runs it: what it writes there
// besides the dialogue, and how it hands the terminal back however it ends or stops.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "calculator.h"

namespace {

const std::string colour = "\033[30;46m";
const std::string erase_below = "\033[J";
const std::string clear = "\033[H\033[2J\033[3J";
const std::string reset = "\033[0m\033[J";

// What the calculator writes first on a window of so many rows: the colours, then every row
// scrolled up into the scrollback, then the cursor home on a window now all in the colours.
std::string start(int rows)
{
    return colour + "\033[" + std::to_string(rows) + ";1H" +
           std::string(static_cast<std::size_t>(rows), '\n') + "\033[H" + erase_below;
}

// The two passes of transcripts/two_passes.in, as a terminal gets them: cleared between.
std::string two_passes()
{
    const std::string passes = transcript("two_passes");
    const std::size_t second_pass = passes.find("\n\n\t\t****", 1);
    return passes.substr(0, second_pass) + clear + passes.substr(second_pass);
}

constexpr unsigned short window_rows = 8;

struct Setting {
    // The environment the calculator gets; nullptr leaves a variable unset.
    const char* term = "xterm";
    const char* no_color = nullptr;
    unsigned short rows = window_rows;
    // Signals that whoever starts the calculator ignores.
    std::vector<int> ignored;
    // Standard error on the terminal too; otherwise thrown away.
    bool errors_shown = true;
    // Standard input from a pipe, which type() writes to, rather than from the terminal.
    bool input_piped = false;
    // Started as a shell with job control starts it: in a process group of its own, in the
    // foreground, with a parent in the same session. Only such a job stops on Ctrl-Z.
    bool job = false;
};

void set_environment(const char* name, const char* value)
{
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
}

// Runs in the session leader that starts the job and waits for it, and ends as the job ended.
[[noreturn]] void run_as_job(int report)
{
    const pid_t job = fork();
    if (job == 0) {
        // Taking the terminal from the background would stop the job before it starts.
        signal(SIGTTOU, SIG_IGN);
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        exec_calculator();
    }
    static_cast<void>(write(report, &job, sizeof job));
    int status = 0;
    waitpid(job, &status, 0);
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// The calculator on the far side of a pseudo-terminal that neither echoes what is typed nor turns
// line ends into CR LF, so that what is read back is exactly what the program wrote. The child sets
// that up before it starts the program, so type only once the program is at its first prompt.
class Terminal {
public:
    explicit Terminal(const Setting& setting = {})
    {
        int report[2];
        int piped[2];
        if (pipe(report) != 0 || pipe(piped) != 0) {
            return;
        }
        winsize window{};
        window.ws_row = setting.rows;
        window.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &window);
        keys_ = master_;
        if (pid_ == 0) {
            close(report[0]);
            termios settings{};
            tcgetattr(STDIN_FILENO, &settings);
            settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            tcsetattr(STDIN_FILENO, TCSANOW, &settings);
            if (setting.input_piped) {
                dup2(piped[0], STDIN_FILENO);
            }
            close(piped[0]);
            close(piped[1]);
            set_environment("TERM", setting.term);
            set_environment("NO_COLOR", setting.no_color);
            if (!setting.errors_shown) {
                dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
            }
            std::signal(SIGPIPE, SIG_DFL);
            for (const int signal : setting.ignored) {
                std::signal(signal, SIG_IGN);
            }
            // The signals that dump core by default leave no core file behind.
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            if (setting.job) {
                run_as_job(report[1]);
            }
            exec_calculator();
        }
        close(report[1]);
        close(piped[0]);
        if (setting.input_piped) {
            keys_ = piped[1];
        } else {
            close(piped[1]);
        }
        job_ = pid_;
        if (setting.job && read(report[0], &job_, sizeof job_) != sizeof job_) {
            job_ = -1;
        }
        close(report[0]);
    }

    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    ~Terminal()
    {
        if (pid_ > 0 && !ended_) {
            kill(job_, SIGKILL);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            close(master_);
        }
        close_input();
    }

    // Waits for the program to take the terminal and ask for its first number.
    bool at_first_prompt() { return pid_ > 0 && job_ > 0 && wait_for(transcript("empty")); }

    void type(const std::string& keys) const
    {
        ASSERT_EQ(write(keys_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Ends piped input; a terminal's input ends when Ctrl-D is typed.
    void close_input()
    {
        if (keys_ != master_ && keys_ >= 0) {
            close(keys_);
        }
        keys_ = master_;
    }

    // Reads what the program writes until the whole of it ends with text; false after 5 s without.
    bool wait_for(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (output_.size() < text.size() ||
               output_.compare(output_.size() - text.size(), text.size(), text) != 0) {
            if (std::chrono::steady_clock::now() > deadline || !read_some()) {
                return false;
            }
        }
        return true;
    }

    void send(int signal) const { ASSERT_EQ(kill(job_, signal), 0); }

    // Whether the calculator is stopped, as job control stops it.
    bool stopped() const
    {
        std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
        std::string pid;
        std::string name;
        char state = '?';
        stat >> pid >> name >> state;
        return state == 'T';
    }

    bool running()
    {
        if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
            ended_ = true;
        }
        return !ended_;
    }

    // Reads to the end of the program's output, then waits for it to end; false after 5 s.
    bool wait_for_end()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!read_some()) {
                ended_ = ended_ || waitpid(pid_, &status_, 0) == pid_;
                return ended_;
            }
        }
        return false;
    }

    const std::string& output() const { return output_; }
    int status() const { return status_; }

private:
    // False once the program's side of the terminal is closed.
    bool read_some()
    {
        pollfd readable{master_, POLLIN, 0};
        if (poll(&readable, 1, 100) <= 0) {
            return true;
        }
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    pid_t job_ = -1;
    int master_ = -1;
    int keys_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string output_;
};

TEST(Terminal, ColoursTheWholeWindowByScrollingWhatItShowedAway)
{
    struct Case {
        unsigned short rows;
        int scrolled;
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

TEST(Terminal, ClearsBetweenPassesAndResetsAfterTheFinalPause)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    const std::string dialogue = start(window_rows) + two_passes();
    terminal.type("1 2 3 4 1 1 5 6 7 8 3 0\n");
    ASSERT_TRUE(terminal.wait_for(dialogue)) << terminal.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(terminal.running()) << "the program must wait for one more line";

    terminal.type("\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), dialogue + reset);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(Terminal, EndOfInputEndsTheLineAndResets)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    const std::string dialogue =
        start(window_rows) + transcript("sum") + clear + transcript("empty");
    terminal.type("1 2 3 4 1 1\n");
    ASSERT_TRUE(terminal.wait_for(dialogue)) << terminal.output();

    terminal.type("\x04");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), dialogue + "\n" + reset);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(Terminal, ATypoIsToldAndAskedForAgain)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    const std::string message =
        "complexcalc: 'x1.5' is not a whole number from -2147483648 to 2147483647\n";
    // The whole line of the typo is dropped, the numbers after it too.
    const std::string prompt = "a+bj:\n a ra vared konid:";
    const std::string sum = transcript("sum");
    terminal.type("x1.5 7 8\n");
    ASSERT_TRUE(terminal.wait_for(message + prompt)) << terminal.output();

    terminal.type("1 2 3 4 1 0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), start(window_rows) + transcript("empty") + message +
                                     sum.substr(sum.find(prompt)) + reset);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(Terminal, BadInputFromAPipeResetsBeforeItsMessage)
{
    Setting setting;
    setting.input_piped = true;
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    terminal.type("x\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(),
              start(window_rows) + transcript("empty") + reset +
                  "complexcalc: 'x' is not a whole number from -2147483648 to 2147483647\n");
    EXPECT_TRUE(exited_with(terminal.status(), 1));
}

struct Ending {
    int signal;
    // What is typed to send it, or nothing where another process sends it.
    const char* keys;
};

TEST(Terminal, EverySignalThatEndsItResetsAndStillEndsItBySignal)
{
    const Ending endings[] = {
        {SIGINT, "\x03"}, {SIGQUIT, "\x1c"}, {SIGHUP, ""},  {SIGTERM, ""},
        {SIGUSR1, ""},    {SIGUSR2, ""},     {SIGALRM, ""}, {SIGXCPU, ""},
        {SIGXFSZ, ""},    {SIGVTALRM, ""},   {SIGPROF, ""},
    };
    // An emulator reports a signal that dumps core on standard error, as the shell would.
    Setting setting;
    setting.errors_shown = false;
    for (const Ending ending : endings) {
        SCOPED_TRACE(strsignal(ending.signal));
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        if (*ending.keys != '\0') {
            terminal.type(ending.keys);
        } else {
            terminal.send(ending.signal);
        }
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), start(window_rows) + transcript("empty") + reset);
        EXPECT_TRUE(killed_by(terminal.status(), ending.signal));
    }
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
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(terminal.running());

        terminal.type("1 2 3 4 1 0\n\n");
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), start(window_rows) + transcript("sum") + reset);
        EXPECT_TRUE(exited_with(terminal.status(), 0));
    }
}

TEST(Terminal, CtrlZStopsInTheShellsColoursAndFgComesBackToThePrompt)
{
    Setting setting;
    setting.job = true;
    Terminal terminal(setting);
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    const std::string sum = transcript("sum");
    const std::string prompt = "a1+b1j:\n a1 ra vared konid:";
    const std::size_t at_prompt = sum.find(prompt) + prompt.size();
    terminal.type("1\n2\n");
    ASSERT_TRUE(terminal.wait_for(sum.substr(0, at_prompt))) << terminal.output();

    terminal.type("\x1a");
    ASSERT_TRUE(terminal.wait_for(reset)) << terminal.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(terminal.stopped());

    terminal.send(SIGCONT);
    ASSERT_TRUE(terminal.wait_for(colour + erase_below + prompt)) << terminal.output();
    terminal.type("3\n4\n1\n0\n\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), start(window_rows) + sum.substr(0, at_prompt) + reset + colour +
                                     erase_below + prompt + sum.substr(at_prompt) + reset);
    EXPECT_TRUE(exited_with(terminal.status(), 0));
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
        {"NO_COLOR set: no colours, still the clear", "xterm", "1", two_passes()},
        {"NO_COLOR empty: colours as usual", "xterm", "",
         start(window_rows) + two_passes() + reset},
        {"TERM=dumb: no escapes at all", "dumb", nullptr, transcript("two_passes")},
        {"TERM empty", "", nullptr, transcript("two_passes")},
        {"TERM unset", nullptr, nullptr, transcript("two_passes")},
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
