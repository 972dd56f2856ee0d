#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "calculator/line_source.h"
#include "console/input.h"
#include "console/output.h"

namespace calculator {

// The lines of a file, or of standard input, named name; a line end of CR LF is taken for LF. A
// line longer than the most, or a read that fails, ends the calculation, and so does the first
// error, named by the file, the line and the column.
class FileLines final : public LineSource {
public:
    FileLines(input::Input& in, std::string_view name, output::Output& out)
        : in_(in), name_(name), out_(out)
    {
    }

    bool next(std::string& line, int& status) override;
    int refused(std::string_view line, const expression::Value& value) override;

    // A line is read whole: longer than this, it is refused rather than held.
    static constexpr std::size_t longest_line = 1 << 20;

private:
    input::Input& in_;
    std::string_view name_;
    output::Output& out_;
    std::size_t number_ = 0;
};

}  // namespace calculator
