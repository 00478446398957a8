// A slow, obviously exact reference for the number renderers: the complete decimal expansion of
// a double, rounded on its digits. Independent of the renderers' scaled-integer arithmetic.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarvek::reference {

// Decimal digits of |value|: integer part and the complete fraction (every double has one).
struct DecimalExpansion {
  bool negative = false;
  std::string integer;   // no leading zeros; "0" for values below one
  std::string fraction;  // all digits, possibly empty
};

// Base 10^9 number, least significant limb first.
using Limbs = std::vector<std::uint32_t>;

inline void multiply(Limbs& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : n) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % 1000000000u);
    carry = product / 1000000000u;
  }
  while (carry != 0) {
    n.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
    carry /= 1000000000u;
  }
}

inline std::string to_string(const Limbs& n) {
  std::string s = std::to_string(n.back());
  for (std::size_t i = n.size() - 1; i-- > 0;) {
    std::string part = std::to_string(n[i]);
    s += std::string(9 - part.size(), '0') + part;
  }
  return s;
}

inline DecimalExpansion expand(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  DecimalExpansion d;
  d.negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  Limbs n = {static_cast<std::uint32_t>(m % 1000000000u),
             static_cast<std::uint32_t>(m / 1000000000u % 1000000000u),
             static_cast<std::uint32_t>(m / 1000000000000000000u)};
  while (n.size() > 1 && n.back() == 0) n.pop_back();
  if (e >= 0) {
    for (int left = e; left > 0; left -= 29) multiply(n, 1u << (left < 29 ? left : 29));  // m 2^e
    d.integer = to_string(n);
    return d;
  }
  // m * 2^e = m * 5^-e / 10^-e; 5^13 is the largest power of five below 2^32.
  static constexpr std::uint32_t kPow5[14] = {1,       5,        25,        125,       625,
                                              3125,    15625,    78125,     390625,    1953125,
                                              9765625, 48828125, 244140625, 1220703125};
  for (int left = -e; left > 0; left -= 13) multiply(n, kPow5[left < 13 ? left : 13]);
  std::string digits = to_string(n);
  const std::size_t places = static_cast<std::size_t>(-e);
  if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
  d.integer = digits.substr(0, digits.size() - places);
  d.fraction = digits.substr(digits.size() - places);
  return d;
}

// Adds one unit in the last place of a digit string; a carry out of the first digit grows it.
inline std::string increment(std::string digits) {
  std::size_t i = digits.size();
  while (i > 0) {
    --i;
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// printf("%.{precision}f"), ties away from zero: the first dropped digit decides alone, since a
// 5 there is either the exact half or more than it.
inline std::string fixed(double value, int precision) {
  const DecimalExpansion d = expand(value);
  std::string fraction = d.fraction + std::string(static_cast<std::size_t>(precision) + 1, '0');
  std::string kept = d.integer + fraction.substr(0, static_cast<std::size_t>(precision));
  if (fraction[static_cast<std::size_t>(precision)] >= '5') kept = increment(kept);
  const std::size_t integer_digits = kept.size() - static_cast<std::size_t>(precision);
  std::string out = d.negative ? "-" : "";
  out += kept.substr(0, integer_digits);
  if (precision > 0) out += "." + kept.substr(integer_digits);
  return out;
}

// printf("%+#.{precision}E"), ties away from zero.
inline std::string scientific(double value, int precision) {
  const DecimalExpansion d = expand(value);
  const std::string all = d.integer + d.fraction;
  const std::size_t first = all.find_first_not_of('0');
  const std::size_t wanted = static_cast<std::size_t>(precision) + 1;
  std::string significand(wanted, '0');
  int exponent = 0;
  if (first != std::string::npos) {
    exponent = static_cast<int>(d.integer.size()) - 1 - static_cast<int>(first);
    std::string tail = all.substr(first) + std::string(wanted + 1, '0');
    significand = tail.substr(0, wanted);
    if (tail[wanted] >= '5') significand = increment(significand);
    if (significand.size() > wanted) {  // 9.99..95 became 10.00..0
      significand.pop_back();
      ++exponent;
    }
  }
  std::string out = d.negative ? "-" : "+";
  out += significand.substr(0, 1) + "." + significand.substr(1) + "E";
  out += exponent < 0 ? "-" : "+";
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  if (magnitude.size() < 2) out += "0";
  return out + magnitude;
}

}  // namespace tarvek::reference
