#include "dialogue/complaint.h"

#include "console/console.h"

namespace complaint {

void say(const std::string& why)
{
    const std::string line = "complexcalc: " + why + '\n';
    static_cast<void>(console::write_error(line.data(), line.size()));
}

std::string not_a_number(const std::string& shown)
{
    return "'" + shown + "' is not a whole number from -2147483648 to 2147483647";
}

}  // namespace complaint
