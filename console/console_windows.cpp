#include "console/console.h"

#include <cstdlib>
#include <iostream>

#include <io.h>

#include <windows.h>

#include "console/environment.h"

// The command interpreter's own commands colour and clear the console. They run only on a console:
// redirected, the output holds the dialogue alone and no process is started. What has been
// written so far must reach the console first. Whether a command ran makes no difference to the
// dialogue, and the console keeps the colours it is given after the program ends.
namespace console {

void start()
{
    if (output_is_terminal() && !set_and_not_empty("NO_COLOR")) {
        std::cout.flush();
        static_cast<void>(std::system("color 30"));
    }
}

void clear()
{
    if (output_is_terminal()) {
        std::cout.flush();
        static_cast<void>(std::system("cls"));
    }
}

// A Windows console has no job control to come back from, so no prompt is written again.
void waiting_at(const char* /*prompt*/) {}

namespace {

bool is_console(DWORD standard_handle)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standard_handle), &mode) != 0;
}

}  // namespace

// Each is a round trip to the console: asked once a run.
bool output_is_terminal()
{
    static const bool console = is_console(STD_OUTPUT_HANDLE);
    return console;
}

bool input_is_terminal()
{
    static const bool console = is_console(STD_INPUT_HANDLE);
    return console;
}

bool input_may_wait()
{
    static const bool disk = GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_DISK;
    return !disk;
}

// The C runtime's text mode reads CR LF as a line end and writes a line end as CR LF, as the
// standard streams do.
std::ptrdiff_t read(char* buffer, std::size_t size)
{
    return _read(0, buffer, static_cast<unsigned>(size));
}

bool write(const char* data, std::size_t size)
{
    while (size > 0) {
        const int written = _write(1, data, static_cast<unsigned>(size));
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The console keeps its colours, as the interpreter's color command leaves them.
void finish() {}

}  // namespace console
