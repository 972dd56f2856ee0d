#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <streambuf>
#include <string_view>

// Standard output through a buffer of the program's own, written out in large blocks: when it is
// full, and when it is flushed. It is the program's one way to standard output, handed down to
// whoever writes there; once a write fails, nothing more goes out.
namespace output {

class Output : public std::streambuf {
public:
    // Writes all of size bytes from data, or returns false with errno set.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    explicit Output(Sink sink);

    // Puts the text into the buffer, written out as the stream's own texts are.
    void put(std::string_view text)
    {
        if (static_cast<std::size_t>(epptr() - pptr()) >= text.size()) {
            std::memcpy(pptr(), text.data(), text.size());
            pbump(static_cast<int>(text.size()));
        } else {
            sputn(text.data(), static_cast<std::streamsize>(text.size()));
        }
    }

    // Writes out what the buffer holds: false, with error() set, where a write has failed.
    bool flush() { return write_out(); }

    // The error of the write that failed, or 0.
    [[nodiscard]] int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool write_out();

    Sink sink_;
    char buffer_[65536];
    int error_ = 0;
};

}  // namespace output
