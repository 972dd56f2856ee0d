#include "prompt/line_editor.h"

#include <cerrno>
#include <cstring>

#include "console/console.h"

// The terminal's own line editing, or the Windows console's with its history: the program sees
// each line only once it is typed, and keeps none from one run to the next.
namespace line_editor {

struct Editor::State {
    const char* prompt;
    char buffer[4096];
    std::size_t next = 0;
    std::size_t filled = 0;
};

// The terminal's own editing completes nothing.
Editor::Editor(const char* prompt, Words /*words*/) : state_(std::make_unique<State>())
{
    state_->prompt = prompt;
    console::waiting_at(prompt);
}

Editor::~Editor() { console::waiting_at(nullptr); }

Got Editor::read(std::string& line)
{
    State& state = *state_;
    line.clear();
    if (!console::write(state.prompt, std::strlen(state.prompt))) {
        error_ = errno;
        return Got::write_failed;
    }
    bool too_long = false;
    for (;;) {
        if (state.next == state.filled) {
            const std::ptrdiff_t got = console::read(state.buffer, sizeof state.buffer);
            if (got < 0 && errno == EINTR) {
                // The terminal threw away what was typed on the line.
                return ended_line() ? Got::interrupted : Got::write_failed;
            }
            if (got < 0) {
                error_ = errno;
                return Got::read_failed;
            }
            if (got == 0) {
                if (console::line_open() && !ended_line()) {
                    return Got::write_failed;
                }
                return too_long ? Got::too_long : line.empty() ? Got::ended : Got::line;
            }
            state.next = 0;
            state.filled = static_cast<std::size_t>(got);
        }
        const char c = state.buffer[state.next++];
        if (c == '\n') {
            return too_long ? Got::too_long : Got::line;
        }
        if (line.size() == longest_line) {
            too_long = true;
            line.clear();
        } else if (!too_long) {
            line += c;
        }
    }
}

}  // namespace line_editor
