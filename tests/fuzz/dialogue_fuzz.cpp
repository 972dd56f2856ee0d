// Runs the whole dialogue on the fuzzer's bytes, as if they were typed into a file, and aborts
// unless it ends as the program may end, having written nothing but the dialogue's own texts and
// results. A dialogue that never ends is the fuzzer's timeout.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "console/output.h"
#include "dialogue/dialogue.h"
#include "dialogue/texts.h"
#include "text_input.h"

namespace {

const std::string texts_written[] = {
    texts::banner,    texts::first_real,   texts::first_imaginary,
    texts::separator, texts::second_real,  texts::second_imaginary,
    texts::menu,      texts::after_choice, texts::go_on,
};

// The length of a number as the stream writes a double by default, at the start of text, or 0.
std::size_t number_at(const std::string& text, std::size_t at)
{
    const std::size_t start = at;
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    const auto digits = [&] {
        const std::size_t first = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
        return at > first;
    };
    if (!digits()) {
        return 0;
    }
    if (at < text.size() && text[at] == '.' && (++at, !digits())) {
        return 0;
    }
    if (at + 1 < text.size() && text[at] == 'e' && (text[at + 1] == '+' || text[at + 1] == '-')) {
        at += 2;
        if (!digits()) {
            return 0;
        }
    }
    return at - start;
}

// The length of a result, re+imi, at the start of text, or 0.
std::size_t result_at(const std::string& text, std::size_t at)
{
    const std::size_t re = number_at(text, at);
    if (re == 0 || text.compare(at + re, 1, "+") != 0) {
        return 0;
    }
    const std::size_t im = number_at(text, at + re + 1);
    if (im == 0 || text.compare(at + re + 1 + im, 1, "i") != 0) {
        return 0;
    }
    return re + 1 + im + 1;
}

bool only_the_dialogue(const std::string& written)
{
    for (std::size_t at = 0; at < written.size();) {
        // The longest that fits: "\n" after the menu choice starts every other text too.
        std::size_t length = result_at(written, at);
        for (const std::string& text : texts_written) {
            if (text.size() > length && written.compare(at, text.size(), text) == 0) {
                length = text.size();
            }
        }
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

// The program's own standard streams are neither terminal: the dialogue behaves as it does on a
// file or pipe, and nothing it may write behind the fuzzer's back goes anywhere.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string written;
    output::Output out([&written](const char* bytes, std::size_t length) {
        written.append(bytes, length);
        return true;
    });
    const dialogue::Ending ending = dialogue::run(
        out, text_source(std::string(reinterpret_cast<const char*>(data), size), 1 + size % 7));
    using Kind = dialogue::Ending::Kind;
    if (ending.kind != Kind::quit && ending.kind != Kind::input_ended &&
        ending.kind != Kind::not_a_number) {
        std::abort();
    }
    if (ending.kind == Kind::not_a_number && ending.answer.empty()) {
        std::abort();
    }
    if (!only_the_dialogue(written)) {
        std::abort();
    }
    return 0;
}
