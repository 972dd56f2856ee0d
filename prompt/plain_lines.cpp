#include "prompt/plain_lines.h"

#include <cerrno>
#include <cstring>

#include "console/console.h"

namespace line_editor {
namespace {

// What a read that brought nothing means: Ctrl-C, a failure, or the end of the input, which ends a
// line typed without its line end.
Got unfilled(std::ptrdiff_t got, const std::string& line, bool too_long, int& error)
{
    if (got < 0 && errno == EINTR) {
        // The terminal threw away what was typed on the line.
        return ended_line(error) ? Got::interrupted : Got::write_failed;
    }
    if (got < 0) {
        error = errno;
        return Got::read_failed;
    }
    if (console::line_open() && !ended_line(error)) {
        return Got::write_failed;
    }
    return too_long ? Got::too_long : line.empty() ? Got::ended : Got::line;
}

}  // namespace

PlainLines::PlainLines(const char* prompt) : prompt_(prompt) { console::waiting_at(prompt); }

PlainLines::~PlainLines() { console::waiting_at(nullptr); }

Got PlainLines::read(std::string& line, int& error)
{
    line.clear();
    if (!console::write(prompt_, std::strlen(prompt_))) {
        error = errno;
        return Got::write_failed;
    }
    bool too_long = false;
    for (;;) {
        if (next_ == filled_) {
            const std::ptrdiff_t got = console::read(buffer_, sizeof buffer_);
            if (got <= 0) {
                return unfilled(got, line, too_long, error);
            }
            next_ = 0;
            filled_ = static_cast<std::size_t>(got);
        }
        const char c = buffer_[next_++];
        if (c == '\n') {
            return too_long ? Got::too_long : Got::line;
        }
        if (line.size() == longest_line) {
            too_long = true;
            line.clear();
        } else if (!too_long) {
            line += c;
        }
    }
}

bool ended_line(int& error)
{
    if (console::write("\n", 1)) {
        return true;
    }
    error = errno;
    return false;
}

}  // namespace line_editor
