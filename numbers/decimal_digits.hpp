// The integer types and tables that every decimal renderer shares: a 128-bit unsigned integer,
// the powers of ten that fit 64 bits, the digit pairs 00..99, and eight digits at once.
#pragma once

#include <cstdint>

namespace tarvek {

__extension__ typedef unsigned __int128 uint128;

// 10^0 .. 10^19, every power of ten below 2^64.
inline constexpr std::uint64_t kPow10[20] = {1u,
                                             10u,
                                             100u,
                                             1000u,
                                             10000u,
                                             100000u,
                                             1000000u,
                                             10000000u,
                                             100000000u,
                                             1000000000u,
                                             10000000000u,
                                             100000000000u,
                                             1000000000000u,
                                             10000000000000u,
                                             100000000000000u,
                                             1000000000000000u,
                                             10000000000000000u,
                                             100000000000000000u,
                                             1000000000000000000u,
                                             10000000000000000000u};

// "00" "01" .. "99": the two characters of n start at kDigitPairs + 2 * n.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight decimal digits of v < 10^8, leading zeros included, as eight bytes of the values
// 0..9 in text order on a little-endian machine (the first digit in the lowest byte). Add
// kAsciiZeros for the characters. The halves, quarters and single digits are split in parallel
// lanes of one register by multiply-and-shift divisions that are exact in each lane's range:
//   x / 10^4 for x < 10^8 (the compiler's own constant division),
//   (x * 10486) >> 20 = x / 100 for x < 43699 (lanes of 32 bits, products below 2^32),
//   (x * 103) >> 10 = x / 10 for x < 179 (lanes of 16 bits, products below 2^16).
inline constexpr std::uint64_t kAsciiZeros = 0x3030303030303030u;

constexpr std::uint64_t eight_digits(std::uint32_t v) {
  const std::uint32_t high = v / 10000;
  const std::uint64_t quarters = high | (std::uint64_t{v - high * 10000} << 32);
  const std::uint64_t hundreds = ((quarters * 10486) >> 20) & 0x0000007F0000007Fu;
  const std::uint64_t pairs = hundreds | ((quarters - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;
  return tens | ((pairs - tens * 10) << 8);
}

}  // namespace tarvek
