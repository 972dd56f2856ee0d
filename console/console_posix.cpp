#include "console/console.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "console/environment.h"
#include "console/signals.h"

// Terminals take ANSI escape sequences. Nothing is written when standard output is not a terminal,
// so that piped output holds the dialogue alone, nor when TERM names no terminal that takes them.
// Colours are set only where NO_COLOR leaves them to the program, and every way the program ends
// or stops hands the terminal back in its own colours.
//
// On a terminal, the signals that end or stop the program stay held but while it waits, or reads
// or writes in a way that may wait (see signals.h). Back from the call, the main flow acts on
// them, between two writes and never inside an escape sequence. Only a fault cannot wait, and its
// handler writes the reset at once, if the terminal takes it.
//
// The terminal is touched only while the program is in its foreground: in the background it stops,
// as a job that touches its terminal does, and it takes the colours again when it comes back.
//
// At the prompt a line editor may change the terminal's modes while it reads. Every stop and every
// ending gives the terminal the modes it had when the prompt started, and back in the foreground,
// the editor has its own modes again and shows its line again.
namespace {

constexpr char black_on_aqua[] = "\033[30;46m";
constexpr char home_and_erase_below[] = "\033[H\033[J";
constexpr char black_on_aqua_below[] = "\033[30;46m\033[J";
constexpr char default_colours[] = "\033[0m\033[J";
constexpr char line_end_and_default_colours[] = "\n\033[0m\033[J";

// How long the terminal may take to accept the reset when the program stops or ends by a signal.
constexpr std::chrono::milliseconds signal_patience{100};

// What the program writes on standard output, each mode adding to the one before.
enum class Mode {
    // The dialogue alone, straight to standard output, with every signal left to its default: not
    // a terminal, or one whose job control the program cannot respect.
    plain,
    // A terminal that takes no escape sequences: the dialogue alone, from the foreground only.
    text,
    // The clear between passes too, with NO_COLOR set.
    escapes,
    // Colours too.
    colours,
};

// The terminal and what the program has written to it and owes it.
struct Terminal {
    Mode mode = Mode::plain;
    struct Echo {
        // Whether standard input is this terminal, which echoes what is typed at it.
        bool here = false;
        // Whether input was waiting when the program last wrote text: typed or pasted ahead, it
        // was echoed before that text, not after it.
        bool before_text = false;
    } echo;
    // Whether standard error is this terminal, where complaints go in order with the dialogue.
    bool errors_here = false;
    // Output goes through a channel to the program's own open description of the terminal, which
    // does not block: a write that the terminal cannot take fails at once and the program waits,
    // with its signals let through. Where none can be opened, it goes to a copy of standard
    // output. Input and complaints are read and written through channels of their own.
    signals::Channel out{STDOUT_FILENO, STDOUT_FILENO};
    signals::Channel in{STDIN_FILENO, STDIN_FILENO};
    signals::Channel errors{STDERR_FILENO, STDERR_FILENO};
    pid_t group = 0;
    // The rest of an escape sequence that the terminal has not taken yet: it goes before all else.
    std::string_view sequence_rest;
    // What a stop, or a larger window, owes the terminal once the program is in its foreground:
    // after a stop that the program did not see, the line left open is ended first, where the
    // prompt is written again after it.
    bool line_end_owed = false;
    std::string_view line_end_rest;
    bool paint_owed = false;
    // Once the dialogue is over, the colours go back for good and nothing is owed again.
    bool over = false;
    // Once a write of text has failed, no escape sequence follows it.
    bool write_failed = false;
    // At the prompt, Ctrl-C interrupts the read.
    bool prompt = false;
    // What the prompt that the terminal showed when the program stopped is owed once it is in the
    // foreground again, kept apart for the two that show one. The dialogue's prompt is written
    // again by the console, whole.
    struct AwaitedPrompt {
        const char* text = nullptr;
        bool owed = false;
        std::string_view rest;
    } awaited;
    // A line editor has the modes it had when the program stopped given back, and shows its line
    // again itself, at the window's new size where it changed.
    struct Editing {
        termios modes{};
        bool modes_owed = false;
        bool redraw_owed = false;
        bool resize_owed = false;
        void (*redraw)(void* context, bool resized) = nullptr;
        void* context = nullptr;
    } editing;
};

Terminal terminal;
// Whether the terminal shows the program's colours, and the last byte on the line that it shows,
// a line end where the shell left the cursor at the left; a fault's handler reads them.
volatile std::sig_atomic_t colours_shown = 0;
volatile std::sig_atomic_t last_shown = '\n';
// The modes of the terminal at the start of the prompt, where there is one; a fault's handler gives
// them back.
termios found_modes{};
volatile std::sig_atomic_t modes_found = 0;

bool at_least(Mode mode) { return terminal.mode >= mode; }

bool takes_escapes()
{
    const char* const term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// Whether standard output was opened for writing: the program writes only where it was given
// the right to.
bool output_writable()
{
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

// Opens the terminal of standard output once more, for writes that never wait: by its name, or
// where Linux's /proc has it, through standard output; where it cannot be opened, or standard
// output is not for writing, copies standard output. -1 where neither can be had.
int open_own_description(bool writable)
{
    const char* const paths[] = {writable ? ttyname(STDOUT_FILENO) : nullptr,
                                 writable && !COMPLEXCALC_PORTABLE ? "/proc/self/fd/1" : nullptr};
    for (const char* path : paths) {
        if (path != nullptr) {
            const int opened =
                signals::placed_high(open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (opened >= 0 && isatty(opened) == 1) {
                return opened;
            }
            if (opened >= 0) {
                close(opened);
            }
        }
    }
    return fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

// Whether the two descriptors are one terminal.
bool same_terminal(int one, int other)
{
    struct stat first {};
    struct stat second {};
    return isatty(one) == 1 && fstat(one, &first) == 0 && fstat(other, &second) == 0 &&
           first.st_rdev == second.st_rdev;
}

// Where the terminal is not the controlling one, there is no job control to respect.
bool in_foreground(int descriptor)
{
    const pid_t foreground = tcgetpgrp(descriptor);
    return foreground < 0 || foreground == terminal.group;
}

std::size_t rows()
{
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0) {
        return window.ws_row;
    }
    return 24;
}

// Lets a terminal that cannot take output take it again: what it holds unshown is discarded, as
// the terminal does itself for Ctrl-C, and output that Ctrl-S or TCOOFF stopped is restarted, as
// the kernel does for the keys that send a signal. TCOON alone restarts only what TCOOFF stopped.
void unstall(int description)
{
    tcflush(description, TCOFLUSH);
    tcflow(description, TCOOFF);
    tcflow(description, TCOON);
}

bool same_modes(const termios& one, const termios& other)
{
    return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag &&
           one.c_cflag == other.c_cflag && one.c_lflag == other.c_lflag &&
           std::memcmp(one.c_cc, other.c_cc, sizeof one.c_cc) == 0;
}

// Gives the terminal the modes it had when the prompt started, at once: a terminal that has
// stopped taking output would hold back a change that waited for it. The editor's modes are kept
// to be given back to it after a stop.
void give_modes_back()
{
    if (modes_found == 0) {
        return;
    }
    termios now{};
    if (tcgetattr(STDIN_FILENO, &now) == 0 && !same_modes(now, found_modes) &&
        tcsetattr(STDIN_FILENO, TCSANOW, &found_modes) == 0) {
        terminal.editing.modes = now;
        terminal.editing.modes_owed = true;
    }
}

// Ends the open line and writes the reset once, without waiting: into a terminal that cannot take
// it, once that is unstalled; gives the prompt's modes back. Then the fault takes its default
// action.
void on_fault(int signal)
{
    if (modes_found != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &found_modes);
    }
    if (colours_shown != 0 && in_foreground(STDOUT_FILENO)) {
        if (!signals::ready_within(STDOUT_FILENO, signals::Ready::to_write, 0)) {
            unstall(terminal.out.descriptor);
        }
        const std::size_t skipped = last_shown == '\n' ? 1 : 0;
        const ssize_t written =
            ::write(terminal.out.descriptor, line_end_and_default_colours + skipped,
                    sizeof line_end_and_default_colours - 1 - skipped);
        static_cast<void>(written);
    }
    raise(signal);
}

// From now on the program writes the dialogue alone, as on a terminal that takes no escape
// sequences, with every signal left to its default: where it cannot stop to wait for the
// foreground.
void go_plain()
{
    // A fault's handler writes no more once this is cleared, so its description can be closed.
    colours_shown = 0;
    signals::close_channel(terminal.out);
    signals::close_channel(terminal.in);
    signals::close_channel(terminal.errors);
    if (terminal.out.descriptor >= 0 && terminal.out.descriptor != STDOUT_FILENO) {
        close(terminal.out.descriptor);
    }
    const Terminal::Echo echo = terminal.echo;
    terminal = Terminal{};
    terminal.echo = echo;
    signals::release_signals();
}

// What a stop owes the terminal once the program is in its foreground again.
enum class Owed {
    // The colours from where the cursor is.
    colours,
    // The same on a line of its own: the program stopped without seeing it, and the line that it
    // left open may still be.
    line_end_and_colours,
};

// Owes the terminal a repaint. A paint that has not begun to go out is owed once, not twice; once
// the dialogue is over, nothing is owed.
void owe_repaint(Owed owed)
{
    if (terminal.over) {
        return;
    }
    if (terminal.sequence_rest == black_on_aqua_below) {
        terminal.sequence_rest = {};
    }
    terminal.paint_owed = true;
    terminal.line_end_owed = owed == Owed::line_end_and_colours;
}

// The one hook of a return to the foreground after a stop, when whoever ran meanwhile may have
// written over the prompt: the dialogue's prompt is owed again, and a line editor's line too where
// the stop came between its writes. Where the editor stopped inside a write, the rest of that
// write goes out, and it goes on from there.
void owe_prompt_again(bool between_editor_writes)
{
    if (terminal.over) {
        return;
    }
    terminal.awaited.owed = true;
    terminal.editing.redraw_owed = terminal.editing.redraw_owed || between_editor_writes;
}

// How a stop as the signal's default action went.
enum class Stop {
    // Its starter ignores or blocks the signal, or the process group is orphaned, where the system
    // discards the stop.
    none,
    // The program stopped and was continued. A continue that a later stop overtook is discarded:
    // with another signal to act on, the program was continued all the same.
    continued,
};

// Stops as the signal's default action does, until the program is continued.
Stop stop_until_continued(int signal)
{
    signals::take_first(signals::Kind::continuing);
    if (!signals::stop_by_default(signal)) {
        return Stop::none;
    }
    const bool continued = signals::take_first(signals::Kind::continuing) != 0;
    return continued || signals::any_arrived() ? Stop::continued : Stop::none;
}

// Stops, as a job that touches its terminal from the background does, until the program is in
// the foreground, which is owed the colours and the prompt again then. Where it cannot stop, it
// goes plain. Whether it is still on the terminal.
bool wait_for_foreground(int descriptor, int signal)
{
    while (!in_foreground(descriptor)) {
        if (stop_until_continued(signal) == Stop::none && !in_foreground(descriptor)) {
            go_plain();
            return false;
        }
        owe_repaint(Owed::colours);
        owe_prompt_again(false);
    }
    return true;
}

// Whether a read or write that failed, as errno says, is made again: an interrupted one at once,
// one that would block once its descriptor is ready, with the signals let through, and one that
// the terminal refused to the background once the program is in the foreground.
bool try_again(int standard, signals::Ready ready, bool refused_in_background)
{
    if (errno == EAGAIN) {
        signals::wait(standard, ready);
        return true;
    }
    return errno == EINTR || (refused_in_background && errno == EIO && at_least(Mode::text) &&
                              !in_foreground(standard));
}

using Clock = std::chrono::steady_clock;

// A window of another size is painted again where the program's colours show.
void owe_paint_for_new_size() { terminal.paint_owed = terminal.paint_owed || colours_shown != 0; }

// While the program hands the terminal back before a stop, a stop or a continue that comes is the
// one under way, and a new window size is painted afterwards. Whether it goes on: an ending signal
// ends the program at once instead, as it does from the background.
bool goes_on_handing_back()
{
    while (signals::take_first(signals::Kind::stopping) != 0 ||
           signals::take_first(signals::Kind::continuing) != 0) {
    }
    if (signals::take_first(signals::Kind::resizing) != 0) {
        owe_paint_for_new_size();
    }
    return !signals::arrived(signals::Kind::ending) && in_foreground(STDOUT_FILENO);
}

// Writes as much of the text as the terminal takes, taking what is written off its front: by the
// deadline, with the signals held, or with none, however long it takes, with them let through. True
// once all is written.
bool write_by(std::string_view& text, const Clock::time_point* deadline)
{
    while (!text.empty()) {
        if (deadline != nullptr) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0 || !signals::ready_within(STDOUT_FILENO, signals::Ready::to_write,
                                                    static_cast<int>(left))) {
                return false;
            }
        } else if (!goes_on_handing_back()) {
            return false;
        }
        const ssize_t written = signals::write_through(terminal.out, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        // By a deadline, the wait above is the one for the terminal.
        const bool again =
            deadline != nullptr
                ? written < 0 && (errno == EAGAIN || errno == EINTR)
                : written < 0 && try_again(STDOUT_FILENO, signals::Ready::to_write, false);
        if (!again) {
            return false;
        }
    }
    return true;
}

void begin_sequence(std::string_view text, bool colours_after)
{
    terminal.sequence_rest = text;
    colours_shown = colours_after ? 1 : 0;
}

// Finishes the escape sequence under way and gives the colours back. When the program ends, it
// first ends the line that the terminal shows open, so that the shell's message starts at the
// left, unless Ctrl-C sent the signal: the shell ends the line after a job that its terminal's
// Ctrl-C ended. An ending takes as much as the terminal takes within the patience; a terminal that
// cannot take it then is unstalled, so that the reset can still go in. A stop waits however long
// the terminal takes: what it holds unshown is the dialogue's, which is not written again.
void hand_back(bool ending, bool line_end)
{
    if (!in_foreground(STDOUT_FILENO)) {
        return;
    }
    std::string_view handed_back = line_end_and_default_colours;
    if (!ending || !line_end || last_shown == '\n') {
        handed_back.remove_prefix(1);
    }
    std::string_view rest = handed_back;
    if (colours_shown == 0) {
        rest.remove_suffix(sizeof default_colours - 1);
    }
    const Clock::time_point deadline = Clock::now() + signal_patience;
    const Clock::time_point* const by = ending ? &deadline : nullptr;
    if (write_by(terminal.sequence_rest, by) && write_by(rest, by)) {
        colours_shown = 0;
        return;
    }
    if (ending && at_least(Mode::colours)) {
        unstall(terminal.out.descriptor);
        const Clock::time_point unstalled_deadline = Clock::now() + signal_patience;
        write_by(handed_back, &unstalled_deadline);
    }
}

[[noreturn]] void end_by(int signal)
{
    hand_back(true, signal != SIGINT || !signals::sent_by_terminal(signal));
    give_modes_back();
    signals::end_by(signal);
}

// A stop from the keyboard or another process: the colours are given back first, and owed again,
// with the prompt where the program stopped. An ending signal that comes while the terminal takes
// them is acted on instead.
void hand_back_and_stop(int signal)
{
    hand_back(false, false);
    if (signals::arrived(signals::Kind::ending)) {
        return;
    }
    give_modes_back();
    const Stop stop = stop_until_continued(signal);
    owe_repaint(Owed::colours);
    if (stop == Stop::continued) {
        owe_prompt_again(true);
    }
}

// A stop that the program could not see (SIGSTOP, a debugger) shows itself by a continue alone. In
// the background, the program stops as it does for Ctrl-Z. In the foreground, it takes its colours
// again and shows its prompt again, on a line of its own.
void continued_unseen()
{
    if (!in_foreground(STDOUT_FILENO)) {
        hand_back_and_stop(SIGTSTP);
    }
    owe_repaint(Owed::line_end_and_colours);
    owe_prompt_again(true);
}

// Acts on the signals that came: the first that ends the program ends it; then each stop, a
// continue after an unseen stop, and a new window size. An interrupt waits for the prompt's read.
void act_on_signals()
{
    while (signals::any_arrived()) {
        if (const int ending = signals::take_first(signals::Kind::ending)) {
            end_by(ending);
        }
        if (const int stopping = signals::take_first(signals::Kind::stopping)) {
            hand_back_and_stop(stopping);
        } else if (signals::take_first(signals::Kind::continuing) != 0) {
            continued_unseen();
        } else if (signals::take_first(signals::Kind::resizing) != 0) {
            owe_paint_for_new_size();
            terminal.editing.resize_owed = true;
        } else {
            return;
        }
    }
}

// Back in the foreground after a stop, a line editor has its modes again and shows its line again.
void give_editor_back()
{
    Terminal::Editing& editing = terminal.editing;
    if (editing.modes_owed) {
        editing.modes_owed = false;
        tcsetattr(STDIN_FILENO, TCSANOW, &editing.modes);
    }
    if (editing.redraw_owed || editing.resize_owed) {
        const bool resized = editing.resize_owed;
        editing.redraw_owed = editing.resize_owed = false;
        if (editing.redraw != nullptr) {
            editing.redraw(editing.context, resized);
        }
    }
}

// Whether the prompt that the program waits at goes out again whole where a stop owes it: the
// text to write is none, or the rest of that prompt. Text of the dialogue's own goes on where it
// stopped.
bool prompt_comes_again(std::string_view text)
{
    const std::string_view prompt = terminal.awaited.text == nullptr ? "" : terminal.awaited.text;
    return terminal.awaited.owed && !prompt.empty() && text.size() <= prompt.size() &&
           prompt.substr(prompt.size() - text.size()) == text;
}

// The next piece to write: the rest of an escape sequence, what a stop owes, then the text.
std::string_view* next_piece(std::string_view& text)
{
    for (;;) {
        if (!terminal.sequence_rest.empty()) {
            return &terminal.sequence_rest;
        }
        if (!terminal.line_end_rest.empty()) {
            return &terminal.line_end_rest;
        }
        if (terminal.line_end_owed) {
            terminal.line_end_owed = false;
            if (last_shown != '\n' && prompt_comes_again(text)) {
                terminal.line_end_rest = "\n";
            }
        } else if (terminal.paint_owed) {
            terminal.paint_owed = false;
            if (at_least(Mode::colours)) {
                begin_sequence(black_on_aqua_below, true);
            }
        } else if (terminal.awaited.owed) {
            // A prompt on its way when the program stopped goes out again whole, not its rest.
            if (prompt_comes_again(text)) {
                terminal.awaited.rest = terminal.awaited.text;
                text = {};
            }
            terminal.awaited.owed = false;
        } else if (!terminal.awaited.rest.empty()) {
            return &terminal.awaited.rest;
        } else if (!text.empty()) {
            return &text;
        } else {
            return nullptr;
        }
    }
}

// Whether input is waiting on the terminal, typed or pasted ahead.
bool typed_ahead() { return signals::ready_within(STDIN_FILENO, signals::Ready::to_read, 0); }

// Writes once from the front of the piece, and takes what was written off it. A text piece's
// bytes are what the terminal's line shows: a fault's handler may read the last one at any
// moment, so it is set before the write, and mended after one that wrote less.
ssize_t write_from(std::string_view& piece, bool text)
{
    if (text && terminal.echo.here) {
        terminal.echo.before_text = typed_ahead();
    }
    const std::sig_atomic_t shown_before = last_shown;
    if (text) {
        last_shown = static_cast<unsigned char>(piece.back());
    }
    const ssize_t written = signals::write_through(terminal.out, piece.data(), piece.size());
    if (written > 0) {
        const auto size = static_cast<std::size_t>(written);
        if (text) {
            last_shown = static_cast<unsigned char>(piece[size - 1]);
        }
        piece.remove_prefix(size);
    } else if (text) {
        last_shown = shown_before;
    }
    return written;
}

// Writes the text after what is owed to the terminal, from the foreground only, waiting for the
// terminal with the signals let through. False with errno set where a write fails.
bool put(std::string_view text)
{
    for (;;) {
        act_on_signals();
        std::string_view* const piece = next_piece(text);
        if (piece == nullptr) {
            return true;
        }
        // Back in the foreground, the program may owe the terminal more first.
        if (at_least(Mode::text) && !in_foreground(STDOUT_FILENO)) {
            wait_for_foreground(STDOUT_FILENO, SIGTTOU);
            continue;
        }
        const ssize_t written = write_from(*piece, piece != &terminal.sequence_rest);
        if (written == 0) {
            errno = EIO;
            return false;
        }
        if (written < 0 && !try_again(STDOUT_FILENO, signals::Ready::to_write, true)) {
            return false;
        }
    }
}

// Writes an escape sequence of the program's own after all the text before it; the terminal
// shows the program's colours after it or not.
void write_sequence(std::string_view text, bool colours_after)
{
    if (!at_least(Mode::escapes) || terminal.write_failed || !put({})) {
        return;
    }
    begin_sequence(text, colours_after);
    put({});
}

// Writes to standard error, with the signals let through while a write waits.
bool write_errors(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = signals::write_through(terminal.errors, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0 || !try_again(STDERR_FILENO, signals::Ready::to_write, false)) {
            return false;
        }
        act_on_signals();
    }
    return true;
}

// Whether the channel has its copy of the descriptor, or the descriptor is closed: a closed
// standard stream stays closed, and the layer needs nothing of it.
bool opened(const signals::Channel& channel)
{
    return channel.call_descriptor >= 0 || fcntl(channel.descriptor, F_GETFD) == -1;
}

// Opens what the layer needs of the system: the terminal's description, its signals held, and a
// channel for each standard stream that is open. False where any of it cannot be had, with too
// few descriptors left, say.
bool take_terminal(bool writable)
{
    const int description = open_own_description(writable);
    if (description < 0) {
        return false;
    }
    terminal.out = {description, description};
    const bool faults_watched = at_least(Mode::colours) || modes_found != 0;
    // A line editor at the prompt draws its line again at a new size of the window.
    if (!signals::hold_signals(at_least(Mode::colours) || terminal.prompt, terminal.prompt,
                               faults_watched ? on_fault : nullptr)) {
        return false;
    }
    terminal.out = signals::open_channel(description);
    terminal.in = signals::open_channel(STDIN_FILENO);
    terminal.errors = signals::open_channel(STDERR_FILENO);
    return opened(terminal.out) && opened(terminal.in) && opened(terminal.errors);
}

// Takes the terminal in the mode, waiting for the foreground first. Whether it has it.
bool take(Mode mode)
{
    terminal.mode = mode;
    terminal.group = getpgrp();
    terminal.echo.here = same_terminal(STDIN_FILENO, STDOUT_FILENO);
    // Complaints go where standard error is; in order with the dialogue only where that may be
    // written.
    const bool writable = output_writable();
    terminal.errors_here = same_terminal(STDERR_FILENO, STDOUT_FILENO) && writable;
    if (!take_terminal(writable)) {
        go_plain();
        return false;
    }
    // Started in the background, it waits for the foreground before it writes anything, and owes
    // nothing yet.
    if (!wait_for_foreground(STDOUT_FILENO, SIGTTOU)) {
        return false;
    }
    terminal.line_end_owed = terminal.paint_owed = terminal.awaited.owed = false;
    return true;
}

}  // namespace

