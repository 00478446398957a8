// The slow exact path of number rendering: multi-word integer arithmetic for the magnitudes
// that do not fit the 128-bit fast path (huge integers, tiny fractions).
#pragma once

#include <cstdint>

namespace tarvek {

__extension__ typedef unsigned __int128 exact_u128;

// round(m * 2^e * 10^k), ties away from zero, computed exactly; the result must fit 128 bits.
exact_u128 exact_round_scaled(std::uint64_t m, int e, int k);

// Writes the decimal digits of the integer m * 2^e (e >= 0) so that they end just before
// `end`; returns their start. Up to 309 digits.
char* exact_integer_digits_backward(char* end, std::uint64_t m, int e);

}  // namespace tarvek
