// The calculator as a child process whose standard streams the test sets up: output that cannot
// be written, the final pause, and how much memory a long answer takes.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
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
        : errors_(make_pipe()), input_(make_pipe()),
          process_(
              [&] {
                  dup2(errors_[1], STDERR_FILENO);
                  if (input_file.empty()) {
                      dup2(input_[0], STDIN_FILENO);
                  } else {
                      dup2(open(input_file.c_str(), O_RDONLY), STDIN_FILENO);
                  }
                  for (const int end : {errors_[0], errors_[1], input_[0], input_[1]}) {
                      close(end);
                  }
                  prepare();
              },
              arguments)
    {
        close(errors_[1]);
        close(input_[0]);
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    ~Child()
    {
        close_input();
        close(errors_[0]);
    }

    bool started() const { return process_.started(); }

    // The whole of text, or false once the calculator has stopped reading.
    bool type(const std::string& text) const { return write_all(input_[1], text); }
    bool waits_for_input() const { return ::waits_for_input(process_.pid(), input_[1]); }

    void close_input()
    {
        if (input_[1] >= 0) {
            close(input_[1]);
            input_[1] = -1;
        }
    }

    bool running() { return process_.running(); }

    // Reads standard error to its end and waits for the calculator to end.
    bool wait_for_end() { return read_to_end(errors_[0], errors_text_) && process_.wait_for_end(); }

    int status() const { return process_.status(); }
    const std::string& errors() const { return errors_text_; }
    long peak_memory() const { return process_.peak_memory(); }

private:
    std::array<int, 2> errors_;
    std::array<int, 2> input_;
    Process process_;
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
        EXPECT_TRUE(child.waits_for_input()) << "the calculator must wait for one more line";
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
             "'... is not a whole number from -2147483648 to 2147483647\n"},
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

// What the calculator has written to the pipe once it waits: read until there is as much as the
// expected text, then a little longer, to see that no more comes.
std::string written_while_waiting(int pipe, std::size_t expected_size)
{
    std::string written;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (written.size() < expected_size && std::chrono::steady_clock::now() < deadline &&
           read_some(pipe, written)) {
    }
    read_some(pipe, written);
    return written;
}

// The end of the nth prompt in text, counting from 1.
std::size_t after(const std::string& text, const std::string& prompt, int nth = 1)
{
    std::size_t at = 0;
    for (; nth > 0; --nth) {
        at = text.find(prompt, at) + prompt.size();
    }
    return at;
}

TEST(Process, EverythingWrittenIsOutWhenItWaitsForInput)
{
    const std::array<int, 2> output = make_pipe();
    ASSERT_GE(output[0], 0);
    Child child([&output] {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
    });
    close(output[1]);
    const std::string passes = transcript("two_passes");
    struct Step {
        const char* name;
        const char* typed;
        std::size_t out;
    };
    const Step steps[] = {
        {"at the first prompt", "", after(passes, "a ra vared konid:")},
        {"after a number cut short", "1 2\n3 4", after(passes, "b1 ra vared konid:")},
        {"after a line end", "\n", after(passes, "baraye zarb 3:\n")},
        {"after the result", "1\n", after(passes, "ra vared kond:")},
        {"after a clear between passes", "1\n", after(passes, "a ra vared konid:", 2)},
    };
    std::string written;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(child.type(step.typed));
        written += written_while_waiting(output[0], step.out - written.size());
        EXPECT_EQ(written, passes.substr(0, step.out));
        EXPECT_TRUE(child.running());
    }
    ASSERT_TRUE(child.type("5 6 7 8 3 0\n\n"));
    child.close_input();
    ASSERT_TRUE(child.wait_for_end());
    written += written_while_waiting(output[0], passes.size() - written.size());
    EXPECT_EQ(written, passes);
    EXPECT_TRUE(exited_with(child.status(), 0));
    close(output[0]);
}

// Sets O_NONBLOCK on the open description of the descriptor, which its starter shares.
void leave_non_blocking(int descriptor)
{
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

TEST(Process, InputAndOutputThatItsStarterLeftNonBlockingAreWaitedFor)
{
    constexpr int passes = 2000;
    std::string typed;
    std::string expected;
    for (int pass = 1; pass <= passes; ++pass) {
        typed += pass < passes ? "1 2 3 4 3 1\n" : "1 2 3 4 3 0\n\n";
        expected += transcript("product");
    }
    for (const int non_blocking : {STDIN_FILENO, STDOUT_FILENO}) {
        SCOPED_TRACE(non_blocking == STDIN_FILENO ? "input" : "output");
        const std::array<int, 2> output = make_pipe();
        ASSERT_GE(output[0], 0);
        Child child([&output, non_blocking] {
            dup2(output[1], STDOUT_FILENO);
            close(output[0]);
            close(output[1]);
            leave_non_blocking(non_blocking);
        });
        close(output[1]);
        // The input comes only once the calculator waits for it.
        std::string written =
            written_while_waiting(output[0], after(expected, "a ra vared konid:"));
        ASSERT_TRUE(child.type(typed));
        child.close_input();
        // Read slowly, the output pipe is full most of the time.
        while (read_some(output[0], written)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(child.wait_for_end());
        EXPECT_EQ(child.errors(), "");
        EXPECT_TRUE(written == expected) << written.size() << " bytes of " << expected.size();
        EXPECT_TRUE(exited_with(child.status(), 0));
        close(output[0]);
    }
}

}  // namespace
