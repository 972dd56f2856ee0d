/*
 * Gives the calculator the lines of an input one at a time, counting them so that an error can
 * name its place. Reading ends with status 0 at the end of the input, and with complain's status
 * on a read error or an overlong line.
 */
#include "calculator/file_lines.h"

#include <cstring>

#include "calculator/calculation.h"
#include "console/complaint.h"

namespace calculator {

bool FileLines::next(std::string& line, int& status)
{
    line.clear();
    status = 0;
    // Looked at before the count goes up, so input that ends in a line end has no empty line after
    // it.
    if (in_.peek() == input::Input::end) {
        if (in_.error() != 0) {
            status = complain(out_, complaint::shown(name_) +
                                        ": read error: " + std::strerror(in_.error()));
        }
        return false;
    }
    ++number_;
    // The line is taken from the buffer a block at a time, up to its line end.
    for (bool ended = false; !ended && in_.peek() != input::Input::end;) {
        const char* const from = in_.ahead();
        const char* const to = in_.ahead_end();
        const auto* const line_end =
            static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
        ended = line_end != nullptr;
        const char* const stop = ended ? line_end : to;
        // Checked before the append, so line never holds more than 1048576 bytes; a CR counts, the
        // LF does not.
        if (line.size() + static_cast<std::size_t>(stop - from) > longest_line) {
            status = complain(out_, complaint::shown(name_) + ":" + std::to_string(number_) +
                                        ": longer than " + std::to_string(longest_line) + " bytes");
            return false;
        }
        // Copied before take_to, since from and stop point into the input's own buffer.
        line.append(from, stop);
        in_.take_to(ended ? line_end + 1 : to);
    }
    // Drops one CR at most: "2\r\r\n" gives "2\r".
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

int FileLines::refused(std::string_view line, const expression::Value& value)
{
    return complain(out_, complaint::shown(name_) + ":" + std::to_string(number_) + ":" +
                              std::to_string(value.column + 1) + ": " + value.why + value.advice +
                              ": " + shown_around(line, value.column));
}

}  // namespace calculator
