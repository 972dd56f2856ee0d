#include "prompt/history_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/complaint.h"
#include "console/signals.h"
#include "text/characters.h"

// Every prompt that runs at once shares the one file, as shells share theirs: each line is
// appended as it is entered, in one write, under an exclusive lock on the file, and whoever finds
// the file longer than the most lines trims it, under the same lock, by writing the last of them
// to a file beside it that then takes its place. A prompt that waited for the lock while the file
// was replaced finds another file at the path, and takes the lock of that one instead.
namespace history_file {
namespace {

// Where the state of a program is kept: an absolute XDG_STATE_HOME, or the one under HOME. Empty
// where neither is known.
std::string state_folder()
{
    const char* const state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return state;
    }
    const char* const home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/state";
    }
    return "";
}

// Makes the folder and those above it that are missing, each for its owner alone.
bool made(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// The most bytes read from the end of the file: the most lines of the longest length, and their
// line ends. What comes before is beyond the lines kept, however long a file someone left there.
constexpr std::size_t most_read = most_lines * (longest_line + 1);

// How long a prompt waits for another to let go of the file's lock, a little at a time with its
// signals let through, before it goes on without the line kept.
constexpr int lock_tries = 100;
constexpr int lock_pause_milliseconds = 10;

// The file at the path, opened to read and, where writable, to append, locked. The descriptor is
// -1 where it could not be, with why; a file that is read but cannot be written is not writable.
struct Opened {
    int descriptor = -1;
    bool writable = false;
    std::string why;
};

bool same_file(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Opens and locks the file at the path, made where it is missing. It is opened without waiting,
// and used only as a regular file: a FIFO there would wait for a writer, and a device such as
// /dev/zero never ends.
Opened opened_locked(const std::string& path)
{
    const std::string shown = complaint::shown(path);
    for (int tries = 0; tries < lock_tries; ++tries) {
        Opened opened;
        constexpr int how = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        opened.descriptor = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | how, 0600);
        opened.writable = opened.descriptor >= 0;
        if (!opened.writable && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            opened.why = shown + ": " + std::strerror(errno);
            opened.descriptor = open(path.c_str(), O_RDONLY | how);
        }
        if (opened.descriptor < 0) {
            opened.why =
                shown + ": " + (errno == EISDIR ? "not a regular file" : std::strerror(errno));
            return opened;
        }
        struct stat found {};
        if (fstat(opened.descriptor, &found) != 0 || !S_ISREG(found.st_mode)) {
            close(opened.descriptor);
            return {-1, false, shown + ": not a regular file"};
        }
        int waited = 0;
        while (flock(opened.descriptor, LOCK_EX | LOCK_NB) != 0 && waited < lock_tries &&
               !signals::arrived(signals::Kind::ending)) {
            signals::pause_for(lock_pause_milliseconds);
            ++waited;
        }
        struct stat now {};
        if (waited == lock_tries || signals::arrived(signals::Kind::ending)) {
            close(opened.descriptor);
            return {-1, false, shown + ": locked by another prompt"};
        }
        // Replaced meanwhile by a trim: the lock to take is the new file's.
        if (stat(path.c_str(), &now) == 0 && same_file(now, found)) {
            return opened;
        }
        close(opened.descriptor);
    }
    return {-1, false, shown + ": replaced again and again"};
}

// Reads what may hold the last lines kept: up to most_read bytes from the end. False, with errno
// set, where a read fails.
bool read_end(int descriptor, std::string& text)
{
    text.clear();
    struct stat found {};
    if (fstat(descriptor, &found) != 0) {
        return false;
    }
    const auto size = static_cast<std::size_t>(found.st_size);
    const std::size_t from = size > most_read ? size - most_read : 0;
    text.resize(size - from);
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t read =
            pread(descriptor, &text[got], text.size() - got, static_cast<off_t>(from + got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            return false;
        }
        if (read == 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    text.resize(got);
    // A line that began before what was read is no line kept.
    if (from > 0) {
        const std::size_t first_end = text.find('\n');
        text.erase(0, first_end == std::string::npos ? text.size() : first_end + 1);
    }
    return true;
}

// The lines of the text that end in a line end, those too long left out, the last of them.
std::deque<std::string> lines_of(const std::string& text)
{
    std::deque<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            return lines;
        }
        if (end - at <= longest_line) {
            lines.emplace_back(text, at, end - at);
            if (lines.size() > most_lines) {
                lines.pop_front();
            }
        }
        at = end + 1;
    }
}

// Writes all of the text at the descriptor's end, or none of it: a write cut short, by a full
// disk, is taken back. The error, or 0.
int appended(int descriptor, const std::string& text)
{
    struct stat before {};
    if (fstat(descriptor, &before) != 0) {
        return errno;
    }
    // A write cut short is made again from where it stopped, which tells why it stopped.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t wrote = write(descriptor, text.data() + written, text.size() - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : EIO;
            // Taken back where it can be; the write's error is the reason either way.
            const int taken_back = ftruncate(descriptor, before.st_size);
            static_cast<void>(taken_back);
            return error;
        }
        written += static_cast<std::size_t>(wrote);
    }
    return 0;
}

