// Reads the fuzzer's bytes as answers, with the program's reader and with the standard stream's
// integer read in turn, and aborts where they part: in a number read, in where it leaves the
// input, or in where the first answer that cannot be read is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "console/input.h"
#include "dialogue/answer.h"
#include "text_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Small pieces cut numbers at refills; whole texts leave numbers to be read in place.
    const std::size_t chunk = size % 8 == 7 ? size + 1 : 1 + size % 7;
    std::istringstream stream(text);
    std::size_t taken = 0;
    for (;;) {
        input::Input in(text_source(text.substr(taken), chunk));
        std::int32_t expected = 0;
        stream >> expected;
        const answer::Answer read = read_as_the_dialogue_does(in);
        if (!stream) {
            const auto kind = only_blanks(text.substr(taken)) ? answer::Answer::Kind::end_of_input
                                                              : answer::Answer::Kind::not_a_number;
            if (read.kind != kind) {
                std::abort();
            }
            return 0;
        }
        if (read.kind != answer::Answer::Kind::number || read.number != expected) {
            std::abort();
        }
        const std::size_t next = stream.eof() ? size : static_cast<std::size_t>(stream.tellg());
        if (rest_of(in) != text.substr(next)) {
            std::abort();
        }
        taken = next;
    }
}
