/*
 * Runs the calculator on a pseudo terminal, so that a test can type keys, read the screen, move
 * the job between foreground and background, and stop or resize the terminal. The constructor
 * opens the terminal and three pipes and starts a child, which arranges its streams, environment,
 * signals and limits in in_child and may then become a session leader with the calculator as its
 * job. The job's id comes back through one pipe, and orders to move it go out through another.
 * What is read from the master gathers in output_, and the waits look at that whole text or at the
 * job's state until a deadline. The free functions build expected output, or strip what was read
 * down to what a test compares.
 */
#include "pseudo_terminal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace {

void set_environment(const char* name, const char* value)
{
    // Null removes the variable, so that a value the tests themselves were started with does not
    // reach the calculator.
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
}

// Runs as the session leader of an orphaned job: a child of its starts the job and ends, and the
// leader stays, holding the terminal for its session, until the test is done.
[[noreturn]] void run_orphaned(int report, const std::vector<std::string>& arguments)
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
            exec_calculator(arguments);
        }
        // Both the starter and the job set the group, so it exists before the id is reported,
        // whichever of them runs first.
        setpgid(job, job);
        static_cast<void>(write(report, &job, sizeof job));
        // _exit leaves out the exit handlers and unwritten buffers copied from the test by fork.
        _exit(0);
    }
    waitpid(starter, nullptr, 0);
    // The terminal stays the session's controlling one without these. Kept open, they would hold
    // the terminal or a piped input open after the job has ended.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        close(stream);
    }
    // pause returns after a handled signal, hence the loop.
    for (;;) {
        pause();
    }
}

// Runs as the session leader that starts the job and waits for it, as a shell does: it gives the
// terminal to the job or takes it back when it is told, and ends as the job ended.
[[noreturn]] void run_as_job(Job job, int report, int orders,
                             const std::vector<std::string>& arguments)
{
    // Giving the terminal away or taking it back from the background would stop the leader.
    struct sigaction job_action {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTTOU, &ignore, &job_action);
    if (job == Job::orphaned) {
        run_orphaned(report, arguments);
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group has to exist before the terminal can be given to it. Doing both before exec
        // means a foreground job is in the foreground from its first instruction.
        setpgid(0, 0);
        if (job == Job::foreground) {
            tcsetpgrp(STDOUT_FILENO, getpid());
        }
        // An ignored signal stays ignored through exec, so the former action is put back, after
        // tcsetpgrp, which needed it ignored.
        sigaction(SIGTTOU, &job_action, nullptr);
        close(orders);
        exec_calculator(arguments);
    }
    setpgid(child, child);
    static_cast<void>(write(report, &child, sizeof child));
    int status = 0;
    // Watches for two things in turn: the job's end, without blocking, and an order, for at most
    // 10 ms. An end is thus noticed soon even when no order comes.
    while (waitpid(child, &status, WNOHANG) == 0) {
        pollfd order{orders, POLLIN, 0};
        char what = 0;
        if (poll(&order, 1, 10) == 1 && read(orders, &what, 1) == 1) {
            tcsetpgrp(STDOUT_FILENO, what == to_foreground ? child : getpgrp());
        }
    }
    // Dies by the signal that ended the job, so that whoever waits for the leader sees the job's
    // own way of ending. The exit with 127 is reached if the raised signal did not end the leader.
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// A terminal that does not echo and writes line ends as they are, set before the calculator starts,
// so that a test can compare the modes it ends with.
int open_terminal(unsigned short rows, int& slave)
{
    winsize window{};
    window.ws_row = rows;
    window.ws_col = 80;
    int master = -1;
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &window), 0);
    termios settings{};
    tcgetattr(slave, &settings);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(slave, TCSANOW, &settings);
    return master;
}

}  // namespace

std::string clear(std::size_t rows, bool coloured)
{
    // As many line feeds as there are rows scroll the old screen away before the cursor goes home
    // and the rest is erased: 24 rows give 24 line feeds.
    return (coloured ? colour : "") + std::string(rows, '\n') + "\033[H" + erase_below;
}

std::string start(std::size_t rows) { return clear(rows); }

std::string two_passes(const std::string& clear_between)
{
    const std::string passes = transcript("two_passes");
    // The search starts at 1 to pass over a heading at the very start and find the one that opens
    // the second pass. The transcript must hold it, or the second substr throws.
    const std::size_t second_pass = passes.find("\n\n\t\t****", 1);
    return passes.substr(0, second_pass) + clear_between + passes.substr(second_pass);
}

bool is_fault(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
           signal == SIGTRAP || signal == SIGSYS || signal == SIGABRT;
}

