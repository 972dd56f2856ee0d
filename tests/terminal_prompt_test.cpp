// The calculator's prompt at a terminal: each line answered, an error shown under it, Ctrl-C, the
// end of input and quit, a stop and a signal from outside, with the terminal's modes as they were;
// where the build edits lines, the arrow keys and the history of an earlier run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "pseudo_terminal.h"

namespace {

constexpr bool line_editor = COMPLEXCALC_LINE_EDITOR;

// A folder of its own where the calculator keeps its history, gone with the test.
class StateFolder {
public:
    StateFolder()
    {
        char pattern[] = "/tmp/complexcalc-state-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
        path_ = pattern;
    }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;
    ~StateFolder() { std::filesystem::remove_all(path_); }

    [[nodiscard]] const char* path() const { return path_.c_str(); }
    [[nodiscard]] std::string history() const { return path_ + "/complexcalc/history"; }

private:
    std::string path_;
};

Setting at_prompt(const StateFolder& state, Job job = Job::none)
{
    Setting setting;
    setting.arguments = {"-i"};
    setting.state_home = state.path();
    setting.job = job;
    return setting;
}

testing::AssertionResult same_modes(const termios& found, const termios& left)
{
    if (found.c_iflag == left.c_iflag && found.c_oflag == left.c_oflag &&
        found.c_cflag == left.c_cflag && found.c_lflag == left.c_lflag &&
        std::memcmp(found.c_cc, left.c_cc, sizeof found.c_cc) == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the terminal's modes are not those it was found in: local modes " << std::hex
           << found.c_lflag << " became " << left.c_lflag << ", input modes " << found.c_iflag
           << " became " << left.c_iflag;
}

// What the terminal shows from the end of a typed line to the next prompt, where the program writes
// text: the terminal here echoes nothing itself, and only a line editor shows the line and its end.
std::string answered(const std::string& text)
{
    return (line_editor ? "\n" : "> ") + text + "\n> ";
}

// Types part of a line, and waits until a line editor has read it and shown it.
void type_part(Terminal& terminal, const std::string& keys)
{
    terminal.type(keys);
    if (line_editor) {
        ASSERT_TRUE(terminal.wait_for_lines(keys)) << terminal.output();
    }
}

// Types Ctrl-D, the end of input, which ends the prompt as quit does.
void end_by_ctrl_d(Terminal& terminal)
{
    terminal.type("\x04");
    ASSERT_TRUE(terminal.wait_for_end()) << terminal.output();
    EXPECT_TRUE(exited_with(terminal.status(), 0));
}

TEST(TerminalPrompt, AnswersEachLineAndShowsAnErrorUnderItsColumn)
{
    const StateFolder state;
    Terminal terminal(at_prompt(state));
    const termios& found = terminal.modes_at_start();
    ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
    terminal.type("1+2i\r");
    ASSERT_TRUE(terminal.wait_for_lines("1+2i\n> ")) << terminal.output();
    // The line sits after the prompt's two bytes: the * at column 3 is under the fifth.
    terminal.type("2+*3\r");
    ASSERT_TRUE(terminal.wait_for_lines(
        answered("    ^ expected a number, i, j, a function or '(' at column 3")))
        << terminal.output();
    terminal.type("z = 3+4i\r");
    terminal.type("abs(z)   # the modulus\r");
    ASSERT_TRUE(terminal.wait_for_lines("5+0i\n> ")) << terminal.output();
    terminal.type("  quit\r");
    ASSERT_TRUE(terminal.wait_for_end()) << terminal.output();
    EXPECT_TRUE(exited_with(terminal.status(), 0));
    EXPECT_TRUE(same_modes(found, terminal.modes()));
    // The line end of quit is the editor's to show, or the terminal's echo.
    EXPECT_TRUE(ends_with(lines_of(terminal.output()), line_editor ? "\n" : "> "))
        << terminal.output();
}

// help, help NAME and names are the prompt's own words, each a line of its own. What each writes
// is waited for apart from the line's echo, which a terminal's own editing leaves to the terminal.
TEST(TerminalPrompt, AnswersItsOwnWords)
{
    const StateFolder state;
    Terminal terminal(at_prompt(state));
    ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
    terminal.type("help\r");
    ASSERT_TRUE(
        terminal.wait_for_lines("Tab completes a name; the arrows and Ctrl-R recall earlier "
                                "lines.\n> "))
        << terminal.output();
    terminal.type("help sin\r");
    ASSERT_TRUE(terminal.wait_for_lines("sin(z): the sine of z, in radians\n> "))
        << terminal.output();
    terminal.type("help sine\r");
    ASSERT_TRUE(terminal.wait_for_lines("       ^ no help for 'sine' at column 6\n> "))
        << terminal.output();
    terminal.type("z = 3+4i\r");
    terminal.type("f(a, b) = a*b\r");
    terminal.type("  names \r");
    ASSERT_TRUE(terminal.wait_for_lines("z = 3+4i\nf(a, b) = a*b\n> ")) << terminal.output();
    terminal.type("g(x) = x + 1\r");
    terminal.type("help g\r");
    ASSERT_TRUE(terminal.wait_for_lines("g(x) = x + 1\n> ")) << terminal.output();
    ASSERT_NO_FATAL_FAILURE(end_by_ctrl_d(terminal));
}

TEST(TerminalPrompt, TakesEachCharacterTypedAsWhatItShowsInAnyLocale)
{
    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        const StateFolder state;
        Setting setting = at_prompt(state);
        setting.locale = locale;
        Terminal terminal(setting);
        ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
        terminal.type("2×3\r");
        ASSERT_TRUE(terminal.wait_for_lines(answered("6+0i"))) << terminal.output();
        terminal.type("5∠30°\r");
        ASSERT_TRUE(terminal.wait_for_lines(answered("4.33013+2.5i"))) << terminal.output();
        // The caret counts characters: the euro sign is the third column after the prompt.
        terminal.type("2€3\r");
        ASSERT_TRUE(
            terminal.wait_for_lines(answered("   ^ unexpected character '€' (U+20AC) at column 2")))
            << terminal.output();
        if (line_editor) {
            // Back over a character of three bytes, and up the history past two such lines.
            terminal.type("√9\x1b[D\x1b[D2×\r");
            ASSERT_TRUE(terminal.wait_for_lines("\n6+0i\n> ")) << terminal.output();
            terminal.type("\x1b[A\x1b[A\x1b[A\r");
            ASSERT_TRUE(terminal.wait_for_lines("\n4.33013+2.5i\n> ")) << terminal.output();
        }
        ASSERT_NO_FATAL_FAILURE(end_by_ctrl_d(terminal));
        if (line_editor) {
            EXPECT_EQ(contents(state.history()), "2×3\n5∠30°\n2€3\n2×√9\n5∠30°\n");
        }
    }
}

TEST(TerminalPrompt, CtrlCDropsTheLineAndCtrlDEndsItAtTheLeft)
{
    const StateFolder state;
    Terminal terminal(at_prompt(state));
    const termios& found = terminal.modes_at_start();
    ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
    ASSERT_NO_FATAL_FAILURE(type_part(terminal, "1+"));
    terminal.type("\x03");
    ASSERT_TRUE(terminal.wait_for_lines("\n> ")) << terminal.output();
    // Ctrl-C did not end the prompt: the next line is answered.
    terminal.type("2\r");
    ASSERT_TRUE(terminal.wait_for_lines(answered("2+0i"))) << terminal.output();
    ASSERT_NO_FATAL_FAILURE(end_by_ctrl_d(terminal));
    // The last prompt's line is ended, whatever the editor showed of Ctrl-D on it.
    const std::string output = lines_of(terminal.output());
    EXPECT_TRUE(ends_with(output, "\n")) << output;
    EXPECT_EQ(output.compare(output.rfind('\n', output.size() - 2) + 1, 2, "> "), 0) << output;
    EXPECT_TRUE(same_modes(found, terminal.modes()));
}

TEST(TerminalPrompt, StoppedItGivesTheModesBackAndFgShowsThePromptAndLineAgain)
{
    const StateFolder state;
    Terminal terminal(at_prompt(state, Job::foreground));
    const termios& found = terminal.modes_at_start();
    ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
    ASSERT_NO_FATAL_FAILURE(type_part(terminal, "1+"));
    terminal.type("\x1a");
    ASSERT_TRUE(terminal.stops_within(patience));
    EXPECT_TRUE(same_modes(found, terminal.modes()));
    terminal.read_written();
    const std::size_t stopped = terminal.output().size();

    terminal.send(SIGCONT);
    // The terminal threw away what it held of the line, as it does for Ctrl-Z; a line editor had
    // read it, and shows it again.
    ASSERT_TRUE(terminal.read_at_least(stopped + 1)) << terminal.output();
    ASSERT_TRUE(terminal.wait_for_lines(line_editor ? "> 1+" : "> ")) << terminal.output();
    terminal.type("2\r");
    ASSERT_TRUE(terminal.wait_for_lines(answered(line_editor ? "3+0i" : "2+0i")))
        << terminal.output();
    terminal.type("exit\r");
    ASSERT_TRUE(terminal.wait_for_end()) << terminal.output();
    EXPECT_TRUE(exited_with(terminal.status(), 0));
    EXPECT_TRUE(same_modes(found, terminal.modes()));
}

TEST(TerminalPrompt, EndedByASignalFromOutsideItGivesTheModesBackAtTheLeft)
{
    const StateFolder state;
    Terminal terminal(at_prompt(state));
    const termios& found = terminal.modes_at_start();
    ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
    ASSERT_NO_FATAL_FAILURE(type_part(terminal, "1+"));
    ASSERT_TRUE(terminal.waits_for_input());
    terminal.send(SIGTERM);
    ASSERT_TRUE(terminal.wait_for_end()) << terminal.output();
    EXPECT_TRUE(killed_by(terminal.status(), SIGTERM));
    EXPECT_TRUE(same_modes(found, terminal.modes()));
    EXPECT_TRUE(ends_with(lines_of(terminal.output()), "\n")) << terminal.output();
}

TEST(TerminalPrompt, EditsALineWithTheArrowKeys)
{
    if (!line_editor) {
        GTEST_SKIP() << "this build reads the prompt's lines with the terminal's own editing";
    }
    const StateFolder state;
    Terminal terminal(at_prompt(state));
    ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
    // +4i, three to the left, 3 in front; then Ctrl-A and Ctrl-E, to the start and the end.
    terminal.type("+4i\x1b[D\x1b[D\x1b[D3\r");
    ASSERT_TRUE(terminal.wait_for_lines("\n3+4i\n> ")) << terminal.output();
    terminal.type("2*3\x01(\x05)\r");
    ASSERT_TRUE(terminal.wait_for_lines("\n6+0i\n> ")) << terminal.output();
    ASSERT_NO_FATAL_FAILURE(end_by_ctrl_d(terminal));
}

TEST(TerminalPrompt, RecallsALineFromTheHistoryOfAnEarlierRun)
{
    if (!line_editor) {
        GTEST_SKIP() << "this build keeps no history of the prompt's lines";
    }
    const StateFolder state;
    {
        Terminal earlier(at_prompt(state));
        ASSERT_TRUE(earlier.wait_for_lines("> ")) << earlier.output();
        // Each key typed at the prompt, not ahead of it: between two lines the terminal has its
        // own modes again, and would take a Ctrl-D typed ahead for its own end of a line.
        for (int typed = 1; typed <= 2; ++typed) {
            const std::size_t before = earlier.output().size();
            earlier.type("2^10\r");
            ASSERT_TRUE(earlier.read_at_least(before + 1)) << earlier.output();
            ASSERT_TRUE(earlier.wait_for_lines("1024+0i\n> ")) << earlier.output();
        }
        ASSERT_NO_FATAL_FAILURE(end_by_ctrl_d(earlier));
    }
    EXPECT_EQ(contents(state.history()), "2^10\n") << "a line typed twice in a row is kept once";
    struct stat kept {};
    ASSERT_EQ(stat(state.history().c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777U, 0600U);

    Terminal later(at_prompt(state));
    ASSERT_TRUE(later.wait_for_lines("> ")) << later.output();
    later.type("\x1b[A\r");
    ASSERT_TRUE(later.wait_for_lines("\n1024+0i\n> ")) << later.output();
    ASSERT_NO_FATAL_FAILURE(end_by_ctrl_d(later));
}

TEST(TerminalPrompt, AHistoryThatCannotBeWrittenCostsTheHistoryAlone)
{
    if (!line_editor) {
        GTEST_SKIP() << "this build keeps no history of the prompt's lines";
    }
    const StateFolder state;
    // A file where the history's folder would be.
    const std::string taken = std::string(state.path()) + "/complexcalc";
    std::ofstream(taken) << "not a folder\n";
    Terminal terminal(at_prompt(state));
    ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
    terminal.type("1\r");
    ASSERT_TRUE(terminal.wait_for_lines("1+0i\n> ")) << terminal.output();
    terminal.type("2\r");
    ASSERT_TRUE(terminal.wait_for_lines("\n2+0i\n> ")) << terminal.output();
    ASSERT_NO_FATAL_FAILURE(end_by_ctrl_d(terminal));
    const std::string said = "complexcalc: history not kept: ";
    const std::size_t first = terminal.output().find(said);
    ASSERT_NE(first, std::string::npos) << terminal.output();
    EXPECT_EQ(terminal.output().find(said, first + 1), std::string::npos) << "said once";
    EXPECT_LT(first, terminal.output().find("> ")) << "said before the first prompt";
}

// A prompt that waits for another to let go of the history's lock lets its signals through: a
// SIGTERM ends it while it waits, before the line it read is answered.
TEST(TerminalPrompt, ASignalEndsAPromptThatWaitsForTheHistorysLock)
{
    if (!line_editor) {
        GTEST_SKIP() << "this build keeps no history of the prompt's lines";
    }
    const StateFolder state;
    Terminal terminal(at_prompt(state));
    ASSERT_TRUE(terminal.wait_for_lines("> ")) << terminal.output();
    const int held = open(state.history().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0) << std::strerror(errno);
    ASSERT_EQ(flock(held, LOCK_EX), 0) << std::strerror(errno);
    terminal.type("7\r");
    ASSERT_TRUE(terminal.waits_for_input()) << terminal.output();
    const auto sent = std::chrono::steady_clock::now();
    terminal.send(SIGTERM);
    ASSERT_TRUE(terminal.wait_for_end()) << terminal.output();
    // Held, the signal would wait for the end of the prompt's patience with the lock, a second.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - sent)
                  .count(),
              500);
    EXPECT_TRUE(killed_by(terminal.status(), SIGTERM));
    EXPECT_EQ(terminal.output().find("7+0i"), std::string::npos) << terminal.output();
    close(held);
}

}  // namespace
