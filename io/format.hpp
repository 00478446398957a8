// printf-style output of tarvek's message texts through the exact number renderers.
//
// The texts keep their printf conversions ("phi=%3d", "rho=%lf", "%+#15.7lE"), so each message
// stands in the message table exactly as it is printed. A text is compiled once into literal runs
// and conversions (%d, %f, %E with the flags '+' and '#', a width, a precision, the length
// modifier 'l'; %s for a name; "%%"); printing a compiled text is then copying and rendering.
//
// The arguments are checked against the text's conversions when the program is compiled, as
// std::format does: print(out, "rho=%lf\n", 7) does not compile, nor does a message of the
// table printed with too few arguments. Only a text made at run time goes through runtime::,
// where a mismatch stops the program instead.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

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

// The one reader of the format grammar, for CompiledFormat, print, the check of the arguments
// and the row writers (the last two run it at compile time). Calls literal(text, length) for each
// run of literal text and conversion(number) for each conversion, in order; "%%" is a run of its
// own, the one '%'. A conversion: the flags '+' and '#', a width, a precision ('.' alone is 0, none
// is 6), any number of 'l', then 'd', 'f', 'E' or 's'.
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

// Whether the renderers print this conversion: d, f, E or s, with a precision they reach and a
// width that fits the room they are given.
constexpr bool is_printable(const NumberFormat& number) {
  return (number.conversion == 'd' || number.conversion == 'f' || number.conversion == 'E' ||
          number.conversion == 's') &&
         number.precision <= kMaxPrecision && number.width <= 64;
}

// The argument types of the conversions: integers of up to 64 bits for %d (unsigned ones only
// when narrower, so that every value prints as itself), floating-point numbers for %f and %E,
// character strings for %s.
template <typename T>
concept IntegerArgument = std::integral<T> && !std::same_as<T, bool> &&
                          (std::signed_integral<T> || sizeof(T) < sizeof(std::int64_t));
template <typename T>
concept RealArgument = std::floating_point<T>;
template <typename T>
concept TextArgument = std::convertible_to<const T&, const char*>;
template <typename T>
concept FormatArgument = IntegerArgument<T> || RealArgument<T> || TextArgument<T>;

template <FormatArgument T>
inline constexpr FormatArg::Kind kind_of = IntegerArgument<T> ? FormatArg::Kind::Integer
                                           : RealArgument<T>  ? FormatArg::Kind::Real
                                                              : FormatArg::Kind::Text;

// The kind of argument a conversion takes.
constexpr FormatArg::Kind kind_of_conversion(char conversion) {
  return conversion == 'd'   ? FormatArg::Kind::Integer
         : conversion == 's' ? FormatArg::Kind::Text
                             : FormatArg::Kind::Real;
}

// Whether `format` prints arguments of these kinds, in this order: each conversion printable
// and of its argument's kind, and as many conversions as arguments.
template <FormatArg::Kind... Kinds>
constexpr bool format_fits(const char* format) {
  constexpr FormatArg::Kind kinds[] = {Kinds..., FormatArg::Kind::Integer};  // never empty
  std::size_t conversions = 0;
  bool fits = true;
  walk_format(
      format, [](const char*, int) {},
      [&](const NumberFormat& number) {
        fits = fits && is_printable(number) && conversions < sizeof...(Kinds) &&
               kind_of_conversion(number.conversion) == kinds[conversions];
        ++conversions;
      });
  return fits && conversions == sizeof...(Kinds);
}

// Called only where a text does not fit its arguments, and not constexpr: the compiler names it
// in the error.
void text_does_not_fit_its_arguments();

// A text checked, when the program is compiled, to print arguments of these kinds: from a
// string written into the program, or a message of the tables (messages.hpp). A text without
// conversions is also a plain text.
template <FormatArg::Kind... Kinds>
class FormatString {
 public:
  consteval FormatString(const char* text) : text_(text) {  // NOLINT(google-explicit-*)
    if (!format_fits<Kinds...>(text)) text_does_not_fit_its_arguments();
  }

  constexpr const char* text() const { return text_; }
  constexpr operator const char*() const  // NOLINT(google-explicit-*)
      requires(sizeof...(Kinds) == 0) {
    return text_;
  }

 private:
  const char* text_;
};

// The argument as its conversion takes it.
template <FormatArgument T>
FormatArg format_arg(const T& value) {
  if constexpr (IntegerArgument<T>) {
    return FormatArg(static_cast<std::int64_t>(value));
  } else if constexpr (RealArgument<T>) {
    return FormatArg(static_cast<double>(value));
  } else {
    return FormatArg(static_cast<const char*>(value));
  }
}

// Texts made while the program runs: the arguments are matched with the conversions as they
// are printed, and a text the renderers cannot print, or a mismatch, stops the program.
namespace runtime {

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

// The text with its conversions filled, as a string.
std::string format_to_string(const char* format, std::initializer_list<FormatArg> args = {});

}  // namespace runtime

// Prints `format` with its conversions filled from `args`, in order, and ends one message.
template <FormatArgument... Args>
void print(OutputStream& out, FormatString<kind_of<Args>...> format, const Args&... args) {
  runtime::print(out, format.text(), {format_arg(args)...});
}

// The text with its conversions filled, as a string: for a label or a legend.
template <FormatArgument... Args>
std::string format_to_string(FormatString<kind_of<Args>...> format, const Args&... args) {
  return runtime::format_to_string(format.text(), {format_arg(args)...});
}

// A text compiled once into literal runs and conversions, for one print per row of a table.
// Args are the types of its arguments, in order.
template <FormatArgument... Args>
class CompiledFormat {
 public:
  explicit CompiledFormat(FormatString<kind_of<Args>...> format) : compiled_(format.text()) {}

  // Arguments of the kinds of Args, in their order.
  template <FormatArgument... Given>
  void print(OutputStream& out, const Given&... args) const
      requires(std::same_as<FormatString<kind_of<Given>...>, FormatString<kind_of<Args>...>>) {
    compiled_.print(out, {format_arg(args)...});
  }

 private:
  runtime::CompiledFormat compiled_;
};

}  // namespace tarvek
