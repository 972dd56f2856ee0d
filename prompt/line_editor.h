#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The lines that a person types at the calculator's prompt, each read with the editing that the
// system gives: a line editor's arrow keys and history where the build has one, and the terminal's
// or the console's own editing where not. It reads once console::start_prompt() has the terminal,
// and writes through the console: what the calculator buffered is flushed before each read.
namespace line_editor {

enum class Got {
    line,
    // Ctrl-C dropped the line being typed; the line the terminal shows is ended.
    interrupted,
    // The line was longer than the most, and was dropped whole.
    too_long,
    ended,
    // A read failed, or a write of the prompt or of a line end.
    read_failed,
    write_failed,
};

// A line is taken whole up to this length; longer, it is refused rather than held.
constexpr std::size_t longest_line = 1 << 20;

// The words that Tab completes a name to, each in full as it would be typed: a function with its
// opening parenthesis. Asked again at each Tab, as names are given values meanwhile.
using Words = std::function<std::vector<std::string>()>;

class Editor {
public:
    // Tab completes the name before the cursor to one of the words where the editor can.
    explicit Editor(const char* prompt, Words words = {});
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor();

    // Shows the prompt and reads the next line into line, without its line end. After a line
    // ended by the end of input, the line the terminal shows is ended too.
    Got read(std::string& line);

    // The error of the read or write that failed.
    [[nodiscard]] int error() const { return error_; }

    // What each build's editor keeps, which its own callbacks reach.
    struct State;

private:
    std::unique_ptr<State> state_;
    int error_ = 0;
};

}  // namespace line_editor
