// The calculator as a child process whose standard streams the test sets up: output that cannot
// be written, the final pause, and how much memory a long answer takes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calculator.h"

namespace {

// The calculator with its standard error read back, its input from a pipe or a file, and its
// output wherever the test puts it. The test's own side of a pipe is closed in the child.
class Child {
public:
    // prepare runs in the child, before the calculator starts: it sets up standard output.
    explicit Child(const std::function<void()>& prepare, const std::string& input_file = {},
                   const std::vector<std::string>& arguments = {})
    {
        int errors[2];
        int input[2];
        if (pipe(errors) != 0 || pipe(input) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(errors[1], STDERR_FILENO);
            if (input_file.empty()) {
                dup2(input[0], STDIN_FILENO);
            } else {
                dup2(open(input_file.c_str(), O_RDONLY), STDIN_FILENO);
            }
            for (const int end : {errors[0], errors[1], input[0], input[1]}) {
                close(end);
            }
            signal(SIGPIPE, SIG_DFL);
            prepare();
            exec_calculator(arguments);
        }
        close(errors[1]);
        close(input[0]);
        errors_ = errors[0];
        input_ = input[1];
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    ~Child()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close_input();
        if (errors_ >= 0) {
            close(errors_);
        }
    }

    bool started() const { return pid_ > 0; }

    // The whole of text, or false once the calculator has stopped reading.
    bool type(const std::string& text) const
    {
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(input_, text.data() + written, text.size() - written);
            if (n <= 0) {
                return false;
            }
            written += static_cast<std::size_t>(n);
        }
        return true;
    }

    void close_input()
    {
        if (input_ >= 0) {
            close(input_);
            input_ = -1;
        }
    }

    bool running()
    {
        if (!ended_ && wait4(pid_, &status_, WNOHANG, &usage_) == pid_) {
            ended_ = true;
        }
        return !ended_;
    }

    // Reads standard error to its end and waits for the calculator to end; false after 10 s.
    bool wait_for_end()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd readable{errors_, POLLIN, 0};
            if (poll(&readable, 1, 100) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(errors_, buffer, sizeof buffer);
            if (n <= 0) {
                ended_ = ended_ || wait4(pid_, &status_, 0, &usage_) == pid_;
                return ended_;
            }
            errors_text_.append(buffer, static_cast<std::size_t>(n));
        }
        return false;
    }

    int status() const { return status_; }
    const std::string& errors() const { return errors_text_; }
    // The most memory the calculator held at once, in kilobytes.
    long peak_memory() const { return usage_.ru_maxrss; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int errors_ = -1;
    bool ended_ = false;
    int status_ = 0;
    rusage usage_{};
    std::string errors_text_;
};

struct Unwritable {
    const char* name;
    std::function<void()> prepare;
    const char* message;
    std::vector<std::string> arguments;
};

void full_disk() { dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); }

// Standard output the other end of which is gone.
void broken_pipe()
{
    int output[2];
    if (pipe(output) == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
    }
}

TEST(Process, OutputThatCannotBeWrittenEndsWithItsError)
{
    const Unwritable cases[] = {
        {"a full disk", full_disk, "complexcalc: write error: No space left on device\n", {}},
        {"closed",
         [] { close(STDOUT_FILENO); },
         "complexcalc: write error: Bad file descriptor\n",
         {}},
        {"a broken pipe, its signal ignored",
         [] {
             broken_pipe();
             signal(SIGPIPE, SIG_IGN);
         },
         "complexcalc: write error: Broken pipe\n",
         {}},
        {"the usage to a full disk",
         full_disk,
         "complexcalc: write error: No space left on device\n",
         {"--help"}},
    };
    for (const Unwritable& c : cases) {
        SCOPED_TRACE(c.name);
        Child child(c.prepare, transcript_input("sum"), c.arguments);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.wait_for_end());
        EXPECT_EQ(child.errors(), c.message);
        EXPECT_TRUE(exited_with(child.status(), 1));
    }
}

