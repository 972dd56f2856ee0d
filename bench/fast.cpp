// The dialogue written for speed alone: read(2) into a buffer, integers parsed by hand, doubles
// by to_chars, 64 KiB writes and no flush before a read. It writes what the calculator writes to
// a file or a pipe, for answers that are all numbers, and takes the banner address as its one
// argument: the speed that the calculator's passes are measured against.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// Bytes from next up to filled are read but not yet consumed; when the two are equal, the buffer
// is spent.
char input[65536];
std::size_t next = 0;
std::size_t filled = 0;
char output[65536];
std::size_t written = 0;

void flush()
{
    // write may take only part of the bytes, so the loop goes on from done until all are out.
    for (std::size_t done = 0; done < written;) {
        const ssize_t n = write(STDOUT_FILENO, output + done, written - done);
        if (n <= 0) {
            _exit(1);
        }
        done += static_cast<std::size_t>(n);
    }
    written = 0;
}

void put(const char* text, std::size_t size)
{
    // Emptying the buffer before the copy keeps the pieces in order: with 65530 bytes held, a
    // 20-byte piece sends those out first, then starts at offset 0.
    if (written + size > sizeof output) {
        flush();
    }
    std::memcpy(output + written, text, size);
    written += size;
}

// A literal's size is known at compile time and counts its closing null, which is left out.
template <std::size_t size> void put(const char (&text)[size]) { put(text, size - 1); }

// Returns the next byte without consuming it, so callers advance next themselves; -1 means that
// the input ended or the read failed.
int peek()
{
    if (next == filled) {
        const ssize_t n = read(STDIN_FILENO, input, sizeof input);
        if (n <= 0) {
            return -1;
        }
        next = 0;
        filled = static_cast<std::size_t>(n);
    }
    // The cast keeps a byte such as 0xFF at 255, apart from the -1 of the end.
    return static_cast<unsigned char>(input[next]);
}

bool number(std::int32_t& n)
{
    int c = peek();
    while (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
        ++next;
        c = peek();
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        ++next;
        c = peek();
    }
    if (c < '0' || c > '9') {
        return false;
    }
    // 64 bits hold 2147483648, so that -2147483648 can be built as a positive magnitude and then
    // negated.
    std::int64_t magnitude = 0;
    // The byte that ends the number stays unread, and the end of input after a digit still
    // completes it.
    for (; c >= '0' && c <= '9'; c = peek()) {
        magnitude = magnitude * 10 + (c - '0');
        ++next;
    }
    n = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

template <std::size_t size> bool ask(const char (&prompt)[size], std::int32_t& n)
{
    put(prompt);
    return number(n);
}

void display(double re, double im)
{
    char text[32];
    char* at = std::to_chars(text, text + 14, re, std::chars_format::general, 6).ptr;
    *at++ = '+';
    at = std::to_chars(at, at + 14, im, std::chars_format::general, 6).ptr;
    *at++ = 'i';
    put(text, static_cast<std::size_t>(at - text));
}

void dialogue(const std::string& banner)
{
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t x = 0;
    for (;;) {
        put(banner.data(), banner.size());
        if (!ask("a+bj:\n a ra vared konid:", i) || !ask("\n b ra vared konid:", j)) {
            return;
        }
        put("-------------------\n");
        // The answers are copied out because the next questions reuse i and j; as doubles, their
        // products cannot overflow an integer.
        const double are = i;
        const double aim = j;
        if (!ask("a1+b1j:\n a1 ra vared konid:", i) || !ask("\n b1 ra vared konid:", j)) {
            return;
        }
        put("-------------------\n");
        const double bre = i;
        const double bim = j;
        if (!ask("baraye jam 1:\nbaraye tafrigh 2:\nbaraye zarb 3:\n", j)) {
            return;
        }
        put("\n");
        if (j == 1) {
            display(are + bre, aim + bim);
        } else if (j == 2) {
            display(are - bre, aim - bim);
        } else if (j == 3) {
            // For 1+2i times 3+4i this gives 3 - 8 and 4 + 6, shown as -5+10i.
            display((are * bre) - (aim * bim), (are * bim) + (aim * bre));
        }
        if (!ask("\n\n\nbaraye khoroj '0' va baraye edame '1' ra vared kond:", x) || x == 0) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    dialogue(std::string("\n\n\t\t****") + (argc > 1 ? argv[1] : "") + "****\n\n");
    // Every return from the dialogue leaves its last text in the buffer, which goes out here.
    flush();
}
