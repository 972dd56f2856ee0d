#include "console/signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

namespace signals {
namespace {

// The signals that end the program by default, but for SIGKILL, the faults and the real-time ones:
// POSIX's, and those that a system adds, each where the system has it. This is the one place that
// names them. SIGPOLL ends a process where POSIX has it; the BSDs' SIGIO, which is no SIGPOLL
// there, is ignored by default. A portable build leaves out what only Linux has, as macOS lacks it.
constexpr int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE, SIGALRM,   SIGTERM,
    SIGUSR1,   SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#if defined(SIGSTKFLT) && !COMPLEXCALC_PORTABLE
    SIGSTKFLT,
#endif
#if defined(SIGPWR) && !COMPLEXCALC_PORTABLE
    SIGPWR,
#endif
};
// The signals of a fault, which cannot wait: the faulting instruction would run again.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};
// The signals that stop it: from the keyboard, or for touching the terminal from the background.
constexpr int stopping_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

struct Held {
    int signal;
    Kind kind;
};

// Every signal with a handler of the program's own, the faults' among them, and when each came:
// the order of its arrival, 0 for not since it was last taken, and whether the terminal sent it.
// Room for the ending, stopping and real-time signals of any system, which no system has more
// than a hundred of.
constexpr std::size_t room = 128;
Held handled[room];
std::size_t handled_count = 0;
volatile std::sig_atomic_t arrival[room];
volatile std::sig_atomic_t from_terminal[room];
volatile std::sig_atomic_t arrivals = 0;

// The mask that the starter gave the program, which the waits and the calls let through, and the
// mask with the held signals added, which the program runs with between them.
sigset_t starters_mask;
sigset_t holding_mask;
bool holding = false;

// An empty pipe, both ends non-blocking: what a signal points a call descriptor at, so that the
// call that is about to start on it returns at once.
int empty_pipe[2] = {-1, -1};
// The call descriptor of the call about to start, and the end of the empty pipe that suits it; -1
// between calls. Whether a signal pointed it at the pipe.
volatile std::sig_atomic_t call_starting_on = -1;
volatile std::sig_atomic_t empty_end_for_call = -1;
volatile std::sig_atomic_t call_redirected = 0;

// Where the signal is in the table of handled ones, or room where it has no handler of the
// program's.
std::size_t index_of(int signal)
{
    for (std::size_t at = 0; at < handled_count; ++at) {
        if (handled[at].signal == signal) {
            return at;
        }
    }
    return room;
}

// A signal that a process sent, by kill(), sigqueue() or to one thread; the rest come from the
// system, a key typed at the terminal among them.
bool sent_by_a_process(const siginfo_t* info)
{
#ifdef SI_TKILL
    if (info->si_code == SI_TKILL) {
        return true;
    }
#endif
    return info->si_code == SI_USER || info->si_code == SI_QUEUE;
}

void record(int signal, siginfo_t* info, void* /*context*/)
{
    const int saved = errno;
    const std::size_t at = index_of(signal);
    if (at != room) {
        arrivals = arrivals + 1;
        arrival[at] = arrivals;
        from_terminal[at] = info != nullptr && !sent_by_a_process(info) ? 1 : 0;
    }
    if (call_starting_on >= 0) {
        dup2(empty_end_for_call, call_starting_on);
        call_redirected = 1;
        call_starting_on = -1;
    }
    errno = saved;
}

void set_default(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigfillset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void set_recording(int signal)
{
    struct sigaction action {};
    action.sa_sigaction = record;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void add(int signal, Kind kind)
{
    if (handled_count < room) {
        handled[handled_count] = {signal, kind};
        arrival[handled_count] = 0;
        from_terminal[handled_count] = 0;
        ++handled_count;
    }
}

// A signal that whoever started the program ignores stays ignored. SIGCONT continues the program
// whatever its action, and the program must learn of it.
void choose(int signal, Kind kind)
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 ||
        (current.sa_handler == SIG_IGN && kind != Kind::continuing)) {
        return;
    }
    add(signal, kind);
    sigaddset(&holding_mask, signal);
}

// A fault that something in the process handles already, as a sanitizer does, is left to it.
// Its handler is its own, and it takes the fault once.
void watch_fault(int signal, void (*on_fault)(int))
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
        current.sa_handler == SIG_DFL) {
        add(signal, Kind::ending);
        struct sigaction action {};
        action.sa_handler = on_fault;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigfillset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

void close_empty_pipe()
{
    for (int& end : empty_pipe) {
        if (end >= 0) {
            ::close(end);
        }
        end = -1;
    }
}

// Moves an end of the empty pipe past the standard descriptors and makes it non-blocking.
bool ready_end(int& end)
{
    end = placed_high(end);
    return end >= 0 && fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK) == 0 &&
           fcntl(end, F_SETFD, FD_CLOEXEC) == 0;
}

