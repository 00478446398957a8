#include "web/decimal_scan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

namespace tarvek::web {
namespace {

// The powers of ten a double holds exactly (5^22 < 2^53).
constexpr double kExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactSignificand = std::uint64_t{1} << 53;

bool is_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `p` starts with `word` (lower case), in any case.
bool starts_with_word(const char* p, const char* word) {
  for (; *word != '\0'; ++p, ++word) {
    if (lower(*p) != *word) return false;
  }
  return true;
}

// The C library's value of text already known to be exactly one number.
double library_value(const char* from, const char* to) {
  const std::string number(from, to);
  double value = 0;
  std::sscanf(number.c_str(), "%lf", &value);
  return value;
}

// The end of "[digits][.digits]" in `is` digits, and whether it held a digit.
template <typename Is>
const char* skip_significand(const char* p, Is is, bool& any) {
  any = false;
  for (; is(*p); ++p) any = true;
  if (*p == '.' && (any || is(p[1]))) {
    for (++p; is(*p); ++p) any = true;
  }
  return p;
}

// An exponent after `p` ("e12", "p-3"), only when it has digits; otherwise `p`.
const char* skip_exponent(const char* p, char letter) {
  if (lower(*p) != letter) return p;
  const char* q = p + 1;
  if (*q == '+' || *q == '-') ++q;
  if (!is_digit(*q)) return p;
  while (is_digit(*q)) ++q;
  return q;
}

}  // namespace

double scan_decimal(const char* text, char** end) {
  const auto finish = [end](const char* at, double value) {
    if (end) *end = const_cast<char*>(at);
    return value;
  };
  const char* p = text;
  while (is_space(*p)) ++p;
  const char* number = p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;

  // The words, and hexadecimal: their ends by strtod's grammar, their values by the library.
  if (starts_with_word(p, "inf")) {
    const char* after = p + (starts_with_word(p, "infinity") ? 8 : 3);
    return finish(after, negative ? -HUGE_VAL : HUGE_VAL);
  }
  if (starts_with_word(p, "nan")) {
    const char* after = p + 3;
    if (*after == '(') {
      const char* q = after + 1;
      while (is_digit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_') ++q;
      if (*q == ')') after = q + 1;
    }
    return finish(after, library_value(number, after));
  }
  if (p[0] == '0' && lower(p[1]) == 'x') {
    bool any = false;
    const char* after = skip_significand(p + 2, is_hex_digit, any);
    if (any) {
      after = skip_exponent(after, 'p');
      return finish(after, library_value(number, after));
    }
    // "0x" without hexadecimal digits is the number 0 followed by an 'x'.
  }

  // digits [. digits] [(e|E) [sign] digits]: the significand as an integer while it is exact,
  // and the power of ten that scales it.
  std::uint64_t significand = 0;
  int digits = 0;     // digits in `significand`, leading zeros not counted
  bool exact = true;  // no nonzero digit was left out
  std::int64_t scale = 0;
  bool any = false;
  for (; is_digit(*p); ++p) {
    any = true;
    if (digits < 19) {
      significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
      if (significand != 0) ++digits;
    } else {
      exact = exact && *p == '0';
      ++scale;
    }
  }
  if (*p == '.' && (any || is_digit(p[1]))) {
    for (++p; is_digit(*p); ++p) {
      any = true;
      if (digits < 19) {
        significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
        if (significand != 0) ++digits;
        --scale;
      } else {
        exact = exact && *p == '0';
      }
    }
  }
  if (!any) return finish(text, 0);  // nothing converts
  const char* after = skip_exponent(p, 'e');
  if (after != p) {
    const char* q = p + 1;
    const bool exponent_negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    std::int64_t exponent = 0;
    for (; is_digit(*q); ++q) {
      if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
    }
    scale += exponent_negative ? -exponent : exponent;
  }

  // Degenerate first: a zero significand is a zero of the text's sign.
  if (significand == 0 && exact) return finish(after, negative ? -0.0 : 0.0);
  // Clinger's fast path: both operands exact, so the one rounding gives the nearest double.
  if (exact && significand < kExactSignificand && scale >= -22 && scale <= 22) {
    const double m = static_cast<double>(significand);
    const double value = scale >= 0 ? m * kExactPowers[scale] : m / kExactPowers[-scale];
    return finish(after, negative ? -value : value);
  }
  return finish(after, library_value(number, after));
}

std::from_chars_result scan_chars(const char* first, const char* last, double& value,
                                  std::chars_format format) {
  const std::from_chars_result no_number{first, std::errc::invalid_argument};
  if (first == last || is_space(*first) || *first == '+') return no_number;
  const char* p = first;
  if (*p == '-') ++p;

  // The words: strtod's reading of a bounded copy (the longest word, "nan(...)", is short).
  const std::string head(p, p + std::min<std::ptrdiff_t>(last - p, 8));
  if (starts_with_word(head.c_str(), "inf") || starts_with_word(head.c_str(), "nan")) {
    const std::string text(first, last);
    char* end = nullptr;
    value = scan_decimal(text.c_str(), &end);
    return {first + (end - text.c_str()), std::errc()};
  }

  // The match of the format's pattern, copied as strtod's text: digits [. digits] and the
  // exponent the format allows; hexadecimal digits get strtod's "0x".
  const bool hex = format == std::chars_format::hex;
  const auto digit = hex ? is_hex_digit : is_digit;
  std::string text(first, p);
  if (hex) text += "0x";
  bool any = false, nonzero = false;
  const auto take_digits = [&]() {
    for (; p != last && digit(*p); ++p) {
      any = true;
      nonzero = nonzero || *p != '0';
      text += *p;
    }
  };
  take_digits();
  if (p != last && *p == '.' && (any || (p + 1 != last && digit(p[1])))) {
    text += *p++;
    take_digits();
  }
  if (!any) return no_number;
  const char* const significand_end = p;
  if (format != std::chars_format::fixed && p != last && lower(*p) == (hex ? 'p' : 'e')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && is_digit(*q)) {
      while (q != last && is_digit(*q)) ++q;
      text.append(p, q);
      p = q;
    }
  }
  if (format == std::chars_format::scientific && p == significand_end) return no_number;

  const double result = scan_decimal(text.c_str(), nullptr);
  // Out of the double's range: to infinity, or a nonzero text to zero.
  if (std::isinf(result) || (result == 0 && nonzero)) return {p, std::errc::result_out_of_range};
  value = result;
  return {p, std::errc()};
}

}  // namespace tarvek::web
