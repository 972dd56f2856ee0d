#include "calculator/calculation.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calculator/expression.h"
#include "calculator/file_lines.h"
#include "calculator/help.h"
#include "calculator/line_source.h"
#include "calculator/names.h"
#include "calculator/statement.h"
#include "calculator/typed_lines.h"
#include "complex/complex.h"
#include "console/complaint.h"
#include "console/console.h"
#include "console/input.h"
#include "text/characters.h"
#include "text/utf8.h"

namespace {

constexpr int succeeded = 0;

class Calculation {
public:
    Calculation(calculator::Format format, output::Output& out) : format_(format), out_(out) {}

    // The exit status once the source is answered, failed where the calculation is to stop.
    int expression(std::string_view text)
    {
        bool answered = false;
        const expression::Value value = calculator::statement(text, names_, answered);
        if (!value.evaluated) {
            return complain(calculator::shown_around(text, value.column) + ": " + value.error);
        }
        return answered ? write_values(value) : succeeded;
    }

    int file(std::string_view name)
    {
        const std::string path(name);
        if (path == "-") {
            input::Input in(console::read);
            calculator::FileLines lines(in, name, out_);
            return answered(lines);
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
        calculator::FileLines lines(in, name, out_);
        const int status = answered(lines);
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
        int status = succeeded;
        {
            calculator::TypedLines lines(out_, [this] { return words(); });
            status = answered(lines);
        }
        console::finish();
        return status;
    }

    // The digits of the values that the next source writes.
    void use_digits(int digits) { digits_ = digits; }

    int finished() { return flushed() ? succeeded : complaint::write_failure(out_.error()); }

private:
    // Each line of the source in turn: nothing for a blank line or a comment, for a statement its
    // value where it has one to write, and for one that cannot be evaluated what the source shows.
    int answered(calculator::LineSource& lines)
    {
        std::string line;
        int status = succeeded;
        while (status == succeeded && lines.next(line, status)) {
            const std::string_view text = calculator::without_comment(line);
            if (all_blank(text)) {
                continue;
            }
            if (lines.takes_words() && prompt_word(text, line, lines, status)) {
                continue;
            }
            bool has_answer = false;
            const expression::Value value = calculator::statement(text, names_, has_answer);
            if (!value.evaluated) {
                status = lines.refused(line, value);
            } else if (has_answer) {
                status = write_values(value);
            }
        }
        return status;
    }

    // What Tab completes a name to: each built-in function with its parenthesis, each constant,
    // each name given a value and each function of one's own, and the prompt's own words.
    [[nodiscard]] std::vector<std::string> words() const
    {
        std::vector<std::string> words{"help", "names", "quit", "exit"};
        for (std::size_t k = 0; k < help::entry_count; ++k) {
            words.push_back(std::string(help::entries[k].name) +
                            (help::entries[k].called ? "(" : ""));
        }
        for (const auto& named : names_.values()) {
            words.push_back(named.first);
        }
        for (const auto& own : names_.functions()) {
            words.push_back(own.first + "(");
        }
        return words;
    }

    // The prompt's own words, each a line of its own but for blanks: help, help NAME and names.
    // Whether the line was one, with the status of what it wrote.
    bool prompt_word(std::string_view text, std::string_view line, calculator::LineSource& lines,
                     int& status)
    {
        const std::size_t start = after_blanks(text, 0);
        const std::string_view words = trimmed(text);
        const std::size_t end = start + words.size();
        if (words == "help") {
            status = write_text(help::overview);
            return true;
        }
        if (words == "names") {
            status = write_names();
            return true;
        }
        if (words.substr(0, 5) != "help " && words.substr(0, 5) != "help\t") {
            return false;
        }
        const std::size_t name_at = after_blanks(text, start + 4);
        const std::string_view name = text.substr(name_at, end - name_at);
        if (const char* const about = help::about(name)) {
            status = write_text(std::string(about) + "\n");
        } else if (const calculator::Function* const own = names_.function(name)) {
            status = write_text(definition_of(name, *own) + "\n");
        } else {
            status = lines.refused(
                line, expression::refused(name_at, "no help for '" + std::string(name) + "'"));
        }
        return true;
    }

    // A function of one's own as it was defined: f(a, b) = body.
    static std::string definition_of(std::string_view name, const calculator::Function& own)
    {
        std::string text(name);
        text += '(';
        for (std::size_t k = 0; k < own.parameters.size(); ++k) {
            text += (k == 0 ? "" : ", ") + own.parameters[k];
        }
        const std::size_t body_start = own.body.find_first_not_of(" \t");
        text += ") = ";
        text += own.body.substr(body_start == std::string::npos ? own.body.size() : body_start);
        return text;
    }

    // Each name given a value, NAME = its value as written, then each function of one's own.
    int write_names()
    {
        for (const auto& [name, value] : names_.values()) {
            if (const int status = write_text(name + " = "); status != succeeded) {
                return status;
            }
            if (const int status = write_value(value); status != succeeded) {
                return status;
            }
        }
        for (const auto& [name, own] : names_.functions()) {
            if (const int status = write_text(definition_of(name, own) + "\n");
                status != succeeded) {
                return status;
            }
        }
        return succeeded;
    }

    // A person at a terminal sees each text, each value too, as soon as it is computed.
    int write_text(std::string_view text)
    {
        out_.put(text);
        if (console::output_is_terminal() && !flushed()) {
            return complaint::write_failure(out_.error());
        }
        return succeeded;
    }

    // The statement's value, or each of its values.
    int write_values(const expression::Value& value)
    {
        if (value.all.empty()) {
            return write_value(value.value);
        }
        for (const Complex& each : value.all) {
            if (const int status = write_value(each); status != succeeded) {
                return status;
            }
        }
        return succeeded;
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
        return write_text({text, static_cast<std::size_t>(end + 1 - text)});
    }

    int complain(const std::string& why) { return calculator::complain(out_, why); }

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
