// On 32-bit x86 the x87 unit computes with doubles, and MinGW's start-up leaves it rounding to a
// 64-bit mantissa: each result would be rounded twice, to 64 bits and then to 53 as it is stored,
// and could differ in its last bit from what every other processor gives. Rounding to 53 bits from
// the start, as GCC's -mpc64 does on Linux, gives every operation IEEE's double result.
#include <float.h>

namespace {

[[maybe_unused]] const unsigned int x87_precision = _controlfp(_PC_53, _MCW_PC);

}  // namespace