namespace console {

void start()
{
    if (!output_is_terminal()) {
        return;
    }
    const Mode mode = !takes_escapes()                ? Mode::text
                      : set_and_not_empty("NO_COLOR") ? Mode::escapes
                                                      : Mode::colours;
    if (take(mode) && at_least(Mode::colours)) {
        clear();
    }
}

// The prompt writes no escape sequence of its own: the terminal keeps its colours, and a line
// editor writes what it needs.
void start_prompt()
{
    if (!output_is_terminal()) {
        return;
    }
    terminal.prompt = true;
    modes_found = input_is_terminal() && tcgetattr(STDIN_FILENO, &found_modes) == 0 ? 1 : 0;
    static_cast<void>(take(Mode::text));
}

// A terminal shows the bytes it is given in its own character set, as its user set it up.
void start_utf8() {}

void finish_utf8() {}

void editing(void (*redraw)(void* context, bool resized), void* context)
{
    terminal.editing.redraw = redraw;
    terminal.editing.context = context;
    if (redraw == nullptr && modes_found != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &found_modes);
    }
}

// A terminal cannot recolour what it already shows. One line end a row scrolls every row it shows
// into the scrollback, where it is kept, and leaves a window of new lines in the colours just set;
// no blank line is added to the scrollback where the cursor is not at the bottom.
void clear()
{
    if (!at_least(Mode::escapes)) {
        return;
    }
    if (at_least(Mode::colours)) {
        write_sequence(black_on_aqua, true);
    }
    const std::string line_ends(rows(), '\n');
    console::write(line_ends.data(), line_ends.size());
    write_sequence(home_and_erase_below, at_least(Mode::colours));
}

