/*
 * Puts each complaint together as one string and writes it in one call. say() escapes nothing, so
 * text from the user has to pass through shown() or shown_text() first.
 */
#include "console/complaint.h"

#include <cstring>

#include "console/console.h"
#include "text/utf8.h"

namespace complaint {

void say(const std::string& why)
{
    const std::string line = "complexcalc: " + why + '\n';
    static_cast<void>(console::write_error(line.data(), line.size()));
}

int failure(const std::string& why)
{
    say(why);
    return 1;
}

int write_failure(int error)
{
    return failure(std::string("write error: ") + std::strerror(error));
}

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

std::string shown(std::string_view text)
{
    std::string written;
    for (const char c : text) {
        // Where char is signed, the byte 0xe9 would otherwise arrive as -23 and index before the
        // start of hex.
        show(written, static_cast<unsigned char>(c));
    }
    return written;
}

std::string shown_text(std::string_view text)
{
    std::string written;
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Character c = utf8::character_at(text, at);
        // A one-byte character goes to shown() even when valid, so that the backslash and the
        // quote are still escaped.
        if (c.valid && c.size > 1 && utf8::is_visible(c.code)) {
            written += text.substr(at, c.size);
        } else {
            written += shown(text.substr(at, c.size));
        }
        // The size must be at least 1, for an invalid byte too, or the loop would never end.
        at += c.size;
    }
    return written;
}

}  // namespace complaint
