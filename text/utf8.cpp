/*
 * Decodes UTF-8 by hand and measures the result in characters, bytes and terminal columns. The
 * functions that walk a text start at byte 0 and step by the size of the character found there,
 * which is at least 1 and never runs past the end, so every walk stops exactly at the text's size.
 * Malformed bytes are stepped over one at a time. Nothing is kept between calls but constant
 * tables of code ranges.
 */
#include "text/utf8.h"

#include <algorithm>
#include <iterator>

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// Both ends belong to the range.
struct Range {
    char32_t first;
    char32_t last;
};

template <std::size_t n> bool in(const Range (&ranges)[n], char32_t code)
{
    return std::any_of(std::begin(ranges), std::end(ranges), [code](const Range& range) {
        return code >= range.first && code <= range.last;
    });
}

}  // namespace

namespace utf8 {

Character sequence_at(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char first = byte(0);
    // The answer for ASCII and for whatever fails below: one byte, its value as the code. Only
    // that byte is used up, so the next call reads the rest afresh: E2 82 41 gives two invalid
    // characters, then a valid A.
    const Character lone{first, 1, first < 0x80};
    const std::size_t size = sequence_size(first);
    if (size == 1) {
        return lone;
    }
    // The first byte's bits of the code: 5, 4 or 3 of them.
    char32_t code = first & (0x7fU >> size);
    // The least and most that the second byte may be, which rules out overlong forms, surrogates
    // and what lies past U+10FFFF.
    const unsigned char low = first == 0xe0 ? 0xa0 : first == 0xf0 ? 0x90 : 0x80;
    const unsigned char high = first == 0xed ? 0x9f : first == 0xf4 ? 0x8f : 0xbf;
    // The size is tested first, since byte(1) may lie past the end of a text cut short.
    if (text.size() - at < size || byte(1) < low || byte(1) > high) {
        return lone;
    }
    for (std::size_t i = 1; i < size; ++i) {
        if (!is_continuation(byte(i))) {
            return lone;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6U) | (byte(i) & 0x3fU);
    }
    return {code, size, true};
}

std::size_t sequence_size(unsigned char first)
{
    // C0 and C1 are left out, as they could start only overlong forms.
    if (first >= 0xc2 && first <= 0xdf) {
        return 2;
    }
    if (first >= 0xe0 && first <= 0xef) {
        return 3;
    }
    return first >= 0xf0 && first <= 0xf4 ? 4 : 1;
}

std::size_t byte_of(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    // A count beyond the last character gives the text's size.
    for (; at < text.size() && count > 0; --count) {
        at += character_at(text, at).size;
    }
    return at;
}

std::size_t columns_of(std::string_view text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Character c = character_at(text, at);
        columns += static_cast<std::size_t>(width(c.code));
        at += c.size;
    }
    return columns;
}

bool shown_as_it_is(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Character c = character_at(text, at);
        if (!c.valid || !is_visible(c.code)) {
            return false;
        }
        at += c.size;
    }
    return true;
}

std::size_t characters_in(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += character_at(text, at).size) {
        ++count;
    }
    return count;
}

bool is_visible(char32_t code)
{
    static const Range hidden[] = {
        {0x0000, 0x001f}, {0x007f, 0x009f}, {0x00ad, 0x00ad}, {0x061c, 0x061c},
        {0x180e, 0x180e}, {0x200b, 0x200f}, {0x2028, 0x202e}, {0x2060, 0x206f},
        {0xfdd0, 0xfdef}, {0xfeff, 0xfeff}, {0xfff9, 0xfffb}, {0xe0000, 0xe0fff},
    };
    // The mask catches the last two codes of every plane, such as 0x1FFFF.
    return !in(hidden, code) && (code & 0xfffeU) != 0xfffeU;
}

int width(char32_t code)
{
    static const Range combining[] = {
        {0x0300, 0x036f}, {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff}, {0x20d0, 0x20ff}, {0xfe20, 0xfe2f},
    };
    static const Range wide[] = {
        {0x1100, 0x115f},   {0x2e80, 0x303e},   {0x3041, 0xa4cf},   {0xac00, 0xd7a3},
        {0xf900, 0xfaff},   {0xfe30, 0xfe4f},   {0xff00, 0xff60},   {0xffe0, 0xffe6},
        {0x1f300, 0x1f64f}, {0x1f900, 0x1f9ff}, {0x20000, 0x3fffd},
    };
    if (in(combining, code)) {
        return 0;
    }
    return in(wide, code) ? 2 : 1;
}

std::string code_point(char32_t code)
{
    constexpr char hex[] = "0123456789ABCDEF";
    std::string digits;
    // Digits come lowest first, so each goes in front; zeros pad to four: 0x41 gives U+0041,
    // 0x1F600 keeps five.
    for (; code != 0 || digits.size() < 4; code >>= 4U) {
        digits.insert(digits.begin(), hex[code & 0xfU]);
    }
    return "U+" + digits;
}

}  // namespace utf8
