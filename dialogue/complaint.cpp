#include "dialogue/complaint.h"

#include <iostream>

namespace complaint {

void say(const std::string& why) { std::cerr << "complexcalc: " << why << '\n'; }

std::string not_a_number(const std::string& shown)
{
    return "'" + shown + "' is not a whole number from -2147483648 to 2147483647";
}

}  // namespace complaint
