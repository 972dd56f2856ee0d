#include "console/console.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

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
        static_cast<void>(std::system("color 30"));
    }
}

void clear()
{
    if (output_is_terminal()) {
        static_cast<void>(std::system("cls"));
    }
}

// The console's own line editing reads at the prompt, in the console's colours.
void start_prompt() {}

// A Windows console has no job control to come back from, so no prompt is written again.
void waiting_at(const char* /*prompt*/) {}

void editing(void (* /*redraw*/)()) {}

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

namespace {

// The last byte on the line that the console shows; a line end where the shell left the cursor.
char last_shown = '\n';

// The C runtime takes a count as an unsigned int and gives back an int: a larger count would wrap,
// or come back negative. A larger buffer goes in more than one call.
unsigned int runtime_count(std::size_t size)
{
    return static_cast<unsigned int>(std::min<std::uint64_t>(size, INT_MAX));
}

bool write_all(int descriptor, const char* data, std::size_t size)
{
    while (size > 0) {
        const int written = _write(descriptor, data, runtime_count(size));
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

// The C runtime's text mode reads CR LF as a line end and writes a line end as CR LF, as the
// standard streams do. A console echoes what is typed at it after what the program wrote.
std::ptrdiff_t read(char* buffer, std::size_t size)
{
    const int got = _read(0, buffer, runtime_count(size));
    if (got > 0 && input_is_terminal()) {
        last_shown = buffer[got - 1];
    }
    return got;
}

bool write(const char* data, std::size_t size)
{
    if (size > 0) {
        last_shown = data[size - 1];
    }
    return write_all(1, data, size);
}

bool write_error(const char* data, std::size_t size) { return write_all(2, data, size); }

bool line_open() { return last_shown != '\n'; }

// The console keeps its colours, as the interpreter's color command leaves them.
void finish() {}

}  // namespace console
