#include "io/number_format.hpp"

#include <cassert>
#include <cstring>

#include "io/exact_decimal.hpp"

namespace tarvek {
namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t kPow10[20] = {1u,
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

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v so that they end just before `end`; returns their start.
char* digits_backward(char* end, std::uint64_t v) {
  while (v >= 100) {
    const std::uint64_t pair = v % 100;
    v /= 100;
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * pair, 2);
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// As digits_backward for a 128-bit value.
char* digits_backward(char* end, u128 v) {
  if (v <= ~std::uint64_t{0}) return digits_backward(end, static_cast<std::uint64_t>(v));
  const u128 base = kPow10[19];
  char* const low_end = end;
  char* begin = digits_backward(end, static_cast<std::uint64_t>(v % base));
  while (low_end - begin < 19) *--begin = '0';  // the low part is always 19 digits wide
  return digits_backward(begin, v / base);
}

// A finite double as sign, integer significand and binary exponent: |value| = m * 2^e.
struct BinaryValue {
  bool negative;
  std::uint64_t m;
  int e;
};

BinaryValue decompose(std::uint64_t bits) {
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {negative, fraction, -1074};  // subnormal or zero
  return {negative, fraction | (std::uint64_t{1} << 52), biased - 1075};
}

std::uint64_t bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Copies [begin, end) right-aligned into a field of spec.width characters at out.
char* pad_into(char* out, const char* begin, const char* end, const NumberSpec& spec) {
  const std::ptrdiff_t length = end - begin;
  for (std::ptrdiff_t fill = spec.width - length; fill > 0; --fill) *out++ = ' ';
  std::memcpy(out, begin, static_cast<std::size_t>(length));
  return out + length;
}

char* put_sign(char* p, bool negative, const NumberSpec& spec) {
  if (negative) {
    *p++ = '-';
  } else if (spec.plus) {
    *p++ = '+';
  }
  return p;
}

// The word for an infinity or NaN, chosen by bit pattern (see the header).
char* format_non_finite(char* out, std::uint64_t bits, bool upper, const NumberSpec& spec) {
  const bool negative = (bits >> 63) != 0;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t quiet_bit = std::uint64_t{1} << 51;
  const char* word = "inf";
  if (fraction != 0) {
    if ((fraction & quiet_bit) == 0) {
      word = "nan(snan)";
    } else if (negative && fraction == quiet_bit) {
      word = "nan(ind)";
    } else {
      word = "nan";
    }
  }
  char text[16];
  char* p = put_sign(text, negative, spec);
  for (const char* w = word; *w != '\0'; ++w) {
    const char c = *w;
    *p++ = (upper && c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return pad_into(out, text, p, spec);
}

bool is_non_finite(std::uint64_t bits) {
  return ((bits >> 52) & 0x7FF) == 0x7FF;
}

// Rounds m * 2^e * 10^k to an integer, ties away from zero, where this is possible in 128-bit
// arithmetic; returns false when the slow exact path must decide.
bool round_scaled_fast(std::uint64_t m, int e, int k, u128& q) {
  if (k >= 0) {
    if (k > 19) return false;
    const u128 n = static_cast<u128>(m) * kPow10[k];  // < 2^117
    if (e >= 0) {
      if (e >= 64 || (e > 0 && (n >> (128 - e)) != 0)) return false;
      q = n << e;
      return true;
    }
    const int s = -e;
    if (s >= 128) {
      q = 0;  // n < 2^117 <= half of 2^s: rounds to zero
      return true;
    }
    q = n >> s;
    const u128 remainder = n - (q << s);
    const u128 half = static_cast<u128>(1) << (s - 1);
    if (remainder >= half) ++q;  // a remainder of exactly half is a tie: away from zero
    return true;
  }
  const int j = -k;
  if (j > 19) return false;
  u128 numerator = m;
  u128 denominator = kPow10[j];
  if (e >= 0) {
    if (e > 74) return false;
    numerator <<= e;
  } else {
    if (-e > 63) return false;
    denominator <<= -e;
  }
  q = numerator / denominator;
  const u128 remainder = numerator - q * denominator;
  if (remainder >= denominator - remainder) ++q;  // 2r >= d without overflow
  return true;
}

u128 round_scaled(std::uint64_t m, int e, int k) {
  u128 q;
  if (round_scaled_fast(m, e, k, q)) return q;
  return exact_round_scaled(m, e, k);
}

}  // namespace

char* format_fixed(char* out, double value, const NumberSpec& spec) {
  assert(spec.precision >= 0 && spec.precision <= kMaxPrecision);
  const std::uint64_t bits = bits_of(value);
  if (is_non_finite(bits)) return format_non_finite(out, bits, false, spec);
  const BinaryValue v = decompose(bits);
  const int precision = spec.precision;

  // Digits of round(|value| * 10^precision), at least precision + 1 of them.
  char digits[kMaxNumberChars];
  char* const digits_end = digits + sizeof digits;
  char* first;
  if (v.e >= 0 && (v.e > 63 || v.m > (~std::uint64_t{0} >> v.e))) {
    // An integer beyond 64 bits: exact integer digits, then zero decimals.
    char* const integer_end = digits_end - precision;
    first = exact_integer_digits_backward(integer_end, v.m, v.e);
    std::memset(integer_end, '0', static_cast<std::size_t>(precision));
  } else {
    first = digits_backward(digits_end, round_scaled(v.m, v.e, precision));
    while (digits_end - first < precision + 1) *--first = '0';
  }

  char text[kMaxNumberChars + 2];
  char* p = put_sign(text, v.negative, spec);
  const std::size_t integer_digits = static_cast<std::size_t>(digits_end - first - precision);
  std::memcpy(p, first, integer_digits);
  p += integer_digits;
  if (precision > 0 || spec.alternate) *p++ = '.';
  std::memcpy(p, digits_end - precision, static_cast<std::size_t>(precision));
  p += precision;
  return pad_into(out, text, p, spec);
}

char* format_scientific(char* out, double value, const NumberSpec& spec) {
  assert(spec.precision >= 0 && spec.precision <= kMaxPrecision);
  const std::uint64_t bits = bits_of(value);
  if (is_non_finite(bits)) return format_non_finite(out, bits, true, spec);
  const BinaryValue v = decompose(bits);
  const int precision = spec.precision;
  const std::uint64_t lowest = kPow10[precision];  // the significand has precision + 1 digits
  const std::uint64_t limit = lowest * 10;

  std::uint64_t q = 0;
  int exponent = 0;
  if (v.m != 0) {
    // floor(log2 |value|), then floor(log10 |value|) or one less: 1292913986 / 2^32 ~ log10(2).
    const int log2_value = v.e + 63 - __builtin_clzll(v.m);
    exponent = static_cast<int>((std::int64_t{log2_value} * 1292913986) >> 32);
    for (;;) {
      const u128 scaled = round_scaled(v.m, v.e, precision - exponent);
      if (scaled >= limit) {
        ++exponent;  // one digit too many, or the rounding carried into a new digit
      } else if (scaled < lowest) {
        --exponent;
      } else {
        q = static_cast<std::uint64_t>(scaled);
        break;
      }
    }
  }

  char text[48];
  char* p = put_sign(text, v.negative, spec);
  char significand[24];
  char* const significand_end = significand + sizeof significand;
  char* first = digits_backward(significand_end, q);
  while (significand_end - first < precision + 1) *--first = '0';  // zero: all digits 0
  *p++ = *first++;
  if (precision > 0 || spec.alternate) *p++ = '.';
  std::memcpy(p, first, static_cast<std::size_t>(significand_end - first));
  p += significand_end - first;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  if (magnitude < 10) *p++ = '0';
  char exponent_digits[4];
  const char* e_first = digits_backward(exponent_digits + 4, std::uint64_t{magnitude});
  std::memcpy(p, e_first, static_cast<std::size_t>(exponent_digits + 4 - e_first));
  p += exponent_digits + 4 - e_first;
  return pad_into(out, text, p, spec);
}

char* format_integer(char* out, std::int64_t value, const NumberSpec& spec) {
  char text[24];
  char* const end = text + sizeof text;
  // Magnitude in unsigned arithmetic, so that the most negative value has one too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char* begin = digits_backward(end, magnitude);
  if (value < 0) {
    *--begin = '-';
  } else if (spec.plus) {
    *--begin = '+';
  }
  return pad_into(out, begin, end, spec);
}

}  // namespace tarvek
