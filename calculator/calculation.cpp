#include "calculator/calculation.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "calculator/expression.h"
#include "calculator/file_lines.h"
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
            calculator::TypedLines lines(out_);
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
        out_.put({text, static_cast<std::size_t>(end + 1 - text)});
        // A person at a terminal sees each value as soon as it is computed.
        if (console::output_is_terminal() && !flushed()) {
            return complaint::write_failure(out_.error());
        }
        return succeeded;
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
