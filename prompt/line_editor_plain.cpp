#include "prompt/line_editor.h"

#include "prompt/plain_lines.h"

// The terminal's own line editing, or the Windows console's: see plain_lines.h.
namespace line_editor {

struct Editor::State {
    explicit State(const char* prompt) : lines(prompt) {}
    PlainLines lines;
};

// The terminal's own editing completes nothing.
Editor::Editor(const char* prompt, Words /*words*/) : state_(std::make_unique<State>(prompt)) {}

Editor::~Editor() = default;

Got Editor::read(std::string& line) { return state_->lines.read(line, error_); }

}  // namespace line_editor
