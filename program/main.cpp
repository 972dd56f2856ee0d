#include <cstring>
#include <string>

#include "calculator/calculation.h"
#include "console/complaint.h"
#include "console/console.h"
#include "console/output.h"
#include "dialogue/dialogue.h"
#include "program/command_line.h"
#include "program/settings.h"

namespace {

constexpr int succeeded = 0;
constexpr int failed = 1;

// The exit status of a text written in place of the dialogue, and its complaint if it failed.
int write_text(const char* text, output::Output& out)
{
    out.put(text);
    return out.flush() ? succeeded : complaint::write_failure(out.error());
}

// The exit status of an ending, and its complaint, made once the console is given back.
int status(const dialogue::Ending& ending)
{
    using Kind = dialogue::Ending::Kind;
    switch (ending.kind) {
    case Kind::quit:
    case Kind::input_ended:
        return succeeded;
    case Kind::not_a_number:
        return complaint::failure(dialogue::not_a_number(ending.answer));
    case Kind::read_failed:
        return complaint::failure(std::string("read error: ") + std::strerror(ending.error));
    case Kind::write_failed:
        return complaint::write_failure(ending.error);
    }
    return failed;
}

constexpr int misused = 2;

int run(int argc, const char* const argv[], output::Output& out)
{
    const command_line::Command command = command_line::parse(argc, argv);
    switch (command.action) {
    case command_line::Action::help: {
        // The help shows the signs beyond ASCII that expressions take.
        console::start_utf8();
        const int shown = write_text(command_line::usage, out);
        console::finish_utf8();
        return shown;
    }
    case command_line::Action::version:
        return write_text("complexcalc " COMPLEXCALC_VERSION "\n", out);
    case command_line::Action::calculate:
        return calculator::calculate(command.sources, command.format, out);
    case command_line::Action::usage_error:
        complaint::say(command.complaint);
        static_cast<void>(
            console::write_error(command_line::try_help, std::strlen(command_line::try_help)));
        return misused;
    case command_line::Action::dialogue:
        break;
    }
    console::start();
    const dialogue::Ending ending = dialogue::run(out);
    out.flush();
    console::finish();
    return status(ending);
}

}  // namespace

int main(int argc, char* argv[])
{
    output::Output out(console::write);
    return run(argc, argv, out);
}
