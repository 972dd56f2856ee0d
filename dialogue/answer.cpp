#include "answer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <streambuf>

namespace {

using traits = std::char_traits<char>;

constexpr std::size_t shown_length = 40;

bool is_blank(traits::int_type c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void show(std::string& shown, char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
        shown += c;
        return;
    }
    constexpr char hex[] = "0123456789abcdef";
    shown += "\\x";
    shown += hex[byte / 16];
    shown += hex[byte % 16];
}

void skip_line(std::streambuf& in)
{
    for (traits::int_type c = in.sbumpc(); c != traits::eof() && c != '\n'; c = in.sbumpc()) {
    }
}

}  // namespace

namespace answer {

Answer read(std::istream& in)
{
    std::streambuf& source = *in.rdbuf();
    traits::int_type c = source.sgetc();
    while (is_blank(c)) {
        c = source.snextc();
    }
    if (c == traits::eof()) {
        return {Answer::Kind::end_of_input, 0, {}};
    }

    // The magnitude stops growing once it is past the range, so it cannot overflow.
    constexpr std::int64_t past_range = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    bool negative = false;
    bool well_formed = true;
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    std::size_t length = 0;
    std::string shown;
    for (; c != traits::eof() && !is_blank(c); c = source.snextc(), ++length) {
        const char typed = traits::to_char_type(c);
        if (length < shown_length) {
            show(shown, typed);
        }
        if (length == 0 && (typed == '+' || typed == '-')) {
            negative = typed == '-';
        } else if (typed >= '0' && typed <= '9') {
            magnitude = std::min(magnitude * 10 + (typed - '0'), past_range);
            ++digits;
        } else {
            well_formed = false;
        }
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    if (!well_formed || digits == 0 || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        if (length > shown_length) {
            shown += "...";
        }
        return {Answer::Kind::not_a_number, 0, shown};
    }
    return {Answer::Kind::number, static_cast<std::int32_t>(number), {}};
}

void pause(std::istream& in)
{
    skip_line(*in.rdbuf());
    skip_line(*in.rdbuf());
}

}  // namespace answer
