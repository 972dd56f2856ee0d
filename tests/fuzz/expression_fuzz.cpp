// Evaluates the fuzzer's bytes as a statement, as -e takes it, and aborts where the reader breaks
// its word: each value it gives is finite with no zero part negative, an error names a column
// within the text or just past it and its complaint shows no more than 40 characters of the text,
// and the same text gives the same bytes again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calculator/calculation.h"
#include "calculator/expression.h"

namespace {

// A value finite, with no zero part negative.
bool settled(const Complex& value)
{
    return std::isfinite(value.re) && std::isfinite(value.im) &&
           !(value.re == 0 && std::signbit(value.re)) && !(value.im == 0 && std::signbit(value.im));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const expression::Value value = expression::evaluate_statement(text);
    if (value.evaluated) {
        if (!value.error.empty() || !settled(value.value)) {
            std::abort();
        }
        for (const Complex& each : value.all) {
            if (!settled(each)) {
                std::abort();
            }
        }
    } else {
        const std::string mark = " at column ";
        const std::size_t at = value.error.rfind(mark);
        if (at == std::string::npos ||
            std::strtoull(value.error.c_str() + at + mark.size(), nullptr, 10) > size + 1) {
            std::abort();
        }
        // Each character shown takes at most 16 bytes, its four as \xNN, and ... may stand on
        // either side.
        const std::string said = calculator::shown_around(text, value.column) + ": " + value.error;
        if (said.size() > 3 + 40 * 16 + 3 + 2 + value.error.size()) {
            std::abort();
        }
    }
    const expression::Value again = expression::evaluate_statement(text);
    if (again.evaluated != value.evaluated || again.error != value.error ||
        std::memcmp(&again.value, &value.value, sizeof value.value) != 0 ||
        again.all.size() != value.all.size()) {
        std::abort();
    }
    return 0;
}
