#pragma once

#include <string>
#include <string_view>

// What the program says on standard error: one line, named after the program.
namespace complaint {

void say(const std::string& why);

// Says why, and gives the exit status of a failure, 1.
int failure(const std::string& why);

// The same for standard output, whose write failed with the error.
int write_failure(int error);

// Appends the byte to what a complaint shows of the user's text: printable ASCII as it is, any
// other byte as \xNN, so that it cannot act on the terminal it is shown on; and the backslash and
// the quote as \x5c and \x27, so that nothing typed can be taken for the form itself.
void show(std::string& shown, int byte);

// The whole text, each byte as show() shows it.
std::string shown(std::string_view text);

// The text as UTF-8: each character that a terminal shows as a mark of its own as it is, but the
// backslash and the quote, and every other byte as show() shows it.
std::string shown_text(std::string_view text);

}  // namespace complaint
