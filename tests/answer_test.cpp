#include "answer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace {

using answer::Answer;

struct Case {
    const char* typed;
    Answer::Kind kind;
    std::int32_t number;
    const char* shown;
    // What is left for the next read.
    const char* rest;
};

// What is left in the stream for the next read.
std::string left_in(std::istream& in)
{
    std::string left;
    for (char c = 0; in.get(c);) {
        left += c;
    }
    return left;
}

constexpr auto number = Answer::Kind::number;
constexpr auto refused = Answer::Kind::not_a_number;
constexpr auto ended = Answer::Kind::end_of_input;
constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();

const Case cases[] = {
    {"42", number, 42, "", ""},
    {"  \n\t\r\n\v\f-7\n8", number, -7, "", "\n8"},
    {"+5 ", number, 5, "", " "},
    {"007", number, 7, "", ""},
    {"-0", number, 0, "", ""},
    {"2147483647", number, max, "", ""},
    {"-2147483648", number, min, "", ""},
    {"0000000000000000000000000000000000000000000000000012", number, 12, "", ""},
    {"", ended, 0, "", ""},
    {" \r\n\t ", ended, 0, "", ""},
    {"2147483648\n1", refused, 0, "2147483648", "\n1"},
    {"-2147483649", refused, 0, "-2147483649", ""},
    {"99999999999999999999", refused, 0, "99999999999999999999", ""},
    {"1.5 2", refused, 0, "1.5", " 2"},
    {"12abc", refused, 0, "12abc", ""},
    {"x", refused, 0, "x", ""},
    {"-", refused, 0, "-", ""},
    {"+", refused, 0, "+", ""},
    {"--1", refused, 0, "--1", ""},
    {"1-", refused, 0, "1-", ""},
    {"0x10", refused, 0, "0x10", ""},
    {"\x1b[2J", refused, 0, "\\x1b[2J", ""},
    {"1234567890123456789012345678901234567890", refused, 0,
     "1234567890123456789012345678901234567890", ""},
    {"12345678901234567890123456789012345678901 ", refused, 0,
     "1234567890123456789012345678901234567890...", " "},
};

TEST(Answer, ReadsOneTokenAsAWholeNumberInRange)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::istringstream in(c.typed);
        const Answer read = answer::read(in);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.number, c.number);
        EXPECT_EQ(read.shown, c.shown);
        EXPECT_EQ(left_in(in), c.rest);
    }
}

TEST(Answer, ShowsAControlCharacterInsteadOfPassingItOn)
{
    std::istringstream in(std::string("a\0b\x7f", 4));
    EXPECT_EQ(answer::read(in).shown, "a\\x00b\\x7f");
}

TEST(Answer, PauseTakesTheRestOfTheLineAndOneMore)
{
    for (const char* rest : {"\n", " \n", "\r\n", " and more\n"}) {
        SCOPED_TRACE(rest);
        std::istringstream in(std::string(rest) + "one more line\nnext");
        answer::pause(in);
        EXPECT_EQ(left_in(in), "next");
    }
}

}  // namespace
