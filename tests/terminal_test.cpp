// The calculator on a pseudo-terminal, as a user at a terminal runs it: what it writes there
// besides the dialogue, and how it hands the terminal back.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

const std::string colour = "\033[30;46m\033[J";
const std::string clear = "\033[H\033[2J\033[3J";
const std::string reset = "\033[0m\033[J";

std::string transcript(const std::string& name)
{
    std::ifstream file(std::string(COMPLEXCALC_TRANSCRIPTS) + "/" + name + ".out",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The calculator on the far side of a pseudo-terminal that neither echoes what is typed nor turns
// line ends into CR LF, so that what is read back is exactly what the program wrote. The child sets
// that up before it starts the program, so type only once the program is at its first prompt.
class Terminal {
public:
    Terminal()
    {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            termios settings{};
            tcgetattr(STDIN_FILENO, &settings);
            settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            tcsetattr(STDIN_FILENO, TCSANOW, &settings);
            execl(COMPLEXCALC_PROGRAM, COMPLEXCALC_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    ~Terminal()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }

    // Waits for the program to colour the terminal and ask for its first number.
    bool at_first_prompt() { return pid_ > 0 && wait_for(colour + transcript("empty")); }

    void type(const std::string& keys) const
    {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads what the program writes until the whole of it contains text; false after 5 s without.
    bool wait_for(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || !read_some()) {
                return false;
            }
        }
        return true;
    }

    void send(int signal) const { ASSERT_EQ(kill(pid_, signal), 0); }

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
    int master_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string output_;
};

TEST(Terminal, ColoursOnceClearsBetweenPassesAndResetsAfterTheFinalPause)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    const std::string passes = transcript("two_passes");
    const std::size_t second_pass = passes.find("\n\n\t\t****", 1);
    ASSERT_NE(second_pass, std::string::npos);
    const std::string dialogue =
        colour + passes.substr(0, second_pass) + clear + passes.substr(second_pass);
    terminal.type("1 2 3 4 1 1 5 6 7 8 3 0\n");
    ASSERT_TRUE(terminal.wait_for(dialogue)) << terminal.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(terminal.running()) << "the program must wait for one more line";

    terminal.type("\n");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), dialogue + reset);
    ASSERT_TRUE(WIFEXITED(terminal.status()));
    EXPECT_EQ(WEXITSTATUS(terminal.status()), 0);
}

TEST(Terminal, EndOfInputResetsWithoutAnotherClear)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
    const std::string dialogue = colour + transcript("sum") + clear + transcript("empty");
    terminal.type("1 2 3 4 1 1\n");
    ASSERT_TRUE(terminal.wait_for(dialogue)) << terminal.output();

    terminal.type("\x04");
    ASSERT_TRUE(terminal.wait_for_end());
    EXPECT_EQ(terminal.output(), dialogue + reset);
    ASSERT_TRUE(WIFEXITED(terminal.status()));
    EXPECT_EQ(WEXITSTATUS(terminal.status()), 0);
}

TEST(Terminal, InterruptionResetsAndStillEndsByTheSignal)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        Terminal terminal;
        ASSERT_TRUE(terminal.at_first_prompt()) << terminal.output();
        if (signal == SIGINT) {
            terminal.type("\x03");
        } else {
            terminal.send(signal);
        }
        ASSERT_TRUE(terminal.wait_for_end());
        EXPECT_EQ(terminal.output(), colour + transcript("empty") + reset);
        ASSERT_TRUE(WIFSIGNALED(terminal.status()));
        EXPECT_EQ(WTERMSIG(terminal.status()), signal);
    }
}

}  // namespace