bool linux_alone(int signal)
{
#ifdef SIGSTKFLT
    // Not every architecture defines this signal, hence the #ifdef around it.
    if (signal == SIGSTKFLT) {
        return true;
    }
#endif
    return signal == SIGPWR || signal >= SIGRTMIN;
}

std::string left_to_another(int signal)
{
    // With no new action given, sigaction just reads the present one. It fails for numbers the C
    // library keeps for itself, such as 32 and 33 in glibc. The handlers looked at below are those
    // of the test process, not of the calculator; an empty answer means that the signal can be
    // tested.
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

std::string passes_file(int passes)
{
    // mkstemp writes the name it chose over the X's, so this must be an array and not a pointer to
    // a literal. The file stays for the caller to remove.
    char path[] = "/tmp/complexcalc-passes-XXXXXX";
    const int file = mkstemp(path);
    EXPECT_GE(file, 0);
    std::string input;
    for (int pass = 1; pass <= passes; ++pass) {
        // The last pass answers 0 instead of 1, and its empty line is for the final pause.
        input += pass < passes ? "1 2 3 4 3 1\n" : "1 2 3 4 3 0\n\n";
    }
    EXPECT_TRUE(write_all(file, input));
    close(file);
    return path;
}

Setting streaming_job(const std::string& input)
{
    Setting setting;
    setting.input_file = input;
    setting.job = Job::foreground;
    return setting;
}

bool ends_with(const std::string& text, const std::string& end)
{
    // The length is tested first, as the subtraction would wrap round for a text shorter than end.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string text_of(const std::string& output)
{
    std::string text;
    for (std::size_t at = 0; at < output.size();) {
        // Copies up to the next escape, then goes on after the letter that closes the sequence:
        // "a\033[Hb" gives "ab". With no escape left, min turns npos into the end of the output.
        const std::size_t escape = std::min(output.find('\033', at), output.size());
        text.append(output, at, escape - at);
        at = escape < output.size() ? output.find_first_of("mHJ", escape) + 1 : escape;
    }
    return text;
}

std::string lines_of(const std::string& output)
{
    std::string lines;
    for (std::size_t at = 0; at < output.size(); ++at) {
        // Drops a carriage return that stands before a line feed. One at the very end is kept,
        // since its line feed may not have been read yet: "a\r\nb\r" becomes "a\nb\r".
        if (output[at] != '\r' || at + 1 == output.size() || output[at + 1] != '\n') {
            lines += output[at];
        }
    }
    return lines;
}

std::size_t products_in(const std::string& text)
{
    std::size_t results = 0;
    // (1+2i)(3+4i) is -5+10i, the product that passes_file's input asks for. The search moves on
    // by one character, not past the match, because two results in a row share the line feed
    // between them.
    for (std::size_t at = text.find("\n-5+10i\n"); at != std::string::npos;
         at = text.find("\n-5+10i\n", at + 1)) {
        ++results;
    }
    return results;
}

testing::AssertionResult hands_the_colours_back(const std::string& output)
{
    const std::size_t reset_at = output.rfind(reset);
    const std::size_t colour_at = output.rfind(colour);
    // The last reset must come after the last colour. Output without any reset fails, even if it
    // sets no colour.
    if (reset_at != std::string::npos && (colour_at == std::string::npos || colour_at < reset_at)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the terminal is left in the program's colours";
}

void stop_output(Terminal& terminal, OutputStop how)
{
    if (how == OutputStop::ctrl_s) {
        terminal.type("\x13");
    } else {
        terminal.stop_output();
    }
}

void restart_output(Terminal& terminal, OutputStop how)
{
    if (how == OutputStop::ctrl_s) {
        terminal.type("\x11");
    } else {
        terminal.restart_output();
    }
}

std::string no_call_hooks()
{
    if (*COMPLEXCALC_CALL_HOOKS == '\0') {
        return "the calculator is linked statically or run through an emulator";
    }
    return "";
}

Terminal::Terminal(const Setting& setting)
    : master_(open_terminal(setting.rows, slave_)), modes_at_start_(modes()), report_(make_pipe()),
      piped_(make_pipe()), orders_(make_pipe()),
      process_([&] { in_child(setting); }, setting.arguments)
{
    // The child has its own copies of these ends. With them closed here, a child that dies early
    // ends the read of the report below instead of leaving it to wait.
    close(slave_);
    close(report_[1]);
    close(piped_[0]);
    close(orders_[0]);
    // Keys go to the pipe or to the terminal's master, whichever is the calculator's standard
    // input.
    keys_ = setting.input_piped ? piped_[1] : master_;
    job_ = process_.pid();
    // Under a leader, process_ is the leader and the calculator has an id of its own, which is
    // sent once its group is set. A short read leaves -1, meaning no job.
    if (setting.job != Job::none && read(report_[0], &job_, sizeof job_) != sizeof job_) {
        job_ = -1;
    }
    close(report_[0]);
}

Terminal::~Terminal()
{
    // The test for a positive id matters: kill with -1 would signal every process the user may
    // signal. A job that is process_ itself is left to process_.
    if (job_ > 0 && job_ != process_.pid()) {
        kill(job_, SIGKILL);
    }
    // Closing the master hangs the terminal up, which sends SIGHUP to the session leader.
    close(master_);
    close(piped_[1]);
    close(orders_[1]);
}

void Terminal::close_input()
{
    // Does nothing when the keys go to the terminal. The -1 keeps a second call, or the
    // destructor, from closing a number that may by then belong to another file.
    if (keys_ == piped_[1]) {
        close(piped_[1]);
        piped_[1] = -1;
    }
}

bool Terminal::wait_for(const std::string& text)
{
    // Looks at the end of everything read so far, so it holds at once if the text has already come
    // and nothing followed it.
    return read_until([&] { return ends_with(output_, text); });
}

bool Terminal::wait_for_lines(const std::string& text)
{
    return read_until([&] { return ends_with(lines_of(output_), text); });
}

void Terminal::read_written(std::size_t most)
{
    pollfd readable{master_, POLLIN, 0};
    // A poll of 0 ms takes what is already there and does not wait for more; most bounds how much
    // is taken, so that a test can leave the rest in the terminal.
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

void Terminal::move_job(char where) const
{
    ASSERT_EQ(write(orders_[1], &where, 1), 1);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The leader acts on the order in its own time, so this waits until the terminal's foreground
    // group agrees: it goes on while "the job has it" differs from "the job should have it".
    while ((tcgetpgrp(master_) == job_) != (where == to_foreground)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the job was not moved";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Terminal::read_at_least(std::size_t size)
{
    return read_until([&] { return output_.size() >= size; });
}

bool Terminal::read_until(const std::function<bool()>& enough)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!enough()) {
        if (std::chrono::steady_clock::now() > deadline || !read_some(master_, output_)) {
            return false;
        }
    }
    return true;
}

void Terminal::resize(unsigned short rows) const
{
    winsize window{};
    window.ws_row = rows;
    window.ws_col = 80;
    // A changed size makes the kernel send SIGWINCH to the foreground group.
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &window), 0);
}

bool Terminal::read_until_stopped()
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (state() != 'T') {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Reading goes on while waiting, as a full terminal would block the calculator before it
        // could stop. The read after the loop takes what was written between the last read and the
        // stop. stops_within, by contrast, leaves the output unread.
        read_written();
    }
    read_written();
    return true;
}

bool Terminal::waits_for_input() const
{
    // The constructor closed the slave, so it is opened anew by name; O_NOCTTY keeps it from
    // becoming the test's own controlling terminal.
    const int terminal = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const bool waits = terminal >= 0 && ::waits_for_input(job_, terminal);
    if (terminal >= 0) {
        close(terminal);
    }
    return waits;
}

int Terminal::highest_terminal_descriptor() const
{
    const std::string folder = "/proc/" + std::to_string(job_) + "/fd/";
    int highest = -1;
    for (int descriptor = 0; descriptor < 4096; ++descriptor) {
        char target[64] = {};
        const std::string path = folder + std::to_string(descriptor);
        // readlink adds no terminating zero; the cleared array and the size less one provide it.
        // The answer stays -1 if none of the descriptors below 4096 is a terminal.
        if (readlink(path.c_str(), target, sizeof target - 1) > 0 &&
            std::strncmp(target, "/dev/pts/", 9) == 0) {
            highest = descriptor;
        }
    }
    return highest;
}

bool Terminal::stops_within(std::chrono::milliseconds limit) const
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

bool Terminal::wait_for_orphan(int& status)
{
    const bool ended = waitpid(job_, &status, 0) == job_;
    // Once waited for, the id may be given to another process, so the destructor must not find it
    // here.
    job_ = -1;
    return ended;
}

termios Terminal::modes() const
{
    termios now{};
    EXPECT_EQ(tcgetattr(master_, &now), 0) << std::strerror(errno);
    return now;
}

void Terminal::flow(int action) const
{
    const int terminal = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0) << std::strerror(errno);
    EXPECT_EQ(tcflow(terminal, action), 0) << std::strerror(errno);
    close(terminal);
}

