#include "complex/number_text.h"

#include <algorithm>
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

namespace {

// At most -1.2345678901234567e-308 and its end.
constexpr std::size_t most = 25;

// The fewest significant digits that read back as the value, in scientific form, d.ddde±XX.
char* shortest_scientific(char* text, double value)
{
#if defined(__cpp_lib_to_chars) && !COMPLEXCALC_PORTABLE
    return std::to_chars(text, text + most, value, std::chars_format::scientific).ptr;
#else
    // Each number of digits in turn, until strtod reads the value back; 17 always do.
    int written = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        written = std::snprintf(text, most, "%.*e", digits - 1, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text + written;
#endif
}

}  // namespace

char* to_shortest_text(char* text, double value)
{
    // An infinity or a NaN has no digits to be fewest: it is written as %g writes it.
    if (!std::isfinite(value)) {
        return to_text(text, value, 17);
    }
    char scientific[most + 1];
    char* const end = shortest_scientific(scientific, value);
    *end = '\0';
    const char* at = scientific;
    char* out = text;
    if (*at == '-') {
        *out++ = *at++;
    }
    char digits[17] = {'0'};
    int count = 0;
    for (; at < end && *at != 'e'; ++at) {
        if (*at != '.') {
            digits[count++] = *at;
        }
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    const int exponent = std::atoi(at + 1);
    if (exponent < -4 || exponent > 15) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + count, out);
        }
        return out + std::snprintf(out, 6, "e%c%02d", exponent < 0 ? '-' : '+',
                                   exponent < 0 ? -exponent : exponent);
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        return std::copy(digits, digits + count, out);
    }
    const int whole = exponent + 1;
    out = std::copy(digits, digits + std::min(count, whole), out);
    if (count <= whole) {
        return std::fill_n(out, whole - count, '0');
    }
    *out++ = '.';
    return std::copy(digits + whole, digits + count, out);
}

char* to_text(char* text, double value, int digits)
{
#if defined(__cpp_lib_to_chars) && !COMPLEXCALC_PORTABLE
    return std::to_chars(text, text + most, value, std::chars_format::general, digits).ptr;
#else
    return text + std::snprintf(text, most, "%.*g", digits, value);
#endif
}

}  // namespace number_text
