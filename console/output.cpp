#include "console/output.h"

#include <cerrno>
#include <utility>

namespace output {

Output::Output(Sink sink) : sink_(std::move(sink)) { setp(buffer_, buffer_ + sizeof buffer_); }

Output::int_type Output::overflow(int_type c)
{
    if (!write_out()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int Output::sync() { return write_out() ? 0 : -1; }

// Once a write has failed, nothing more is written: what follows would not follow what was lost.
bool Output::write_out()
{
    if (error_ != 0) {
        return false;
    }
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    if (size == 0) {
        return true;
    }
    if (!sink_(buffer_, size)) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

}  // namespace output