bool make_empty_pipe()
{
    if (pipe(empty_pipe) != 0) {
        empty_pipe[0] = empty_pipe[1] = -1;
        return false;
    }
    // Both ends are readied, even where the first fails, so that both can be closed.
    const bool reading = ready_end(empty_pipe[0]);
    const bool writing = ready_end(empty_pipe[1]);
    if (!reading || !writing) {
        close_empty_pipe();
        return false;
    }
    return true;
}

// Lets the pending signals through: each takes its action, a handler of the program's records it.
void let_through()
{
    sigprocmask(SIG_SETMASK, &starters_mask, nullptr);
    sigprocmask(SIG_SETMASK, &holding_mask, nullptr);
}

// The handled signal that came first of those of the kind, or room where none came.
std::size_t first_of(Kind kind)
{
    std::size_t first = room;
    for (std::size_t at = 0; at < handled_count; ++at) {
        if (handled[at].kind == kind && arrival[at] != 0 &&
            (first == room || arrival[at] < arrival[first])) {
            first = at;
        }
    }
    return first;
}

// Marks the call about to start on the channel's call descriptor, lets the signals through for
// it, and returns its result once they are held again. A call descriptor that a signal pointed at
// the empty pipe points at its descriptor again, and redirected tells so.
template <typename Call>
ssize_t through(const Channel& channel, int empty_end, bool& redirected, Call call)
{
    redirected = false;
    if (!holding) {
        return call(channel.call_descriptor);
    }
    empty_end_for_call = empty_end;
    call_starting_on = channel.call_descriptor;
    sigset_t held_mask{};
    sigprocmask(SIG_SETMASK, &starters_mask, &held_mask);
    const ssize_t result = call(channel.call_descriptor);
    const int error = errno;
    sigprocmask(SIG_SETMASK, &held_mask, nullptr);
    call_starting_on = -1;
    if (call_redirected != 0) {
        call_redirected = 0;
        redirected = true;
        dup2(channel.descriptor, channel.call_descriptor);
    }
    errno = error;
    return result;
}

// Waits until the descriptor is ready or the timeout (none: no limit) has passed; with the held
// signals let through where asked. Every system waits with pselect(): POSIX's, and one that takes
// terminals everywhere, as macOS's poll() does not. Only the standard descriptors are waited on,
// and they are below FD_SETSIZE however many the program inherits.
bool ready_by(int descriptor, Ready ready, const timespec* timeout, bool signals_through)
{
    const sigset_t* const mask = signals_through && holding ? &starters_mask : nullptr;
    fd_set wanted;
    FD_ZERO(&wanted);
    FD_SET(descriptor, &wanted);
    return pselect(descriptor + 1, ready == Ready::to_read ? &wanted : nullptr,
                   ready == Ready::to_write ? &wanted : nullptr, nullptr, timeout, mask) > 0;
}

}  // namespace

bool hold_signals(bool resizes, bool interrupts, void (*on_fault)(int))
{
    if (!make_empty_pipe()) {
        return false;
    }
    sigemptyset(&holding_mask);
    handled_count = 0;
    for (const int signal : ending_signals) {
        choose(signal, interrupts && signal == SIGINT ? Kind::interrupting : Kind::ending);
    }
#if defined(SIGRTMIN) && !COMPLEXCALC_PORTABLE
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        choose(signal, Kind::ending);
    }
#endif
    for (const int signal : stopping_signals) {
        choose(signal, Kind::stopping);
    }
    choose(SIGCONT, Kind::continuing);
    if (resizes) {
        choose(SIGWINCH, Kind::resizing);
    }
    // Held first, and in the table, a signal that comes as soon as its handler is installed waits
    // to be recorded and acted on.
    sigprocmask(SIG_BLOCK, &holding_mask, &starters_mask);
    sigprocmask(SIG_BLOCK, nullptr, &holding_mask);
    holding = true;
    for (std::size_t at = 0; at < handled_count; ++at) {
        set_recording(handled[at].signal);
    }
    if (on_fault != nullptr) {
        for (const int signal : fault_signals) {
            watch_fault(signal, on_fault);
        }
    }
    return true;
}

