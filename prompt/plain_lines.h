#pragma once

#include <cstddef>
#include <string>

#include "prompt/line_editor.h"

// Lines read with the terminal's own editing, or the Windows console's with its history: the
// program sees each line only once it is typed, and keeps none from one run to the next. A build
// without a line editor reads every line so; and one with libedit where the system has no UTF-8
// locale, in which the editor could not take the characters beyond ASCII that a person types.
namespace line_editor {

class PlainLines {
public:
    explicit PlainLines(const char* prompt);
    PlainLines(const PlainLines&) = delete;
    PlainLines& operator=(const PlainLines&) = delete;
    ~PlainLines();

    // As Editor::read, with the error of a read or write that failed in error.
    Got read(std::string& line, int& error);

private:
    const char* prompt_;
    char buffer_[4096] = {};
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
};

// Ends the line that the terminal shows; false, with the error kept, where the write fails.
bool ended_line(int& error);

}  // namespace line_editor
