#pragma once

// The calculator that the tests run, and the transcripts it is expected to write.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

// How long a test waits for the calculator to do what it expects, under an emulator too.
constexpr std::chrono::seconds patience{10};

// Replaces this process with the calculator, given these arguments, started through the emulator
// when the build is a cross build. Exits with 127 when it cannot be started.
[[noreturn]] void exec_calculator(const std::vector<std::string>& arguments = {});

// The calculator as a child process, killed if it still runs when the test is done with it.
class Process {
public:
    // prepare runs in the child, before the calculator starts, with SIGPIPE at its default: it
    // sets up the standard streams, and may start the calculator in a way of its own.
    explicit Process(const std::function<void()>& prepare,
                     const std::vector<std::string>& arguments = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running();
    // Waits for the end; false when it has not ended within the patience.
    bool wait_for_end();
    int status() const { return status_; }
    // The most memory the calculator held at once, in kilobytes.
    long peak_memory() const { return usage_.ru_maxrss; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    rusage usage_{};
};

// The process's state as the kernel shows it: R running, S waiting, T stopped.
char process_state(pid_t pid);

// What the process waits for in the kernel, as the system call that it waits in tells.
enum class Call {
    // select() and poll(), in which the calculator waits for a descriptor to be ready.
    select,
    // A read of a terminal, of a pipe, and a write into a pipe, that blocks.
    terminal_read,
    pipe_read,
    pipe_write,
};

// Whether the kernel tells what a process waits in; where it does not, the tests that need it
// are skipped.
bool kernel_tells_waits();

// Whether the process comes to wait in the call within the patience: its state is S, and the
// kernel function it sleeps in is that call's. Under qemu-user, it is the emulator's call for
// the calculator's.
bool comes_to_wait_in(pid_t pid, Call call);

// Whether the process comes to wait, within the patience, with nothing left unread of what the
// descriptor, the writing end of its input, fed it: it waits for more input.
bool waits_for_input(pid_t pid, int input);

// Appends to text what the file descriptor has, waiting a little for it. False once it is at its
// end: the calculator's side is closed.
bool read_some(int fd, std::string& text);

// Appends to text all that the file descriptor has, up to its end; false when the end has not
// come within the patience.
bool read_to_end(int fd, std::string& text);

// A pipe, its reading end first; both -1, and the test failed, where none can be made.
std::array<int, 2> make_pipe();

// Writes the whole of text, or returns false once the reader is gone.
bool write_all(int fd, const std::string& text);

// What the file holds, byte for byte.
std::string contents(const std::string& path);

// The standard output that transcripts/<name>.in is expected to give, with this build's banner.
std::string transcript(const std::string& name);

// The path of the input transcripts/<name>.in.
std::string transcript_input(const std::string& name);

// Whether a wait status tells that the calculator exited with code, or was ended by signal.
testing::AssertionResult exited_with(int wait_status, int code);
testing::AssertionResult killed_by(int wait_status, int signal);
