#pragma once

#include <string>
#include <string_view>

#include "calculator/expression.h"
#include "console/output.h"

namespace calculator {

// The lines that a file or the prompt gives the calculator, answered one at a time by one path,
// each source with its own way of showing an error in one.
class LineSource {
public:
    LineSource() = default;
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;
    virtual ~LineSource() = default;

    // Reads the next line into line, without its line end; false where none is left, with the
    // exit status in status: 0 at the end, or a failure already said.
    virtual bool next(std::string& line, int& status) = 0;

    // Shows why the line was refused, and gives the exit status to go on with: 0 to read the next
    // line, a failure to end the calculation.
    virtual int refused(std::string_view line, const expression::Value& value) = 0;

    // Whether its lines may be the prompt's own words, help and names, which a file's are not.
    [[nodiscard]] virtual bool takes_words() const { return false; }
};

// What a line holds before a #, which starts a comment.
inline std::string_view without_comment(std::string_view line)
{
    return line.substr(0, line.find('#'));
}

// Says why, once what was written before it is out, and gives the exit status of a failure, or
// that of the failed write.
int complain(output::Output& out, const std::string& why);

}  // namespace calculator