TEST(Process, ABrokenPipeKeepsItsSignal)
{
    Child child(
        [] {
            broken_pipe();
            signal(SIGPIPE, SIG_DFL);
        },
        transcript_input("sum"));
    ASSERT_TRUE(child.wait_for_end());
    EXPECT_EQ(child.errors(), "");
    EXPECT_TRUE(killed_by(child.status(), SIGPIPE));
}

void output_discarded() { dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO); }

TEST(Process, TheFinalPauseWaitsForALineWhateverFollowsTheZero)
{
    for (const char* last_line : {"0\n", "0 \n", "0\r\n", "0\t1 2\n"}) {
        SCOPED_TRACE(last_line);
        Child child(output_discarded);
        ASSERT_TRUE(child.type(std::string("1 2 3 4 1 ") + last_line));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(child.running()) << "the calculator must wait for one more line";
        ASSERT_TRUE(child.type("\n"));
        ASSERT_TRUE(child.wait_for_end());
        EXPECT_EQ(child.errors(), "");
        EXPECT_TRUE(exited_with(child.status(), 0));
    }
}

struct Unreadable {
    const char* name;
    std::string input_file;
    std::function<void()> prepare;
    std::string message;
};

TEST(Process, InputThatCannotBeReadEndsWithItsError)
{
    std::string shown_nul;
    for (int i = 0; i < 40; ++i) {
        shown_nul += "\\x00";
    }
    const Unreadable cases[] = {
        {"a directory", "/", output_discarded, "complexcalc: read error: Is a directory\n"},
        {"closed", "",
         [] {
             output_discarded();
             close(STDIN_FILENO);
         },
         "complexcalc: read error: Bad file descriptor\n"},
        {"endless bytes that are no number", "/dev/zero", output_discarded,
         "complexcalc: '" + shown_nul +
             "...' is not a whole number from -2147483648 to 2147483647\n"},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.name);
        Child child(c.prepare, c.input_file);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.wait_for_end());
        EXPECT_EQ(child.errors(), c.message);
        EXPECT_TRUE(exited_with(child.status(), 1));
    }
}

TEST(Process, IgnoresEveryArgumentButAnOptionFirst)
{
    const std::vector<std::vector<std::string>> ignored = {
        {"foo"}, {"-x"}, {"--"}, {""}, {"a", "b"}, {"x", "--help"}, {"C:\\Users\\me\\a.txt"}};
    char path[] = "/tmp/complexcalc-output-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    close(file);
    for (const std::vector<std::string>& arguments : ignored) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        Child child([&path] { dup2(open(path, O_WRONLY | O_TRUNC), STDOUT_FILENO); },
                    transcript_input("sum"), arguments);
        ASSERT_TRUE(child.wait_for_end());
        EXPECT_EQ(child.errors(), "");
        EXPECT_TRUE(exited_with(child.status(), 0));
        std::ifstream written(path, std::ios::binary);
        const std::string output{std::istreambuf_iterator<char>(written), {}};
        EXPECT_EQ(output, transcript("sum"));
    }
    unlink(path);
}

// What the calculator holds at most while it reads an answer of so many digits: leading zeros,
// which the number takes whole however many there are.
long peak_memory_for(std::size_t digits)
{
    Child child(output_discarded);
    const bool typed = child.type("1 " + std::string(digits, '0') + "2 3 4 1 0\n\n");
    child.close_input();
    EXPECT_TRUE(typed);
    EXPECT_TRUE(child.wait_for_end());
    EXPECT_EQ(child.errors(), "");
    EXPECT_TRUE(exited_with(child.status(), 0));
    return child.peak_memory();
}

TEST(Process, AnAnswerOfAnyLengthTakesNoMoreMemory)
{
    const long short_answer = peak_memory_for(50);
    const long long_answer = peak_memory_for(std::size_t{16} << 20);
    EXPECT_LT(long_answer - short_answer, 4096) << "kilobytes more for 16 MiB of digits";
}

}  // namespace
