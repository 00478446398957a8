// printf-style output of tarvek's message texts through the exact number renderers.
//
// The texts keep their printf conversions ("phi=%3d", "rho=%lf", "%+#15.7lE"), so each message
// stands in the message table exactly as it is printed. A text is compiled once into literal runs
// and conversions (%d, %f, %E with the flags '+' and '#', a width, a precision, the length
// modifier 'l'; %s for a name; "%%"); printing a compiled text is then copying and rendering.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "io/output_stream.hpp"
#include "numbers/number_format.hpp"

namespace tarvek {

// One argument of a conversion: an integer for %d, a double for %f and %E, a text for %s.
struct FormatArg {
  enum class Kind { Integer, Real, Text };
  FormatArg(int v) : kind(Kind::Integer), integer(v) {}           // NOLINT(google-explicit-*)
  FormatArg(std::int64_t v) : kind(Kind::Integer), integer(v) {}  // NOLINT(google-explicit-*)
  FormatArg(double v) : kind(Kind::Real), real(v) {}              // NOLINT(google-explicit-*)
  FormatArg(const char* v) : kind(Kind::Text), text(v) {}         // NOLINT(google-explicit-*)

  Kind kind;
  union {
    std::int64_t integer;
    double real;
    const char* text;
  };
};

class CompiledFormat {
 public:
  static constexpr int kMaxConversions = 8;
  static constexpr std::size_t kMaxTextArgument = 256;
  static constexpr int kMaxLiteral = 240;

  explicit CompiledFormat(const char* format);

  // Writes the text with its conversions filled from `args`, in order, and ends one message.
  void print(OutputStream& out, std::initializer_list<FormatArg> args) const;

 private:
  struct Conversion {
    NumberFormat number;
    int literal_end;  // the literal text before this conversion ends here in literal_
  };

  // All literal text, runs one after another; 16 bytes of slack so that runs are copied in whole
  // 16-byte blocks.
  char literal_[kMaxLiteral + 16] = {};
  int literal_length_ = 0;
  Conversion conversions_[kMaxConversions] = {};
  int conversion_count_ = 0;
  std::size_t max_length_ = 0;  // the most one print can write
};

// Compiles and prints `format` in one go: for texts printed once per run.
void print(OutputStream& out, const char* format, std::initializer_list<FormatArg> args = {});

// The one reader of the format grammar, for CompiledFormat, print and the row writers (which
// run it at compile time). Calls literal(text, length) for each run of literal text and
// conversion(number) for each conversion, in order; "%%" is a run of its own, the one '%'.
// A conversion: the flags '+' and '#', a width, a precision ('.' alone is 0, none is 6), any
// number of 'l', then 'd', 'f', 'E' or 's'.
template <typename Literal, typename Conversion>
constexpr void walk_format(const char* format, Literal&& literal, Conversion&& conversion) {
  const char* cursor = format;
  while (*cursor != '\0') {
    const char* run = cursor;
    while (*cursor != '\0' && *cursor != '%') ++cursor;
    if (cursor != run) literal(run, static_cast<int>(cursor - run));
    if (*cursor == '\0') break;
    ++cursor;  // the '%'
    if (*cursor == '%') {
      literal(cursor++, 1);
      continue;
    }
    NumberFormat number;
    number.precision = -1;
    for (;; ++cursor) {
      if (*cursor == '+') {
        number.plus = true;
      } else if (*cursor == '#') {
        number.alternate = true;
      } else {
        break;
      }
    }
    while (*cursor >= '0' && *cursor <= '9') number.width = number.width * 10 + (*cursor++ - '0');
    if (*cursor == '.') {
      ++cursor;
      number.precision = 0;
      while (*cursor >= '0' && *cursor <= '9') {
        number.precision = number.precision * 10 + (*cursor++ - '0');
      }
    }
    while (*cursor == 'l') ++cursor;
    number.conversion = *cursor;
    if (*cursor != '\0') ++cursor;  // a '%' at the very end is left for the caller to refuse
    if (number.precision < 0) number.precision = 6;
    conversion(number);
  }
}

}  // namespace tarvek
