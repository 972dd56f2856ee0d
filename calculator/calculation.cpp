#include "calculator/calculation.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "calculator/expression.h"
#include "calculator/names.h"
#include "complex/complex.h"
#include "text/characters.h"
#include "console/complaint.h"
#include "console/console.h"
#include "console/input.h"
#include "text/utf8.h"
#include "prompt/line_editor.h"

namespace {

constexpr int succeeded = 0;

// A line of a file is read whole: longer than this, it is refused rather than held.
constexpr std::size_t longest_line = 1 << 20;

// The most bytes of a line that a complaint shows, those around where it went wrong.
constexpr std::size_t most_shown = 40;

// Where text assigns, NAME = EXPR: the name, where it starts, and where the expression after the
// = starts; no name where it does not assign.
struct Assignment {
    std::string_view name;
    std::size_t name_at;
    std::size_t expression_at;
};

Assignment assignment_in(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_blank(text[at])) {
        ++at;
    }
    const std::size_t name_at = at;
    if (at == text.size() || !is_letter(text[at])) {
        return {{}, 0, 0};
    }
    while (at < text.size() && is_name_character(text[at])) {
        ++at;
    }
    const std::size_t name_end = at;
    while (at < text.size() && is_blank(text[at])) {
        ++at;
    }
    if (at == text.size() || text[at] != '=') {
        return {{}, 0, 0};
    }
    return {text.substr(name_at, name_end - name_at), name_at, at + 1};
}

// What went wrong, at column (from 0).
expression::Value refused(std::size_t column, const std::string& why)
{
    return {false, Complex(0, 0), expression::error_text(why, column), column, why, ""};
}

// Runs an assignment or an expression: its value, read where it was an expression to write, and
// names with the assignment made or ans set.
expression::Value statement(std::string_view text, calculator::Names& names, bool& answered)
{
    answered = false;
    const Assignment assignment = assignment_in(text);
    if (assignment.name.empty()) {
        expression::Value value = expression::evaluate(text, &names);
        if (value.evaluated) {
            names.answered(value.value);
            answered = true;
        }
        return value;
    }
    if (expression::reserved(assignment.name)) {
        return refused(assignment.name_at,
                       "cannot assign to '" + std::string(assignment.name) + "'");
    }
    expression::Value value = expression::evaluate(text, &names, assignment.expression_at);
    if (!value.evaluated) {
        return value;
    }
    if (!names.assign(assignment.name, value.value)) {
        return refused(assignment.name_at,
                       "more than " + std::to_string(calculator::Names::most) + " names");
    }
    return value;
}

// What a line of a file or of the prompt holds before a #.
std::string_view without_comment(std::string_view line) { return line.substr(0, line.find('#')); }

// Whether a line typed at the prompt asks to end it: quit or exit, alone but for blanks.
bool ends_prompt(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) {
        ++start;
    }
    std::size_t end = text.size();
    while (end > start && is_blank(text[end - 1])) {
        --end;
    }
    const std::string_view word = text.substr(start, end - start);
    return word == "quit" || word == "exit";
}

// Whether a caret under the line as the terminal shows it, after the prompt, stands under the
// column: the line is short, and each of its characters one that the terminal shows.
bool shown_as_typed(std::string_view line)
{
    return utf8::characters_in(line) <= most_shown && utf8::shown_as_it_is(line);
}

class Calculation {
public:
    Calculation(calculator::Format format, output::Output& out) : format_(format), out_(out) {}

    // The exit status once the source is answered, failed where the calculation is to stop.
    int expression(std::string_view text)
    {
        bool answered = false;
        const expression::Value value = statement(text, names_, answered);
        if (!value.evaluated) {
            return complain(calculator::shown_around(text, value.column) + ": " + value.error);
        }
        return answered ? write_value(value.value) : succeeded;
    }

