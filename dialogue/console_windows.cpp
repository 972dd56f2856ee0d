#include "console.h"

#include <cstdlib>
#include <iostream>

#include <windows.h>

#include "environment.h"

// The command interpreter's own commands colour and clear the console. They run only on a console:
// redirected, the output holds the dialogue alone and no process is started. What has been
// written so far must reach the console first. Whether a command ran makes no difference to the
// dialogue, and the console keeps the colours it is given after the program ends.
namespace console {

const char* const help_switch = "/?";

void start()
{
    if (interactive() && !set_and_not_empty("NO_COLOR")) {
        std::cout.flush();
        static_cast<void>(std::system("color 30"));
    }
}

void clear()
{
    if (interactive()) {
        std::cout.flush();
        static_cast<void>(std::system("cls"));
    }
}

// A Windows console has no job control to come back from, so no prompt is written again.
void waiting_at(const char* /*prompt*/) {}

bool interactive()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The console keeps its colours, as the interpreter's color command leaves them.
void finish() {}

}  // namespace console
