#pragma once

// Text as the program's input, for the tests and the fuzzers that feed the reader and the dialogue.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "console/input.h"
#include "dialogue/answer.h"

// Serves text at most chunk bytes a read, so that a refill of the input buffer may come anywhere
// in a number; then ends, or fails with error.
inline input::Input::Source text_source(std::string text, std::size_t chunk = 3, int error = 0)
{
    return [text = std::move(text), chunk, error, at = std::size_t{0}](char* buffer,
                                                                       std::size_t size) mutable {
        if (at == text.size() && error != 0) {
            errno = error;
            return std::ptrdiff_t{-1};
        }
        const std::size_t n = std::min({chunk, size, text.size() - at});
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
}

// Takes what is left in the input for the next read.
inline std::string rest_of(input::Input& in)
{
    std::string rest;
    for (int c = in.peek(); c != input::Input::end; c = in.peek()) {
        in.take();
        rest += static_cast<char>(c);
    }
    return rest;
}

// Whether text holds nothing but what the reader skips before a number.
inline bool only_blanks(const std::string& text)
{
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// Reads the next answer as the dialogue does. What the input serves first is buffered, as what
// earlier reads left is in the dialogue, so that the answer may be read in place.
inline answer::Answer read_as_the_dialogue_does(input::Input& in)
{
    in.peek();
    return answer::next(in);
}
