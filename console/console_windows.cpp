#include "console/console.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include <io.h>

#include <windows.h>

#include "console/environment.h"
#include "text/utf8.h"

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

void editing(void (* /*redraw*/)(void*, bool), void* /*context*/) {}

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

// Whether the calculator runs, which reads and writes a console in UTF-8.
bool in_utf8 = false;

bool errors_to_console()
{
    static const bool console = is_console(STD_ERROR_HANDLE);
    return console;
}

}  // namespace

// A console takes UTF-16 whatever its code pages, which stay as they are.
void start_utf8() { in_utf8 = true; }

void finish_utf8() { in_utf8 = false; }

namespace {

// The last byte on the line that the console shows; a line end where the shell left the cursor.
char last_shown = '\n';

// The C runtime takes a count as an unsigned int and gives back an int: a larger count would wrap,
// or come back negative. A larger buffer goes in more than one call.
unsigned int runtime_count(std::size_t size)
{
    return static_cast<unsigned int>(std::min<std::uint64_t>(size, INT_MAX));
}

// The UTF-8 text to a console as UTF-16, each line end as CR LF, as the C runtime's text mode
// writes it: the runtime would take each byte for a character of its own locale. A character cut
// at the end waits for the rest of its bytes in the next write.
bool write_wide(DWORD standard_handle, const char* data, std::size_t size)
{
    static std::string cut[2];
    std::string& held = cut[standard_handle == STD_OUTPUT_HANDLE ? 0 : 1];
    std::string text;
    text.swap(held);
    std::size_t end = size;
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(data[size - back]);
        if ((byte & 0xc0U) != 0x80U) {
            if (utf8::sequence_size(byte) > back) {
                end = size - back;
            }
            break;
        }
    }
    held.assign(data + end, size - end);
    for (std::size_t at = 0; at < end; ++at) {
        if (data[at] == '\n') {
            text += '\r';
        }
        text += data[at];
    }
    const int count =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), count);
    HANDLE handle = GetStdHandle(standard_handle);
    for (std::size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 16384));
        if (WriteConsoleW(handle, wide.data() + at, part, &written, nullptr) == 0 || written == 0) {
            errno = EIO;
            return false;
        }
        at += written;
    }
    return true;
}

bool write_all(int descriptor, const char* data, std::size_t size)
{
    if (in_utf8 && (descriptor == 1 ? output_is_terminal() : errors_to_console())) {
        return write_wide(descriptor == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, data, size);
    }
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

namespace {

// What a read of the console in UTF-8 took but did not yet give, and whether Ctrl-Z ended it.
std::string unread;
bool console_ended = false;
// The first half of a character beyond the Basic Multilingual Plane, where a read ended between
// its two halves.
wchar_t high_half = 0;

// The console's characters in UTF-8, whatever its code page: read as UTF-16, which every console
// takes, and converted. CR LF is a line end, and Ctrl-Z the end of input, as the C runtime's text
// mode reads them.
std::ptrdiff_t read_utf8(char* buffer, std::size_t size)
{
    while (unread.empty() && !console_ended) {
        wchar_t wide[4096];
        std::size_t count = 0;
        if (high_half != 0) {
            wide[count++] = high_half;
            high_half = 0;
        }
        DWORD got = 0;
        if (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), wide + count,
                         static_cast<DWORD>(std::size(wide) - count), &got, nullptr) == 0) {
            // Ctrl-C ends the read as the C runtime's does, with nothing read.
            if (GetLastError() == ERROR_OPERATION_ABORTED) {
                return 0;
            }
            errno = EIO;
            return -1;
        }
        if (got == 0) {
            return 0;
        }
        count += got;
        if (wide[count - 1] >= 0xd800 && wide[count - 1] < 0xdc00) {
            high_half = wide[--count];
        }
        std::size_t kept = 0;
        for (std::size_t at = 0; at < count; ++at) {
            if (wide[at] == 0x1a) {
                console_ended = true;
                break;
            }
            if (wide[at] != L'\r' || at + 1 == count || wide[at + 1] != L'\n') {
                wide[kept++] = wide[at];
            }
        }
        if (kept > 0) {
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(kept), nullptr,
                                                  0, nullptr, nullptr);
            unread.resize(static_cast<std::size_t>(bytes));
            WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(kept), unread.data(), bytes,
                                nullptr, nullptr);
        }
    }
    const std::size_t given = std::min(size, unread.size());
    std::copy(unread.begin(), unread.begin() + static_cast<std::ptrdiff_t>(given), buffer);
    unread.erase(0, given);
    return static_cast<std::ptrdiff_t>(given);
}

}  // namespace

// The C runtime's text mode reads CR LF as a line end and writes a line end as CR LF, as the
// standard streams do; while the calculator reads UTF-8, a console is read as UTF-16 instead. A
// console echoes what is typed at it after what the program wrote.
std::ptrdiff_t read(char* buffer, std::size_t size)
{
    const std::ptrdiff_t got = in_utf8 && input_is_terminal()
                                   ? read_utf8(buffer, size)
                                   : _read(0, buffer, runtime_count(size));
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