void waiting_at(const char* prompt) { terminal.awaited.text = prompt; }

bool output_is_terminal()
{
    static const bool terminal = isatty(STDOUT_FILENO) == 1;
    return terminal;
}

bool input_is_terminal()
{
    static const bool terminal = isatty(STDIN_FILENO) == 1;
    return terminal;
}

bool input_may_wait()
{
    struct stat input {};
    return fstat(STDIN_FILENO, &input) != 0 || !S_ISREG(input.st_mode);
}

bool line_open() { return last_shown != '\n'; }

std::ptrdiff_t read(char* buffer, std::size_t size)
{
    const bool from_terminal = input_is_terminal();
    for (;;) {
        act_on_signals();
        if (signals::take_first(signals::Kind::interrupting) != 0) {
            errno = EINTR;
            return -1;
        }
        if (at_least(Mode::text)) {
            if (from_terminal && !wait_for_foreground(STDIN_FILENO, SIGTTIN)) {
                continue;
            }
            // What a stop owes the terminal, the prompt among it, goes out before the wait.
            static_cast<void>(put({}));
            give_editor_back();
        }
        const ssize_t got = signals::read_through(terminal.in, buffer, size);
        if (got >= 0) {
            if (got > 0 && terminal.echo.here && !terminal.echo.before_text) {
                last_shown = static_cast<unsigned char>(buffer[got - 1]);
            }
            return got;
        }
        // An input that its starter left non-blocking is waited for; a terminal read from the
        // background fails, and the program stops until it is in the foreground.
        if (!try_again(STDIN_FILENO, signals::Ready::to_read, from_terminal)) {
            return -1;
        }
    }
}

bool write(const char* data, std::size_t size)
{
    const bool written = put({data, size});
    terminal.write_failed = terminal.write_failed || !written;
    return written;
}

bool write_error(const char* data, std::size_t size)
{
    if (at_least(Mode::text) && terminal.errors_here) {
        return put({data, size});
    }
    return write_errors({data, size});
}

void finish()
{
    if (!at_least(Mode::text)) {
        return;
    }
    terminal.over = true;
    terminal.line_end_owed = false;
    terminal.paint_owed = false;
    terminal.awaited.owed = false;
    if (colours_shown != 0) {
        write_sequence(default_colours, false);
    } else {
        put({});
    }
    modes_found = 0;
    terminal.prompt = false;
    go_plain();
}

}  // namespace console
