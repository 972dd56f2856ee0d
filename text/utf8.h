#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text as UTF-8, whatever the locale: what the calculator reads, and what its complaints show of
// it. A byte that starts no well-formed sequence (Unicode's table 3-7: no overlong form, no
// surrogate, nothing past U+10FFFF) stands for itself, one character that is not valid.
namespace utf8 {

struct Character {
    char32_t code;
    std::size_t size;
    bool valid;
};

// The character that starts at byte at, which is before the end of text: ASCII at once, as most
// is, and any other by the sequence it starts.
Character sequence_at(std::string_view text, std::size_t at);

inline Character character_at(std::string_view text, std::size_t at)
{
    const auto first = static_cast<unsigned char>(text[at]);
    return first < 0x80 ? Character{first, 1, true} : sequence_at(text, at);
}

// How many bytes the character that starts with the byte takes, where it is well formed: 1 for
// ASCII and for a byte that starts no sequence.
std::size_t sequence_size(unsigned char first);

// How many characters the text holds.
std::size_t characters_in(std::string_view text);

// Where the character numbered count (from 0) starts in the text, or its end.
std::size_t byte_of(std::string_view text, std::size_t count);

// How many columns of a terminal the text takes, where the terminal shows every character.
std::size_t columns_of(std::string_view text);

// Whether every character of the text is well formed and one that a terminal shows.
bool shown_as_it_is(std::string_view text);

// Whether a terminal shows the character as a mark of its own: not a control, not a format
// character that turns or hides the text around it (the bidirectional ones, zero widths, tags),
// not a noncharacter.
bool is_visible(char32_t code);

// How many columns of a terminal the character takes: 2 for the wide forms of East Asia and the
// emoji, 0 for a combining mark, 1 for any other.
int width(char32_t code);

// U+20AC, as Unicode writes a code point.
std::string code_point(char32_t code);

}  // namespace utf8
