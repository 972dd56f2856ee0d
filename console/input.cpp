#include "console/input.h"

#include <cerrno>
#include <utility>

namespace input {

Input::Input(Source source) : source_(std::move(source)) {}

bool Input::refill()
{
    if (ended_) {
        return false;
    }
    for (;;) {
        const std::ptrdiff_t n = source_(buffer_, sizeof buffer_);
        if (n > 0) {
            next_ = 0;
            filled_ = static_cast<std::size_t>(n);
            return true;
        }
        // A signal that interrupts the wait is no answer; the read goes on.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ended_ = true;
        error_ = n < 0 ? errno : 0;
        return false;
    }
}

}  // namespace input
