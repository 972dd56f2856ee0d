/*
 * Builds the texts of complaints and writes them out; input bytes pass through show(), so control
 * characters never reach the message raw.
 */
#include "dialogue/complaint.h"

#include "console/console.h"

namespace complaint {

void say(const std::string& why)
{
    const std::string line = "complexcalc: " + why + '\n';
    static_cast<void>(console::write_error(line.data(), line.size()));
}

std::string not_a_number(const std::string& shown)
{
    return shown + " is not a whole number from -2147483648 to 2147483647";
}

// The byte must be from 0 to 255, or the hex lookup leaves its table. A line feed, 10, becomes
// \x0a.
void show(std::string& shown, int byte)
{
    if (byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '\'') {
        shown += static_cast<char>(byte);
        return;
    }
    constexpr char hex[] = "0123456789abcdef";
    shown += "\\x";
    shown += hex[byte / 16];
    shown += hex[byte % 16];
}

std::string not_evaluated(std::string_view expression, const std::string& why, std::size_t column)
{
    constexpr std::size_t most = 40;
    std::size_t start = column > most / 2 ? column - most / 2 : 0;
    const std::size_t end = start + most < expression.size() ? start + most : expression.size();
    // Moves the window back where the end cut it short: with 100 bytes and column 95, start goes
    // from 75 to 60.
    start = end > most ? end - most : 0;
    std::string shown = start > 0 ? "..." : "";
    for (const char c : expression.substr(start, end - start)) {
        show(shown, static_cast<unsigned char>(c));
    }
    if (end < expression.size()) {
        shown += "...";
    }
    return shown + ": " + why;
}

}  // namespace complaint
