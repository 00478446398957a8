// The page's strtod and from_chars against the native library's, which are correctly rounded: the
// same double, bit for bit, the same end of the number and the same error, for the texts tarvek
// writes and for the edges of the grammar.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "web/decimal_scan.hpp"

namespace {

std::uint64_t bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Compares value and end with the C library; NaNs only by being NaN with the same sign, since
// payloads of "nan(...)" are the library's own choice.
void expect_as_library(const std::string& text) {
  char* library_end = nullptr;
  char* our_end = nullptr;
  const double expected = std::strtod(text.c_str(), &library_end);
  const double actual = tarvek::web::scan_decimal(text.c_str(), &our_end);
  ASSERT_EQ(our_end - text.c_str(), library_end - text.c_str()) << '"' << text << '"';
  if (std::isnan(expected)) {
    ASSERT_TRUE(std::isnan(actual)) << text;
    ASSERT_EQ(std::signbit(actual), std::signbit(expected)) << text;
  } else {
    ASSERT_EQ(bits_of(actual), bits_of(expected)) << '"' << text << '"' << " gives " << actual;
  }
}

struct Case {
  const char* scenario;
  const char* text;
};

const Case kCases[] = {
    {"a row value of f1.txt", "+4.1114150E-04"},
    {"negative zero", "-0.0000000E+00"},
    {"leading white space", " \t\n\v\f\r12.5"},
    {"a point without digits before", ".5"},
    {"a point without digits after", "5."},
    {"a point alone", "."},
    {"a sign alone", "-"},
    {"a sign and a point", "+.e1"},
    {"an exponent letter without digits", "1e"},
    {"an exponent sign without digits", "1e+"},
    {"an exponent sign and a letter", "1e-x"},
    {"an upper-case exponent", "7E3"},
    {"overflow", "1e400"},
    {"underflow to zero", "1e-400"},
    {"the smallest subnormal", "4.9406564584124654e-324"},
    {"just below the smallest normal", "2.2250738585072011e-308"},
    {"a tie of the binary significand", "9007199254740993"},
    {"just above the tie", "9007199254740993.0000000001"},
    {"more digits than an integer holds", "123456789012345678901234567890"},
    {"many digits after the point", "0.1000000000000000055511151231257827021181583404541015625"},
    {"one tenth", "0.1"},
    {"the largest exact power of ten", "1e22"},
    {"one past it", "1e23"},
    {"leading zeros", "000000000000000000000000000012.5e-1"},
    {"a huge exponent on zero", "0e99999999999"},
    {"a huge negative exponent", "1e-99999999999"},
    {"hexadecimal", "0x1.8p3"},
    {"hexadecimal fraction only", "-0x.8p1"},
    {"hexadecimal exponent without digits", "0x1p"},
    {"hexadecimal prefix without digits", "0xg"},
    {"hexadecimal prefix and a point", "0x.g"},
    {"infinity short", "inf"},
    {"infinity long", "-INFINITY"},
    {"infinity broken off", "infinit"},
    {"nan", "nan"},
    {"nan with a sign", "-NaN"},
    {"nan with a payload", "nan(123abc_)"},
    {"nan with an open payload", "nan(12"},
    {"nothing", ""},
    {"a letter", "x1"},
    {"a comma", "1,5"},
};

// The same for from_chars in each format, against the native library's from_chars.
void expect_chars_as_library(const std::string& text, std::chars_format format) {
  double expected = -1.5, actual = -1.5;  // what a failed read leaves
  const char* const first = text.data();
  const char* const last = text.data() + text.size();
  const auto library = std::from_chars(first, last, expected, format);
  const auto ours = tarvek::web::scan_chars(first, last, actual, format);
  const int f = static_cast<int>(format);
  ASSERT_EQ(static_cast<int>(ours.ec), static_cast<int>(library.ec)) << '"' << text << "\" " << f;
  ASSERT_EQ(ours.ptr - first, library.ptr - first) << '"' << text << "\" " << f;
  if (std::isnan(expected)) {
    // libstdc++ drops the sign of "-nan", strtod keeps it; plovina takes either as not finite.
    ASSERT_TRUE(std::isnan(actual)) << text;
  } else {
    ASSERT_EQ(bits_of(actual), bits_of(expected)) << '"' << text << "\" " << f;
  }
}

constexpr std::chars_format kFormats[] = {std::chars_format::general, std::chars_format::scientific,
                                          std::chars_format::fixed, std::chars_format::hex};

class ScanCase : public ::testing::TestWithParam<Case> {};

TEST_P(ScanCase, AsTheLibrary) {
  expect_as_library(GetParam().text);
  for (const std::chars_format format : kFormats) {
    expect_chars_as_library(GetParam().text, format);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ScanCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           std::string name;
                           for (const char* c = param.param.scenario; *c; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

TEST(ScanCase, LongerThanAnyBuffer) {
  expect_as_library(std::string(700, '7') + "e-650");
  expect_as_library("0." + std::string(800, '0') + "1e790");
}

// Every conversion of f1.txt and of plovina's pictures, from random doubles of cam magnitudes and
// from every magnitude.
TEST(ScanDifferential, PrintedDoublesReadBackAsTheLibrary) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> cam(-200.0, 200.0);
  char text[64];
  for (int i = 0; i < 100000; ++i) {
    const double value = cam(random) * std::pow(10.0, static_cast<int>(random() % 9) - 6);
    for (const char* format : {"%+#15.7E", "%f", "%.2f", "%.17g"}) {
      std::snprintf(text, sizeof text, format, value);
      expect_as_library(text);
    }
    // As plovina reads a value of f1.txt: the field without its blanks and its '+'.
    std::snprintf(text, sizeof text, "%.7E", value);
    expect_chars_as_library(text, std::chars_format::scientific);
    std::uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    std::snprintf(text, sizeof text, "%.*e", static_cast<int>(random() % 20), any);
    expect_as_library(text);
  }
}

// Random decimal texts: up to 25 digits around a point and exponents on both sides of the fast
// path's reach.
TEST(ScanDifferential, RandomDecimalTextsAsTheLibrary) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 25);
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 3 != 0) {
      text += 'e' + std::to_string(static_cast<int>(random() % 70) - 35);
    }
    expect_as_library(text);
    for (const std::chars_format format : kFormats) expect_chars_as_library(text, format);
  }
}

}  // namespace
