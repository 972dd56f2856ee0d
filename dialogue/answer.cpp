#include "dialogue/answer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "console/complaint.h"
#include "text/characters.h"

namespace {

using input::Input;

constexpr std::size_t shown_length = 40;

// What a read took, a sign and digits, kept only as far as it would be shown.
struct Taken {
    void add(int c)
    {
        if (size <= shown_length) {
            text[size++] = static_cast<char>(c);
        }
    }

    char text[shown_length + 1];
    std::size_t size = 0;
};

// Names what could not be read: what this read took, then what follows it up to the next blank,
// taking no more of the input than the name shows.
answer::Answer refused(Input& in, const Taken& taken)
{
    std::string shown;
    std::size_t length = 0;
    const auto add = [&](int c) {
        if (length < shown_length) {
            complaint::show(shown, c);
        }
        ++length;
    };
    for (std::size_t at = 0; at < taken.size; ++at) {
        add(static_cast<unsigned char>(taken.text[at]));
    }
    for (int c = in.peek(); length <= shown_length && c != Input::end && !is_blank(c);
         c = in.peek()) {
        in.take();
        add(c);
    }
    shown = "'" + shown + "'";
    if (length > shown_length) {
        shown += "...";
    }
    return {answer::Answer::Kind::not_a_number, 0, shown};
}

// Reads the answer in place where next() may, into n; false, having taken only blanks, where it
// may not.
bool read_in_place(Input& in, std::int32_t& n)
{
    const char* at = in.ahead();
    const char* const end = in.ahead_end();
    while (at < end && is_blank(static_cast<unsigned char>(*at))) {
        ++at;
    }
    in.take_to(at);
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '-' || *at == '+')) {
        ++at;
    }
    // Ten digits cannot overflow what they are summed in; more are left to read().
    const char* const digits = at;
    const char* const most = end - at > 11 ? at + 11 : end;
    std::int64_t magnitude = 0;
    for (unsigned digit = 0; at < most && (digit = static_cast<unsigned char>(*at) - 48U) < 10;
         ++at) {
        magnitude = magnitude * 10 + digit;
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    if (at == most || at == digits || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    in.take_to(at);
    n = static_cast<std::int32_t>(number);
    return true;
}

}  // namespace

namespace answer {

Answer next(Input& in)
{
    std::int32_t number = 0;
    if (read_in_place(in, number)) {
        return {Answer::Kind::number, number, {}};
    }
    return read(in);
}

Answer read(Input& in)
{
    int c = in.peek();
    while (is_blank(c)) {
        in.take();
        c = in.peek();
    }
    if (c == Input::end) {
        return {Answer::Kind::end_of_input, 0, {}};
    }

    // The magnitude stops growing once it is past the range, so it cannot overflow; what was
    // taken is kept only as far as it is shown.
    constexpr std::int64_t past_range = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    Taken taken;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        taken.add(c);
        in.take();
        c = in.peek();
    }
    std::int64_t magnitude = 0;
    bool digits = false;
    for (; is_digit(c); c = in.peek()) {
        in.take();
        digits = true;
        magnitude = std::min(magnitude * 10 + (c - '0'), past_range);
        taken.add(c);
        // A number past the range cannot be read whatever follows; the rest of it is not taken.
        if (magnitude == past_range && taken.size > shown_length) {
            return refused(in, taken);
        }
    }
    // A read that fails within a number leaves no number, only the failure.
    if (c == Input::end && in.error() != 0) {
        return {Answer::Kind::end_of_input, 0, {}};
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    if (!digits || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return refused(in, taken);
    }
    return {Answer::Kind::number, static_cast<std::int32_t>(number), {}};
}

bool skip_line(Input& in)
{
    for (int c = in.peek(); c != Input::end; c = in.peek()) {
        in.take();
        if (c == '\n') {
            return true;
        }
    }
    return false;
}

}  // namespace answer