void Terminal::in_child(const Setting& setting)
{
    // Starts a new session with the slave as its controlling terminal and as all three streams.
    // The steps below then replace single streams, so they have to come after it.
    login_tty(slave_);
    close(master_);
    if (setting.input_piped) {
        dup2(piped_[0], STDIN_FILENO);
    } else if (!setting.input_file.empty()) {
        dup2(open(setting.input_file.c_str(), O_RDONLY), STDIN_FILENO);
    }
    // The writing end of the input pipe above all: a copy left open here would keep the calculator
    // from ever seeing the end of its input.
    for (const int end : {report_[0], piped_[0], piped_[1], orders_[1]}) {
        close(end);
    }
    set_environment("TERM", setting.term);
    set_environment("NO_COLOR", setting.no_color);
    set_environment("XDG_STATE_HOME", setting.state_home);
    // Unlike the variables above, LC_ALL keeps its inherited value when the setting gives none.
    if (setting.locale != nullptr) {
        set_environment("LC_ALL", setting.locale);
    }
    std::string sanitizer_options;
    if (setting.call_hook != nullptr) {
        set_environment("LD_PRELOAD", COMPLEXCALC_CALL_HOOKS);
        set_environment("COMPLEXCALC_CALL_HOOK", setting.call_hook);
        // A sanitizer's runtime need not come first.
        sanitizer_options = "verify_asan_link_order=0:";
    }
    if (!setting.leak_check) {
        sanitizer_options += "detect_leaks=0:";
    }
    if (!sanitizer_options.empty()) {
        set_environment("ASAN_OPTIONS", sanitizer_options.c_str());
    }
    if (!setting.errors_shown) {
        dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
    }
    if (setting.errors_stalled) {
        std::array<int, 2> stalled = make_pipe();
        fcntl(stalled[1], F_SETFL, O_NONBLOCK);
        // Fills the pipe without blocking until a write fails, then makes it blocking again, so
        // that the calculator's first write to standard error waits.
        while (write(stalled[1], "x", 1) == 1) {
        }
        fcntl(stalled[1], F_SETFL, 0);
        dup2(stalled[1], STDERR_FILENO);
    }
    if (setting.output_read_only) {
        // The same terminal, opened for reading alone: standard output is still a terminal, but
        // writes to it fail.
        dup2(open(ttyname(STDOUT_FILENO), O_RDONLY | O_NOCTTY), STDOUT_FILENO);
    }
    if (setting.input_closed) {
        close(STDIN_FILENO);
    }
    if (setting.errors_closed) {
        close(STDERR_FILENO);
    }
    // A shell without job control starts a job in the background with Ctrl-C's signals ignored,
    // which the calculator would keep: the tests themselves may be run so.
    for (const int signal : {SIGINT, SIGQUIT}) {
        std::signal(signal, SIG_DFL);
    }
    // Comes after the defaults are restored, so a setting may ignore SIGINT or SIGQUIT too.
    // Ignored signals stay so through exec.
    for (const int signal : setting.ignored) {
        std::signal(signal, SIG_IGN);
    }
    // The signals that dump core by default leave no core file behind.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (setting.inherited_descriptors > 0) {
        // The test's own ends, closed later, must leave no free place among the filled ones.
        for (int* end : {&report_[1], &orders_[0]}) {
            // F_DUPFD takes the lowest free number from the given one up, which moves both ends
            // above the range filled next. With 10 inherited descriptors, 3 to 9 all end up open.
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
        // Does not return, so the descriptor limit and the root below apply just to a calculator
        // started without a leader.
        run_as_job(setting.job, report_[1], orders_[0], setting.arguments);
    }
    close(report_[1]);
    close(orders_[0]);
    if (setting.descriptor_limit > 0) {
        // Whatever the test's own starter left open is closed, so that the limit is exact.
        rlimit descriptors{};
        getrlimit(RLIMIT_NOFILE, &descriptors);
        // The old limit bounds the loop, so this precedes the lowering. With the three streams
        // open, a limit of 4 then leaves room for one descriptor more.
        for (int descriptor = STDERR_FILENO + 1;
             static_cast<rlim_t>(descriptor) < std::min<rlim_t>(descriptors.rlim_cur, 65536);
             ++descriptor) {
            close(descriptor);
        }
        descriptors.rlim_cur = setting.descriptor_limit;
        setrlimit(RLIMIT_NOFILE, &descriptors);
    }
    // Each step runs if the one before succeeded, and chdir brings the working directory inside
    // the new root. A successful execl does not return, so 127 means that some step failed; with
    // no root set, the function returns to its caller.
    if (!setting.root.empty() &&
        (chroot(setting.root.c_str()) != 0 || chdir("/") != 0 ||
         execl("/complexcalc", "complexcalc", static_cast<char*>(nullptr)) != 0)) {
        _exit(127);
    }
}
