#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// The classes of bytes that the readers of answers and of expressions take, in the C locale, which
// the program keeps: a byte of input as an int, or a char of text.
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

inline bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What may follow the first letter of a name.
inline bool is_name_character(int c) { return is_letter(c) || is_digit(c) || c == '_'; }

// Every blank: what the C locale's isspace takes, which the stream's read of a number skips, and
// what a shell may pass in an argument.
inline bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Where the first byte at or after at that is no blank is: the text's size where none is.
inline std::size_t after_blanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_blank(text[at])) {
        ++at;
    }
    return at;
}

// The text without the blanks at its start and at its end.
inline std::string_view trimmed(std::string_view text)
{
    const std::size_t start = after_blanks(text, 0);
    std::size_t end = text.size();
    while (end > start && is_blank(text[end - 1])) {
        --end;
    }
    return text.substr(start, end - start);
}

// Whether the text is nothing but blanks, or empty.
inline bool all_blank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return is_blank(c); });
}
