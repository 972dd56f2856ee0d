// Loaded into the calculator ahead of the C library (LD_PRELOAD), this makes happen, at the one
// moment that timing alone almost never hits, what a user's system can do just before a read or
// a write starts. COMPLEXCALC_CALL_HOOK names it:
//   take-input: another reader of the input takes all there is, once the calculator was woken
//     for it;
//   stall-and-signal=N: just before the first write to a terminal, the terminal stops taking
//     output, as Ctrl-S stops it, and signal N comes; the terminal cannot be opened a second time
//     either, so that the calculator writes to standard output itself;
//   stop-after=TEXT: just after the first write to a terminal that ends in TEXT, SIGTSTP comes,
//     as Ctrl-Z sends it;
//   signal-on-handler=N: signal N comes as soon as the calculator has installed its handler for
//     it;
//   no-pipe: no pipe can be made, as where the calculator has no descriptors left.
// Every call but sigaction() goes straight to the kernel, past the C library.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char* hook() { return std::getenv("COMPLEXCALC_CALL_HOOK"); }

bool hooked(const char* name)
{
    const char* const chosen = hook();
    return chosen != nullptr && std::strncmp(chosen, name, std::strlen(name)) == 0;
}

bool ready(int descriptor, short events)
{
    pollfd wanted{descriptor, events, 0};
    return poll(&wanted, 1, 0) == 1;
}

// Whether the descriptor reads what standard input reads.
bool reads_standard_input(int descriptor)
{
    struct stat one {};
    struct stat input {};
    return fstat(descriptor, &one) == 0 && fstat(STDIN_FILENO, &input) == 0 &&
           one.st_dev == input.st_dev && one.st_ino == input.st_ino;
}

bool signal_sent = false;

int open_unless_terminal(const char* path, int flags, mode_t mode)
{
    const auto opened = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
    if (opened >= 0 && hooked("stall-and-signal=") && isatty(opened) == 1) {
        syscall(SYS_close, opened);
        errno = EACCES;
        return -1;
    }
    return opened;
}

}  // namespace

extern "C" {

ssize_t read(int descriptor, void* buffer, size_t size)
{
    if (hooked("take-input") && reads_standard_input(descriptor)) {
        char taken[4096];
        while (ready(descriptor, POLLIN) &&
               syscall(SYS_read, descriptor, taken, sizeof taken) > 0) {
        }
    }
    return syscall(SYS_read, descriptor, buffer, size);
}

ssize_t write(int descriptor, const void* data, size_t size)
{
    if (hooked("stall-and-signal=") && !signal_sent && isatty(descriptor) == 1) {
        signal_sent = true;
        tcflow(descriptor, TCOOFF);
        raise(std::atoi(hook() + std::strlen("stall-and-signal=")));
    }
    const ssize_t written = syscall(SYS_write, descriptor, data, size);
    if (hooked("stop-after=") && !signal_sent && written > 0 && isatty(descriptor) == 1) {
        const char* const text = hook() + std::strlen("stop-after=");
        const std::size_t length = std::strlen(text);
        const auto size_written = static_cast<std::size_t>(written);
        if (size_written >= length &&
            std::memcmp(static_cast<const char*>(data) + size_written - length, text, length) ==
                0) {
            signal_sent = true;
            raise(SIGTSTP);
        }
    }
    return written;
}

int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return open_unless_terminal(path, flags, mode);
}

// The same function under the name that large-file builds call.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int pipe(int ends[2])
{
    if (hooked("no-pipe")) {
        errno = EMFILE;
        return -1;
    }
    return static_cast<int>(syscall(SYS_pipe2, ends, 0));
}

int sigaction(int signal, const struct sigaction* action, struct sigaction* old)
{
    using Sigaction = int (*)(int, const struct sigaction*, struct sigaction*);
    static const auto real = reinterpret_cast<Sigaction>(dlsym(RTLD_NEXT, "sigaction"));
    const int result = real(signal, action, old);
    if (hooked("signal-on-handler=") && !signal_sent && action != nullptr &&
        action->sa_handler != SIG_DFL && action->sa_handler != SIG_IGN &&
        signal == std::atoi(hook() + std::strlen("signal-on-handler="))) {
        signal_sent = true;
        raise(signal);
    }
    return result;
}

}  // extern "C"
