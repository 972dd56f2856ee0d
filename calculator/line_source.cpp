/*
 * Reports a failure only after flushing the output, so that earlier results come first; a failed
 * flush replaces why.
 */
#include "calculator/line_source.h"

#include "console/complaint.h"

namespace calculator {

int complain(output::Output& out, const std::string& why)
{
    if (!out.flush()) {
        return complaint::write_failure(out.error());
    }
    return complaint::failure(why);
}

}  // namespace calculator
