// The slow exact path of number rendering: multi-word integer arithmetic for the magnitudes
// that do not fit the 128-bit fast path (huge integers, tiny fractions).
#pragma once

#include <cstdint>

#include "numbers/decimal_digits.hpp"

namespace tarvek {

// round(m * 2^e * 10^k), ties away from zero, computed exactly; the result must fit 128 bits.
uint128 exact_round_scaled(std::uint64_t m, int e, int k);

// Writes the decimal digits of the integer m * 2^e (e >= 0) so that they end just before
// `end`; returns their start. Up to 309 digits.
char* exact_integer_digits_backward(char* end, std::uint64_t m, int e);

// 10^k as a 128-bit significand truncated toward zero: 10^k = (hi:lo + d) * 2^binary_exponent
// with 0 <= d < 1, and hi:lo in [2^127, 2^128). Exact (d = 0) for 0 <= k <= 55.
struct Pow10Significand {
  std::uint64_t hi;
  std::uint64_t lo;
  int binary_exponent;
};

inline constexpr int kMinPow10 = -308;  // k = precision - exponent, for every double
inline constexpr int kMaxPow10 = 341;   // and precision up to 17

// The table is computed exactly on first use (some ten thousand limb operations), so that a run
// whose numbers all take the 128-bit fast path never pays for it.
const Pow10Significand& pow10_significand(int k);

}  // namespace tarvek
