#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input.h"

// The fuzzer's bytes as the program's input, served a few bytes a read, so that every refill of
// the input buffer is tried where a number is cut.
inline input::Input::Source served(const std::uint8_t* data, std::size_t size)
{
    return [data, size, at = std::size_t{0}](char* buffer, std::size_t room) mutable {
        const std::size_t n = std::min({room, size - at, std::size_t{1} + at % 7});
        std::memcpy(buffer, data + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
}