    int file(std::string_view name)
    {
        const std::string path(name);
        if (path == "-") {
            input::Input in(console::read);
            return lines(in, name);
        }
        std::FILE* const opened = std::fopen(path.c_str(), "rb");
        if (opened == nullptr) {
            return complain(complaint::shown(name) + ": " + std::strerror(errno));
        }
        input::Input in([opened](char* buffer, std::size_t size) {
            const std::size_t got = std::fread(buffer, 1, size, opened);
            return got == 0 && std::ferror(opened) != 0 ? std::ptrdiff_t{-1}
                                                        : static_cast<std::ptrdiff_t>(got);
        });
        const int status = lines(in, name);
        std::fclose(opened);
        return status;
    }

    // Where standard input is no terminal, its lines are read as a file's.
    int prompt()
    {
        if (!console::input_is_terminal() || !console::output_is_terminal()) {
            return file("-");
        }
        if (!flushed()) {
            return complaint::write_failure(out_.error());
        }
        console::start_prompt();
        const int status = typed_lines();
        console::finish();
        return status;
    }

    // The digits of the values that the next source writes.
    void use_digits(int digits) { digits_ = digits; }

    int finished() { return flushed() ? succeeded : complaint::write_failure(out_.error()); }

private:
    int lines(input::Input& in, std::string_view name)
    {
        std::string line;
        for (std::size_t number = 1;; ++number) {
            line.clear();
            if (in.peek() == input::Input::end) {
                break;
            }
            // The line is taken from the buffer a block at a time, up to its line end.
            for (bool ended = false; !ended && in.peek() != input::Input::end;) {
                const char* const from = in.ahead();
                const char* const to = in.ahead_end();
                const auto* const line_end = static_cast<const char*>(
                    std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
                ended = line_end != nullptr;
                const char* const stop = ended ? line_end : to;
                if (line.size() + static_cast<std::size_t>(stop - from) > longest_line) {
                    return complain(complaint::shown(name) + ":" + std::to_string(number) +
                                    ": longer than " + std::to_string(longest_line) + " bytes");
                }
                line.append(from, stop);
                in.take_to(ended ? line_end + 1 : to);
            }
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const int status = line_of(line, name, number);
            if (status != succeeded) {
                return status;
            }
        }
        if (in.error() != 0) {
            return complain(complaint::shown(name) + ": read error: " + std::strerror(in.error()));
        }
        return succeeded;
    }

    static constexpr char prompt_text[] = "> ";

    int typed_lines()
    {
        line_editor::Editor editor(prompt_text);
        std::string line;
        for (;;) {
            const line_editor::Got got = editor.read(line);
            switch (got) {
            case line_editor::Got::line:
                break;
            case line_editor::Got::interrupted:
                continue;
            case line_editor::Got::too_long:
                complaint::say("line longer than " + std::to_string(line_editor::longest_line) +
                               " bytes");
                continue;
            case line_editor::Got::ended:
                return succeeded;
            case line_editor::Got::read_failed:
                return complain(std::string("read error: ") + std::strerror(editor.error()));
            case line_editor::Got::write_failed:
                return complaint::write_failure(editor.error());
            }
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (ends_prompt(without_comment(line))) {
                return succeeded;
            }
            // An error is shown under the line, and the next line is read.
            const int status = answered(line, [this, &line](const expression::Value& value) {
                if (!flushed()) {
                    return complaint::write_failure(out_.error());
                }
                shown_under(line, value);
                return succeeded;
            });
            if (status != succeeded) {
                return status;
            }
        }
    }

    // An error at the prompt: a caret under its column in the line shown after the prompt, or in
    // the cut text of a line that the terminal does not show as it was typed, then why.
    static void shown_under(std::string_view line, const expression::Value& value)
    {
        std::string written;
        std::size_t caret = sizeof prompt_text - 1 +
                            utf8::columns_of(line.substr(0, utf8::byte_of(line, value.column)));
        if (!shown_as_typed(line)) {
            const calculator::Cut cut = calculator::cut_around(line, value.column);
            written = std::string(sizeof prompt_text - 1, ' ') + cut.shown + '\n';
            caret = sizeof prompt_text - 1 + cut.caret;
        }
        written += std::string(caret, ' ') + "^ " + value.error + '\n';
        static_cast<void>(console::write_error(written.data(), written.size()));
    }

    // A line of a file, or of the prompt: nothing for a blank line or a comment, for a statement
    // its value where it has one to write. Where it cannot be evaluated, refused shows the error
    // as the line's source shows it, and gives the status.
    template <typename Refused> int answered(std::string_view line, Refused refused)
    {
        const std::string_view text = without_comment(line);
        if (all_blank(text)) {
            return succeeded;
        }
        bool has_answer = false;
        const expression::Value value = statement(text, names_, has_answer);
        if (!value.evaluated) {
            return refused(value);
        }
        return has_answer ? write_value(value.value) : succeeded;
    }

    // A line of a file, whose first error ends the calculation, named by the file, the line and
    // the column.
    int line_of(std::string_view line, std::string_view name, std::size_t number)
    {
        return answered(line, [&](const expression::Value& value) {
            return complain(complaint::shown(name) + ":" + std::to_string(number) + ":" +
                            std::to_string(value.column + 1) + ": " + value.why + value.advice +
                            ": " + calculator::shown_around(line, value.column));
        });
    }

    int write_value(const Complex& value)
    {
        using Form = calculator::Format::Form;
        char text[std::max(formatted_size, polar_formatted_size) + 1];
        char* const end = format_.form == Form::rectangular
                              ? format(text, value, digits_)
                              : format_polar(text, value, digits_,
                                             format_.form == Form::polar_degrees ? Angle::degrees
                                                                                 : Angle::radians);
        *end = '\n';
        out_.put({text, static_cast<std::size_t>(end + 1 - text)});
        // A person at a terminal sees each value as soon as it is computed.
        if (console::output_is_terminal() && !flushed()) {
            return complaint::write_failure(out_.error());
        }
        return succeeded;
    }

    // What went wrong, told once what was written before it is out.
    int complain(const std::string& why)
    {
        if (!flushed()) {
            return complaint::write_failure(out_.error());
        }
        return complaint::failure(why);
    }

    bool flushed() { return out_.flush(); }

    calculator::Format format_;
    int digits_ = default_digits;
    output::Output& out_;
    calculator::Names names_;
};

}  // namespace