// The name of what the path names in the end, past any links, so that a history kept as a link
// stays one; the path itself where that is not known.
std::string file_named(const std::string& path)
{
    char* const resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string file = resolved;
    std::free(resolved);
    return file;
}

// The file that a trim writes before it takes the history's place. Only whoever holds the lock
// writes it; one that a run left when it was killed is written over by the next trim, or removed.
std::string trimmed_name(const std::string& file) { return file + ".trim"; }

// Puts the lines in place of the file at the path. The error, or 0.
int replaced(const std::string& path, const std::deque<std::string>& lines)
{
    const std::string file = file_named(path);
    const std::string trimmed = trimmed_name(file);
    const int descriptor =
        open(trimmed.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return errno;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    int error = appended(descriptor, text);
    if (close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(trimmed.c_str(), file.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(trimmed.c_str());
    }
    return error;
}

}  // namespace

History::History()
{
    const std::string folder = state_folder();
    if (folder.empty()) {
        say_once("no HOME or XDG_STATE_HOME to keep it in");
        return;
    }
    path_ = folder + "/complexcalc/history";
    const std::string made_folder = path_.substr(0, path_.rfind('/'));
    if (!made(made_folder)) {
        say_once(complaint::shown(made_folder) + ": " + std::strerror(errno));
        return;
    }
    const Opened opened = opened_locked(path_);
    if (opened.descriptor < 0) {
        say_once(opened.why);
        return;
    }
    std::string text;
    if (!read_end(opened.descriptor, text)) {
        say_once(complaint::shown(path_) + ": " + std::strerror(errno));
    }
    for (const std::string& line : lines_of(text)) {
        static_cast<void>(kept(line));
    }
    if (opened.writable) {
        unlink(trimmed_name(file_named(path_)).c_str());
    } else {
        say_once(opened.why);
    }
    close(opened.descriptor);
}

bool History::add(const std::string& line)
{
    if (all_blank(line) || line.size() > longest_line || line.find('\n') != std::string::npos) {
        return false;
    }
    if (!kept(line)) {
        return false;
    }
    append(line);
    return true;
}

bool History::kept(const std::string& line)
{
    if (!lines_.empty() && lines_.back() == line) {
        return false;
    }
    lines_.push_back(line);
    if (lines_.size() > most_lines) {
        lines_.pop_front();
    }
    return true;
}

void History::append(const std::string& line)
{
    if (path_.empty() || said_) {
        return;
    }
    const Opened opened = opened_locked(path_);
    if (opened.descriptor < 0 || !opened.writable) {
        say_once(opened.descriptor < 0 ? opened.why : complaint::shown(path_) + ": not writable");
        if (opened.descriptor >= 0) {
            close(opened.descriptor);
        }
        return;
    }
    int error = appended(opened.descriptor, line + '\n');
    std::string text;
    if (error == 0 && !read_end(opened.descriptor, text)) {
        error = errno;
    }
    if (error == 0) {
        const std::size_t ends =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        struct stat found {};
        const bool beyond_read = fstat(opened.descriptor, &found) == 0 &&
                                 static_cast<std::size_t>(found.st_size) > text.size();
        if (ends > most_lines || beyond_read) {
            error = replaced(path_, lines_of(text));
        }
    }
    close(opened.descriptor);
    if (error != 0) {
        say_once(complaint::shown(path_) + ": " + std::strerror(error));
    }
}

void History::say_once(const std::string& why)
{
    if (!said_) {
        said_ = true;
        complaint::say("history not kept: " + why);
    }
}

}  // namespace history_file
