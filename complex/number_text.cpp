#include "complex/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace number_text {

double from_text(std::string_view text)
{
#if defined(__cpp_lib_to_chars) && !COMPLEXCALC_PORTABLE
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    static_cast<void>(end);
    if (error == std::errc::result_out_of_range) {
        // Beyond the largest, or below the smallest: strtod tells which.
        return std::fabs(std::strtod(std::string(text).c_str(), nullptr)) > 1 ? HUGE_VAL : 0;
    }
    return value;
#else
    return std::strtod(std::string(text).c_str(), nullptr);
#endif
}

char* to_text(char* text, double value, int digits)
{
    constexpr std::size_t most = 25;
#if defined(__cpp_lib_to_chars) && !COMPLEXCALC_PORTABLE
    return std::to_chars(text, text + most, value, std::chars_format::general, digits).ptr;
#else
    return text + std::snprintf(text, most, "%.*g", digits, value);
#endif
}

}  // namespace number_text
