#include "calculator/typed_lines.h"

#include <cstring>
#include <string>

#include "calculator/calculation.h"
#include "console/complaint.h"
#include "console/console.h"
#include "text/characters.h"
#include "text/utf8.h"

namespace {

// Whether a line typed at the prompt asks to end it: quit or exit, alone but for blanks and a
// comment.
bool ends_prompt(std::string_view line)
{
    const std::string_view word = trimmed(calculator::without_comment(line));
    return word == "quit" || word == "exit";
}

// Whether a caret under the line as the terminal shows it, after the prompt, stands under the
// column: the line is short, and each of its characters one that the terminal shows.
bool shown_as_typed(std::string_view line)
{
    return utf8::characters_in(line) <= calculator::most_shown && utf8::shown_as_it_is(line);
}

}  // namespace

namespace calculator {

bool TypedLines::next(std::string& line, int& status)
{
    status = 0;
    for (;;) {
        switch (editor_.read(line)) {
        case line_editor::Got::line:
            break;
        case line_editor::Got::interrupted:
            continue;
        case line_editor::Got::too_long:
            complaint::say("line longer than " + std::to_string(line_editor::longest_line) +
                           " bytes");
            continue;
        case line_editor::Got::ended:
            return false;
        case line_editor::Got::read_failed:
            status = complain(out_, std::string("read error: ") + std::strerror(editor_.error()));
            return false;
        case line_editor::Got::write_failed:
            status = complaint::write_failure(editor_.error());
            return false;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return !ends_prompt(line);
    }
}

// A caret under the error's column in the line shown after the prompt, or in the cut text of a
// line that the terminal does not show as it was typed, then why.
int TypedLines::refused(std::string_view line, const expression::Value& value)
{
    if (!out_.flush()) {
        return complaint::write_failure(out_.error());
    }
    constexpr std::size_t prompt_columns = sizeof prompt - 1;
    std::string written;
    std::size_t caret =
        prompt_columns + utf8::columns_of(line.substr(0, utf8::byte_of(line, value.column)));
    if (!shown_as_typed(line)) {
        const Cut cut = cut_around(line, value.column);
        written = std::string(prompt_columns, ' ') + cut.shown + '\n';
        caret = prompt_columns + cut.caret;
    }
    written += std::string(caret, ' ') + "^ " + value.error + '\n';
    static_cast<void>(console::write_error(written.data(), written.size()));
    return 0;
}

}  // namespace calculator
