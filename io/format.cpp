#include "io/format.hpp"

#include <cassert>
#include <cstring>

#include "io/number_format.hpp"

namespace tarvek {
namespace {

// Parses the conversion after a '%' at *cursor into spec and advances *cursor past it.
NumberSpec parse_conversion(const char*& cursor) {
  NumberSpec spec;
  spec.precision = -1;
  for (;; ++cursor) {
    if (*cursor == '+') {
      spec.plus = true;
    } else if (*cursor == '#') {
      spec.alternate = true;
    } else {
      break;
    }
  }
  while (*cursor >= '0' && *cursor <= '9') spec.width = spec.width * 10 + (*cursor++ - '0');
  if (*cursor == '.') {
    ++cursor;
    spec.precision = 0;
    while (*cursor >= '0' && *cursor <= '9') {
      spec.precision = spec.precision * 10 + (*cursor++ - '0');
    }
  }
  while (*cursor == 'l') ++cursor;
  spec.conversion = *cursor++;
  if (spec.precision < 0) spec.precision = 6;
  assert(spec.precision <= kMaxPrecision);
  assert(spec.width <= 64);
  return spec;
}

}  // namespace

void print(OutputStream& out, const char* format, std::initializer_list<FormatArg> args) {
  const FormatArg* arg = args.begin();
  const char* cursor = format;
  while (*cursor != '\0') {
    const char* percent = std::strchr(cursor, '%');
    const std::size_t literal =
        percent != nullptr ? static_cast<std::size_t>(percent - cursor) : std::strlen(cursor);
    out.write(cursor, literal);
    if (percent == nullptr) break;
    cursor = percent + 1;
    if (*cursor == '%') {
      out.write("%", 1);
      ++cursor;
      continue;
    }
    const NumberSpec spec = parse_conversion(cursor);
    assert(arg != args.end());
    char* p = out.reserve(kMaxNumberChars + 64);
    switch (spec.conversion) {
      case 'd':
        assert(arg->is_integer);
        p = format_integer(p, arg->integer, spec);
        break;
      case 'f':
        assert(!arg->is_integer);
        p = format_fixed(p, arg->real, spec);
        break;
      case 'E':
        assert(!arg->is_integer);
        p = format_scientific(p, arg->real, spec);
        break;
      default:
        assert(false && "conversion not used by tarvek's texts");
    }
    out.commit(p);
    ++arg;
  }
  assert(arg == args.end());
  out.end_message();
}

}  // namespace tarvek
