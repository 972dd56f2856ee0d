#pragma once

#include <string>

// What the program says on standard error: one line, named after the program.
namespace complaint {

void say(const std::string& why);

// Why an answer, shown as the reader shows it, cannot be read.
std::string not_a_number(const std::string& shown);

}  // namespace complaint
