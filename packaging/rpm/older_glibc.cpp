// The RPM's program carries GCC's C++ runtime, built on a glibc newer than the 2.34 that it is to
// run on. That runtime's std::random_device names arc4random, which glibc has had only since 2.36;
// the program asks for no random numbers, but the name must be found, and is answered here from
// the kernel, as glibc's own answers.
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <sys/random.h>

extern "C" std::uint32_t arc4random()
{
    std::uint32_t value = 0;
    while (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        if (errno != EINTR) {
            std::abort();
        }
    }
    return value;
}
