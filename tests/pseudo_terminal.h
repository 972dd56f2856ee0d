#pragma once

// The calculator on a pseudo-terminal, as a user at a terminal runs it, and what the terminal
// tests share: the escape sequences it writes, the settings it is started with, and the
// terminal that a test types at and reads from.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include "calculator.h"

// Whether the tests, and so the calculator, are built with AddressSanitizer, whose runtime, and
// UndefinedBehaviorSanitizer's with it, needs descriptors and pipes of its own.
#ifdef __SANITIZE_ADDRESS__
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

inline const std::string colour = "\033[30;46m";

inline const std::string erase_below = "\033[J";

inline const std::string reset = "\033[0m\033[J";

// What a clear writes on a window of so many rows: one line end a row from where the cursor is,
// which scrolls all that the window shows into the scrollback, then the cursor home on a window
// now all new lines. With colours it sets them first, and the calculator starts with the same.
std::string clear(std::size_t rows, bool coloured = true);

std::string start(std::size_t rows);

// Typed in one go, the answers are echoed before the prompts that ask for them, so that the last
// prompt leaves the line open: the program ends it before it hands the terminal back.
inline const std::string pasted_end = "\n";

// The two passes of transcripts/two_passes.in, as a terminal gets them: cleared between.
std::string two_passes(const std::string& clear_between);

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
    // The locale the calculator is started in, as LC_ALL; nullptr leaves the test's own.
    const char* locale = nullptr;
    // The calculator's arguments, and where it keeps its state (XDG_STATE_HOME); nullptr leaves it
    // unset.
    std::vector<std::string> arguments;
    const char* state_home = nullptr;
    // Whether a calculator built with the sanitizers looks for leaks as it ends. LeakSanitizer's
    // check stops every thread with ptrace, and a stop or a continue sent during it can leave it
    // waiting for ever: a test that sends them until the program has ended turns it off.
    bool leak_check = true;
};

// What the session leader of a job is told to do with its terminal.
constexpr char to_foreground = 'f';

constexpr char to_background = 'b';

// The calculator on the far side of a pseudo-terminal that neither echoes what is typed nor turns
// line ends into CR LF, so that what is read back is exactly what the program wrote. The child sets
// that up before it starts the program, so type only once the program is at its first prompt.
class Terminal {
public:
    explicit Terminal(const Setting& setting = {});

    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    ~Terminal();

    // Waits for the program to take the terminal and ask for its first number.
    bool at_first_prompt() { return job_ > 0 && wait_for(transcript("empty")); }

    // The terminal's modes now, as stty -g shows them, and as they were before the program started.
    termios modes() const;
    const termios& modes_at_start() const { return modes_at_start_; }

    void type(const std::string& keys) const { ASSERT_TRUE(write_all(keys_, keys)); }

    // Ends piped input; a terminal's input ends when Ctrl-D is typed.
    void close_input();

    // Reads what the program writes until the whole of it ends with text; false after the
    // patience. The same where each CR LF that it writes counts as a line end alone, as a terminal
    // in a line editor's modes writes them.
    bool wait_for(const std::string& text);
    bool wait_for_lines(const std::string& text);

    // Reads what the program has written by now, without waiting for more, and at most so much
    // of it.
    void read_written(std::size_t most = 65536);

    void send(int signal) const { ASSERT_TRUE(try_send(signal)); }
    // False once the calculator is gone.
    bool try_send(int signal) const { return kill(job_, signal) == 0; }

    // Has the session leader give the terminal to the job, or take it back, and waits until it has.
    void move_job(char where) const;

    // Reads what the program writes until there is at least so much of it; false after the
    // patience or at its end.
    bool read_at_least(std::size_t size);

    void resize(unsigned short rows) const;

    char state() const { return process_state(job_); }

    bool comes_to_wait_in(Call call) const { return ::comes_to_wait_in(job_, call); }

    // Reads what the program writes until it is stopped, and all that it wrote then; false where
    // it does not stop within the patience.
    bool read_until_stopped();

    // Stops the terminal's output from outside, as tcflow(TCOOFF) does: the program's writes
    // then wait, as on a terminal whose reader has stalled, until the output is restarted.
    void stop_output() const { flow(TCOOFF); }
    void restart_output() const { flow(TCOON); }

    // Whether the calculator comes to wait with all that was typed read: the terminal's side of
    // the calculator, or the pipe of piped input, holds nothing unread.
    bool waits_for_input() const;
    bool waits_for_piped_input() const { return ::waits_for_input(job_, piped_[1]); }

    // The highest descriptor of the calculator's that is open on a terminal, or -1.
    int highest_terminal_descriptor() const;

    // Whether the calculator is stopped, as job control stops it, within the time limit.
    bool stops_within(std::chrono::milliseconds limit) const;

    bool running() { return process_.running(); }

    // Reads to the end of the program's output, then waits for it to end.
    bool wait_for_end() { return read_to_end() && process_.wait_for_end(); }

    // Reads until the program's side of the terminal is closed.
    bool read_to_end() { return ::read_to_end(master_, output_); }

    const std::string& output() const { return output_; }
    int status() const { return process_.status(); }
    // Waits for an orphaned job, which the test has taken in as its child, to end.
    bool wait_for_orphan(int& status);

private:
    // Reads what the program writes until what was read is enough; false after the patience or
    // at the end of what it writes.
    bool read_until(const std::function<bool()>& enough);

    void flow(int action) const;

    void in_child(const Setting& setting);

    int slave_ = -1;
    int master_;
    termios modes_at_start_;
    std::array<int, 2> report_;
    std::array<int, 2> piped_;
    std::array<int, 2> orders_;
    Process process_;
    pid_t job_ = -1;
    int keys_ = -1;
    std::string output_;
};

bool is_fault(int signal);

// Whether the signal is one that Linux has and other systems do not, each where Linux has it.
bool linux_alone(int signal);

// Why the calculator leaves the signal to another, or nothing. An emulator keeps some real-time
// signals for itself, a sanitizer handles the faults, and a portable build leaves Linux's own
// signals to their default: the tests are built as the calculator is, so what this process finds
// holds for it too.
std::string left_to_another(int signal);

// A file of so many passes typed ahead, each the product of 1+2j and 3+4j, the last ending the
// dialogue.
std::string passes_file(int passes);

// A job in the foreground that streams the passes of the input file.
Setting streaming_job(const std::string& input);

bool ends_with(const std::string& text, const std::string& end);

// The text of what the program wrote, its escape sequences taken out.
std::string text_of(const std::string& output);

// What the program wrote with each CR before a line end taken out.
std::string lines_of(const std::string& output);

// How many results of passes_file() the text holds.
std::size_t products_in(const std::string& text);

// Whether the last colours that the output sets are the terminal's own.
testing::AssertionResult hands_the_colours_back(const std::string& output);

// How the tests below stop the terminal's output: Ctrl-S, typed, or tcflow() from outside.
enum class OutputStop { ctrl_s, tcooff };

void stop_output(Terminal& terminal, OutputStop how);

// Ctrl-Q restarts what Ctrl-S stopped, TCOON what TCOOFF stopped.
void restart_output(Terminal& terminal, OutputStop how);

// Why the calls of the calculator cannot be hooked, or nothing.
std::string no_call_hooks();