int placed_high(int descriptor)
{
    if (descriptor < 0 || descriptor > STDERR_FILENO) {
        return descriptor;
    }
    const int placed = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(descriptor);
    return placed;
}

void release_signals()
{
    if (!holding) {
        return;
    }
    let_through();
    const std::size_t ending = first_of(Kind::ending);
    if (ending != room) {
        end_by(handled[ending].signal);
    }
    for (std::size_t at = 0; at < handled_count; ++at) {
        set_default(handled[at].signal);
    }
    holding = false;
    sigprocmask(SIG_SETMASK, &starters_mask, nullptr);
    for (std::size_t at = 0; at < handled_count; ++at) {
        if (arrival[at] != 0 && handled[at].kind == Kind::stopping) {
            arrival[at] = 0;
            raise(handled[at].signal);
        }
    }
    handled_count = 0;
    close_empty_pipe();
}

bool arrived(Kind kind) { return first_of(kind) != room; }

bool any_arrived()
{
    for (std::size_t at = 0; at < handled_count; ++at) {
        if (arrival[at] != 0) {
            return true;
        }
    }
    return false;
}

int take_first(Kind kind)
{
    const std::size_t first = first_of(kind);
    if (first == room) {
        return 0;
    }
    arrival[first] = 0;
    return handled[first].signal;
}

bool sent_by_terminal(int signal)
{
    const std::size_t at = index_of(signal);
    return at != room && from_terminal[at] != 0;
}

bool stop_by_default(int signal)
{
    if (!holding || index_of(signal) == room || sigismember(&starters_mask, signal) == 1) {
        return false;
    }
    set_default(signal);
    raise(signal);
    let_through();
    set_recording(signal);
    return true;
}

void end_by(int signal)
{
    // Ignored, a pending stop is discarded: the program cannot stop on its way out.
    for (const int stopping : stopping_signals) {
        std::signal(stopping, SIG_IGN);
    }
    set_default(signal);
    raise(signal);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + signal);
}

Channel open_channel(int descriptor)
{
    if (!holding) {
        return {descriptor, descriptor};
    }
    return {descriptor, fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1)};
}

void close_channel(Channel& channel)
{
    if (channel.call_descriptor != channel.descriptor && channel.call_descriptor >= 0) {
        ::close(channel.call_descriptor);
    }
    channel.call_descriptor = channel.descriptor;
}

ssize_t read_through(const Channel& channel, char* buffer, std::size_t size)
{
    bool redirected = false;
    const ssize_t got = through(channel, empty_pipe[0], redirected,
                                [&](int descriptor) { return ::read(descriptor, buffer, size); });
    // The empty pipe has nothing to give; a read that came before the signal stands.
    if (redirected && got < 0 && errno == EAGAIN) {
        errno = EINTR;
    }
    return got;
}

ssize_t write_through(const Channel& channel, const char* data, std::size_t size)
{
    bool redirected = false;
    const ssize_t written = through(channel, empty_pipe[1], redirected, [&](int descriptor) {
        return ::write(descriptor, data, size);
    });
    if (!redirected) {
        return written;
    }
    // What the empty pipe took never reached the descriptor: it is thrown away, and none of it
    // counts as written.
    const int error = errno;
    char drained[4096];
    bool took = false;
    while (::read(empty_pipe[0], drained, sizeof drained) > 0) {
        took = true;
    }
    errno = took ? EINTR : error;
    return took ? -1 : written;
}

bool wait(int standard, Ready ready)
{
    // A signal that came during the call before, once that call had started, is no longer
    // pending: it is acted on first, and the wait would not end for it. An interrupt is the
    // prompt's read's to act on: a write waits on.
    for (std::size_t at = 0; at < handled_count; ++at) {
        if (arrival[at] != 0 &&
            (ready == Ready::to_read || handled[at].kind != Kind::interrupting)) {
            return false;
        }
    }
    return ready_by(standard, ready, nullptr, true);
}

void pause_for(int milliseconds)
{
    timespec timeout{};
    timeout.tv_sec = milliseconds / 1000;
    timeout.tv_nsec = (milliseconds % 1000) * 1000000L;
    pselect(0, nullptr, nullptr, nullptr, &timeout, holding ? &starters_mask : nullptr);
}

bool ready_within(int standard, Ready ready, int milliseconds)
{
    timespec timeout{};
    timeout.tv_sec = milliseconds / 1000;
    timeout.tv_nsec = (milliseconds % 1000) * 1000000L;
    return ready_by(standard, ready, &timeout, false);
}

}  // namespace signals
