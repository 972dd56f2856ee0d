#pragma once

#include "dialogue/banner.h"

// What the dialogue says, in Persian written in Latin letters. The prompts end without a line end
// so that the answer is typed on the same line; the menu ends with one, so the choice goes below.
namespace texts {

inline constexpr char banner[] = "\n\n\t\t****" COMPLEXCALC_BANNER_ADDRESS "****\n\n";
inline constexpr char first_real[] = "a+bj:\n a ra vared konid:";
inline constexpr char first_imaginary[] = "\n b ra vared konid:";
inline constexpr char separator[] = "-------------------\n";
inline constexpr char second_real[] = "a1+b1j:\n a1 ra vared konid:";
inline constexpr char second_imaginary[] = "\n b1 ra vared konid:";
inline constexpr char menu[] = "baraye jam 1:\nbaraye tafrigh 2:\nbaraye zarb 3:\n";
inline constexpr char after_choice[] = "\n";
inline constexpr char go_on[] = "\n\n\nbaraye khoroj '0' va baraye edame '1' ra vared kond:";

}  // namespace texts
