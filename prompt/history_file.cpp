#include "prompt/history_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/complaint.h"
#include "text/characters.h"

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

}  // namespace

History::History()
{
    const std::string folder = state_folder();
    if (folder.empty()) {
        say_once("no HOME or XDG_STATE_HOME to keep it in");
        return;
    }
    path_ = folder + "/complexcalc/history";
    // Opened without waiting, and kept only as a regular file: a FIFO there would wait for a
    // writer, and a device such as /dev/zero never ends.
    const int descriptor = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT) {
            say_once(complaint::shown(path_) + ": " + std::strerror(errno));
        }
        return;
    }
    struct stat found {};
    if (fstat(descriptor, &found) != 0 || !S_ISREG(found.st_mode)) {
        close(descriptor);
        say_once(complaint::shown(path_) + ": not a regular file");
        return;
    }
    std::FILE* const file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        say_once(complaint::shown(path_) + ": " + std::strerror(errno));
        close(descriptor);
        return;
    }
    std::string line;
    bool too_long = false;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        if (c != '\n') {
            too_long = too_long || line.size() == longest_line;
            if (!too_long) {
                line += static_cast<char>(c);
            }
            continue;
        }
        if (!too_long) {
            static_cast<void>(kept(line));
        }
        line.clear();
        too_long = false;
    }
    if (std::ferror(file) != 0) {
        say_once(complaint::shown(path_) + ": " + std::strerror(errno));
    }
    std::fclose(file);
}

bool History::add(const std::string& line)
{
    if (all_blank(line) || line.size() > longest_line || line.find('\n') != std::string::npos) {
        return false;
    }
    if (!kept(line)) {
        return false;
    }
    write_out();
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

// A new file takes the old one's place whole, so that a run that ends while it writes leaves the
// old history, not half a new one.
void History::write_out()
{
    if (path_.empty() || said_) {
        return;
    }
    const std::string folder = path_.substr(0, path_.rfind('/'));
    if (!made(folder)) {
        say_once(complaint::shown(folder) + ": " + std::strerror(errno));
        return;
    }
    std::string written = path_ + ".XXXXXX";
    const int descriptor = mkstemp(written.data());
    if (descriptor < 0) {
        say_once(complaint::shown(folder) + ": " + std::strerror(errno));
        return;
    }
    std::FILE* const file = fdopen(descriptor, "wb");
    // The error of the first step that failed, taken as it fails: a later call may set errno
    // again, or leave an older one.
    int error = file == nullptr ? errno : 0;
    for (const std::string& line : lines_) {
        if (error != 0) {
            break;
        }
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size() ||
            std::fputc('\n', file) == EOF) {
            error = errno;
        }
    }
    if (file == nullptr) {
        close(descriptor);
    } else if (std::fclose(file) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(written.c_str(), path_.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        say_once(complaint::shown(path_) + ": " + std::strerror(error));
        std::remove(written.c_str());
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
