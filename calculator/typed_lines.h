#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "calculator/line_source.h"
#include "console/output.h"
#include "prompt/line_editor.h"

namespace calculator {

// The lines typed at the prompt, up to quit, exit or the end of input. Ctrl-C drops the line
// being typed, a line too long is refused, and an error is shown under its line, each before
// the next line is read.
class TypedLines final : public LineSource {
public:
    // Tab completes a name to one of the words.
    TypedLines(output::Output& out, line_editor::Words words)
        : editor_(prompt, std::move(words)), out_(out)
    {
    }

    bool next(std::string& line, int& status) override;
    int refused(std::string_view line, const expression::Value& value) override;
    [[nodiscard]] bool takes_words() const override { return true; }

    static constexpr char prompt[] = "> ";

private:
    line_editor::Editor editor_;
    output::Output& out_;
};

}  // namespace calculator