namespace {

// Each source in turn, up to the first that fails.
int answered_in_order(const std::vector<calculator::Source>& sources, calculator::Format format,
                      output::Output& out)
{
    using Kind = calculator::Source::Kind;
    Calculation calculation(format, out);
    for (const calculator::Source& source : sources) {
        calculation.use_digits(source.digits);
        const int status = source.kind == Kind::expression ? calculation.expression(source.text)
                           : source.kind == Kind::file     ? calculation.file(source.text)
                                                           : calculation.prompt();
        if (status != succeeded) {
            return status;
        }
    }
    return calculation.finished();
}

}  // namespace

namespace calculator {

Cut cut_around(std::string_view text, std::size_t column)
{
    const std::size_t count = utf8::characters_in(text);
    std::size_t start = column > most_shown / 2 ? column - most_shown / 2 : 0;
    const std::size_t end = start + most_shown < count ? start + most_shown : count;
    start = end > most_shown ? end - most_shown : 0;
    const std::size_t before = column < start ? 0 : std::min(column, end) - start;
    const std::size_t start_at = utf8::byte_of(text, start);
    const std::size_t column_at = utf8::byte_of(text, start + before);
    const std::size_t end_at = utf8::byte_of(text, end);
    Cut cut{start > 0 ? "..." : "", 0};
    cut.shown += complaint::shown_text(text.substr(start_at, column_at - start_at));
    cut.caret = utf8::columns_of(cut.shown);
    cut.shown += complaint::shown_text(text.substr(column_at, end_at - column_at));
    if (end < count) {
        cut.shown += "...";
    }
    return cut;
}

std::string shown_around(std::string_view text, std::size_t column)
{
    return cut_around(text, column).shown;
}

int calculate(const std::vector<Source>& sources, Format format, output::Output& out)
{
    console::start_utf8();
    const int status = answered_in_order(sources, format, out);
    console::finish_utf8();
    return status;
}

}  // namespace calculator
