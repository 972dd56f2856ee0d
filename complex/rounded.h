#pragma once

#include <cfloat>

// A processor that computes in registers wider than a double, as the x87 unit does
// (FLT_EVAL_METHOD 2), rounds a value to double only where it stores it: each result of the
// arithmetic is stored on its own. Elsewhere a double is rounded as it is made.
inline double rounded(double value)
{
    if constexpr (FLT_EVAL_METHOD == 0) {
        return value;
    } else {
        volatile double stored = value;
        return stored;
    }
}
