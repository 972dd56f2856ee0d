#include "dialogue/answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "console/input.h"
#include "text_input.h"

namespace {

using answer::Answer;

// The small default chunk makes even short answers span several reads. A nonzero error is what the
// input reports once the text is used up, in place of a plain end.
input::Input from_text(const std::string& text, std::size_t chunk = 3, int error = 0)
{
    return input::Input(text_source(text, chunk, error));
}

// A number leaves shown empty, and the other kinds leave number 0. As typed is a C string, a NUL
// byte cannot be tested from the table.
struct Case {
    const char* typed;
    Answer::Kind kind;
    std::int32_t number;
    const char* shown;
    // What is left for the next read.
    const char* rest;
};

constexpr auto number = Answer::Kind::number;
constexpr auto refused = Answer::Kind::not_a_number;
constexpr auto ended = Answer::Kind::end_of_input;
constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();

// A number stops at the first byte that cannot continue it: "1+2" gives 1 and leaves "+2". One out
// of range is refused whole, up to the next blank, not cut to the limit. In the last row 40 of 52
// letters are shown and the 41st, 'o', is taken as well, so 11 are left; the row of exactly 40
// digits gets no dots.
const Case cases[] = {
    {"42", number, 42, "", ""},
    {"  \n\t\r\n\v\f-7\n8", number, -7, "", "\n8"},
    {"\v5", number, 5, "", ""},
    {"\f5", number, 5, "", ""},
    {"+5 ", number, 5, "", " "},
    {"007", number, 7, "", ""},
    {"-0", number, 0, "", ""},
    {"2147483647", number, max, "", ""},
    {"-2147483648", number, min, "", ""},
    {"0000000000000000000000000000000000000000000000000012", number, 12, "", ""},
    {"1+2", number, 1, "", "+2"},
    {"3-4", number, 3, "", "-4"},
    {"12abc", number, 12, "", "abc"},
    {"1.5", number, 1, "", ".5"},
    {"5--6", number, 5, "", "--6"},
    {"0x10", number, 0, "", "x10"},
    {"", ended, 0, "", ""},
    {" \r\n\t\v\f ", ended, 0, "", ""},
    {"2147483648\n1", refused, 0, "'2147483648'", "\n1"},
    {"-2147483649", refused, 0, "'-2147483649'", ""},
    {"2147483648abc d", refused, 0, "'2147483648abc'", " d"},
    {"99999999999999999999", refused, 0, "'99999999999999999999'", ""},
    {"abc 2", refused, 0, "'abc'", " 2"},
    {".5", refused, 0, "'.5'", ""},
    {"--6", refused, 0, "'--6'", ""},
    {"x10", refused, 0, "'x10'", ""},
    {"-", refused, 0, "'-'", ""},
    {"+", refused, 0, "'+'", ""},
    {"- 5", refused, 0, "'-'", " 5"},
    {"+-5", refused, 0, "'+-5'", ""},
    {"\x1b[2J", refused, 0, "'\\x1b[2J'", ""},
    // Nothing typed can be taken for the form: not a backslash, a quote, nor three dots.
    {"\\x1b'", refused, 0, "'\\x5cx1b\\x27'", ""},
    {"a...", refused, 0, "'a...'", ""},
    {"1234567890123456789012345678901234567890", refused, 0,
     "'1234567890123456789012345678901234567890'", ""},
    {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", refused, 0,
     "'abcdefghijklmnopqrstuvwxyzabcdefghijklmn'...", "pqrstuvwxyz"},
};

TEST(Answer, ReadsAsAStreamReadsAnInt32)
{
    for (const Case& c : cases) {
        input::Input in = from_text(c.typed);
        const Answer read = answer::read(in);
        EXPECT_EQ(read.kind, c.kind) << c.typed;
        EXPECT_EQ(read.number, c.number) << c.typed;
        EXPECT_EQ(read.shown, c.shown) << c.typed;
        EXPECT_EQ(rest_of(in), c.rest) << c.typed;
    }
}

TEST(Answer, ShowsEveryByteThatIsNotPrintableAsciiInHex)
{
    // The explicit length keeps the bytes after the NUL, where a plain literal would end the
    // string at "a".
    input::Input in = from_text(std::string("a\0b\x7f\x80\xc2\x9b\xff", 8));
    EXPECT_EQ(answer::read(in).shown, "'a\\x00b\\x7f\\x80\\xc2\\x9b\\xff'");
}

TEST(Answer, TakesNoMoreOfALongAnswerThanItShows)
{
    const std::string digits(1000, '9');
    input::Input in = from_text(digits + " 1");
    EXPECT_EQ(answer::read(in).shown, "'" + digits.substr(0, 40) + "'...");
    // The 41st digit is taken to learn that the answer goes on: 1000 - 41 digits and the two bytes
    // of " 1" make 961.
    EXPECT_EQ(rest_of(in).size(), digits.size() - 41 + 2);
}

TEST(Answer, TellsAReadErrorFromTheEndOfInput)
{
    for (const char* typed : {"", "  ", "-", "12"}) {
        input::Input in = from_text(typed, 3, EIO);
        EXPECT_EQ(answer::read(in).kind, ended) << "'" << typed << "'";
        EXPECT_EQ(in.error(), EIO) << "'" << typed << "'";
    }
}

TEST(Answer, SkipLineTakesTheLineEndToo)
{
    input::Input in = from_text(" and more\r\nnext");
    EXPECT_TRUE(answer::skip_line(in));
    EXPECT_EQ(rest_of(in), "next");
    EXPECT_FALSE(answer::skip_line(in));
}

// The bytes a random answer is made of: digits, signs and every blank most of all.
std::string random_text(std::mt19937& random)
{
    // The long pieces lie at and just past the limits of an int32, and joining pieces makes
    // further overflows. The NUL needs the counted constructor, as a literal would give an empty
    // piece.
    static const std::string pieces[] = {"0",
                                         "1",
                                         "7",
                                         "9",
                                         "+",
                                         "-",
                                         " ",
                                         "\t",
                                         "\n",
                                         "\v",
                                         "\f",
                                         "\r",
                                         "a",
                                         "x",
                                         ".",
                                         std::string(1, '\0'),
                                         "\x80",
                                         "\xff",
                                         "2147483647",
                                         "2147483648",
                                         "-2147483648",
                                         "-2147483649",
                                         "4294967296",
                                         "000000000000",
                                         "99999999999999999999"};
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 16);
    std::string text;
    for (int n = length(random); n > 0; --n) {
        text += pieces[piece(random)];
    }
    return text;
}

