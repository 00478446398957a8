// printf-style output of tarvek's message texts through the exact number renderers.
//
// The texts keep their printf conversions ("phi=%3d", "rho=%lf", "%+#15.7lE"), so each message
// stands in the message table exactly as it is printed; print() interprets %d, %f, %E (with the
// flags '+' and '#', a width, a precision and the length modifier 'l') and "%%".
#pragma once

#include <cstdint>
#include <initializer_list>

#include "io/output_stream.hpp"

namespace tarvek {

// One argument of a conversion: an integer for %d, a double for %f and %E.
struct FormatArg {
  FormatArg(int v) : is_integer(true), integer(v) {}  // NOLINT(google-explicit-constructor)
  FormatArg(std::int64_t v)
      : is_integer(true), integer(v) {}                // NOLINT(google-explicit-constructor)
  FormatArg(double v) : is_integer(false), real(v) {}  // NOLINT(google-explicit-constructor)

  bool is_integer;
  union {
    std::int64_t integer;
    double real;
  };
};

// Writes `format` with its conversions filled from `args`, in order, and ends one message.
void print(OutputStream& out, const char* format, std::initializer_list<FormatArg> args = {});

}  // namespace tarvek
