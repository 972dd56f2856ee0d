#pragma once

#include <cstddef>
#include <functional>

// Standard input through a buffer of the program's own, of a fixed size however long the input.
// Whoever reads it learns of the end of input and of a failed read apart.
namespace input {

class Input {
public:
    // Fills buffer with up to size bytes: how many, 0 at the end of input, or -1 with errno set.
    using Source = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

    static constexpr int end = -1;

    explicit Input(Source source);

    // The next byte, left for the next call, or end.
    int peek()
    {
        if (next_ == filled_ && !refill()) {
            return end;
        }
        return static_cast<unsigned char>(buffer_[next_]);
    }
    // Takes the byte that peek() gave.
    void take() { ++next_; }

    // The bytes buffered ahead of the next one, to be read in place, and taking all before at.
    [[nodiscard]] const char* ahead() const { return buffer_ + next_; }
    [[nodiscard]] const char* ahead_end() const { return buffer_ + filled_; }
    void take_to(const char* at) { next_ = static_cast<std::size_t>(at - buffer_); }

    // The error of the read that failed, or 0 where the input ended or is still there.
    [[nodiscard]] int error() const { return error_; }

private:
    bool refill();

    Source source_;
    char buffer_[65536];
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

}  // namespace input