TEST(Answer, ReadsEveryNumberThatTheStandardStreamReads)
{
    std::mt19937 random(20261220);
    for (int run = 0; run < 5000; ++run) {
        const std::string text = random_text(random);
        const std::string shown = testing::PrintToString(text);
        std::istringstream stream(text);
        // Small pieces cut numbers at refills; whole texts leave numbers to be read in place.
        const std::size_t chunk =
            run % 6 == 5 ? text.size() + 1 : 1 + static_cast<std::size_t>(run % 5);
        input::Input in = from_text(text, chunk);
        std::size_t taken = 0;
        for (;;) {
            const std::string rest = text.substr(taken);
            std::int32_t expected = 0;
            stream >> expected;
            const Answer read = read_as_the_dialogue_does(in);
            if (!stream) {
                EXPECT_EQ(read.kind, only_blanks(rest) ? ended : refused) << shown;
                break;
            }
            ASSERT_EQ(read.kind, number) << shown;
            EXPECT_EQ(read.number, expected) << shown;
            taken = stream.eof() ? text.size() : static_cast<std::size_t>(stream.tellg());
            EXPECT_EQ(rest_of(in), text.substr(taken)) << shown;
            in = from_text(text.substr(taken), chunk);
        }
    }
}

TEST(Input, RetriesAnInterruptedRead)
{
    int reads = 0;
    // Each return spells out std::ptrdiff_t because a lambda's deduced return type must be the
    // same on every path.
    input::Input in([&reads](char* buffer, std::size_t) {
        ++reads;
        if (reads == 1) {
            errno = EINTR;
            return std::ptrdiff_t{-1};
        }
        if (reads == 2) {
            buffer[0] = '5';
            return std::ptrdiff_t{1};
        }
        return std::ptrdiff_t{0};
    });
    EXPECT_EQ(in.peek(), '5');
    in.take();
    EXPECT_EQ(in.peek(), input::Input::end);
    EXPECT_EQ(in.error(), 0);
    // The interrupted read, the one that gave '5' and the one that found the end.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(in.peek(), input::Input::end);
    EXPECT_EQ(reads, 3) << "the end of input is not read again";
}

}  // namespace
