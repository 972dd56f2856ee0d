/*
 * Turns the command line into one text on standard output, a refusal or a run of the dialogue, and
 * what came of it into the exit status. Help, version and a refused argument return before the
 * console is touched; otherwise the dialogue runs between console::start and console::finish, and
 * a complaint about its ending is made only after finish.
 */
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "command_line.h"
#include "console.h"
#include "dialogue.h"
#include "settings.h"

namespace {

constexpr int failed = 1;
constexpr int misused = 2;

int complain(const std::string& why)
{
    std::cerr << "complexcalc: " << why << '\n';
    return failed;
}

int write_error(int error) { return complain(std::string("write error: ") + std::strerror(error)); }

// Writes text; the exit status that it returns tells whether the text reached the output.
int print(const char* text)
{
    // Without the flush, text still in the buffer would count as written and a full disk would not
    // show in the status.
    if (std::cout << text << std::flush) {
        return 0;
    }
    return write_error(errno);
}

}  // namespace

int main(int argc, char* argv[])
{
    using command_line::Request;
    const Request request = command_line::parse(argc, argv);
    switch (request.action) {
    case Request::Action::help:
        return print(command_line::usage);
    case Request::Action::version:
        return print("complexcalc " COMPLEXCALC_VERSION "\n");
    case Request::Action::refuse:
        complain(std::string("unrecognised argument '") + request.argument +
                 "'; try 'complexcalc --help'");
        return misused;
    case Request::Action::dialogue:
        break;
    }

    console::start();
    const dialogue::Ending ending = dialogue::run();
    console::finish();
    using Kind = dialogue::Ending::Kind;
    switch (ending.kind) {
    case Kind::stopped:
    case Kind::input_ended:
        return 0;
    case Kind::not_a_number:
        return complain("'" + ending.answer +
                        "' is not a whole number from -2147483648 to 2147483647");
    case Kind::write_failed:
        return write_error(ending.error);
    }
    return failed;
}
