#include "io/format.hpp"

#include <cassert>
#include <cstring>

namespace tarvek {
namespace {

// Parses the conversion after a '%' at *cursor and advances *cursor past it.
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
  assert(spec.conversion == 'd' || spec.conversion == 'f' || spec.conversion == 'E');
  assert(spec.precision <= kMaxPrecision);
  assert(spec.width <= 64);
  return spec;
}

// Copies n bytes in whole 16-byte blocks: the source has the slack, the destination the room.
char* copy_blocks(char* to, const char* from, int n) {
  for (int i = 0; i < n; i += 16) std::memcpy(to + i, from + i, 16);
  return to + n;
}

}  // namespace

CompiledFormat::CompiledFormat(const char* format) {
  for (const char* cursor = format; *cursor != '\0';) {
    if (*cursor != '%' || cursor[1] == '%') {
      assert(literal_length_ < kMaxLiteral);
      literal_[literal_length_++] = *cursor;
      cursor += *cursor == '%' ? 2 : 1;
      continue;
    }
    ++cursor;
    assert(conversion_count_ < kMaxConversions);
    Conversion& c = conversions_[conversion_count_++];
    c.spec = parse_conversion(cursor);
    c.literal_end = literal_length_;
    max_length_ += kMaxNumberChars + static_cast<std::size_t>(c.spec.width);
  }
  max_length_ += static_cast<std::size_t>(literal_length_) + 16;
}

void CompiledFormat::print(OutputStream& out, std::initializer_list<FormatArg> args) const {
  assert(static_cast<int>(args.size()) == conversion_count_);
  char* p = out.reserve(max_length_);
  int literal_begin = 0;
  const FormatArg* arg = args.begin();
  for (int i = 0; i < conversion_count_; ++i, ++arg) {
    const Conversion& c = conversions_[i];
    p = copy_blocks(p, literal_ + literal_begin, c.literal_end - literal_begin);
    literal_begin = c.literal_end;
    switch (c.spec.conversion) {
      case 'd':
        assert(arg->is_integer);
        p = format_integer(p, arg->integer, c.spec);
        break;
      case 'f':
        assert(!arg->is_integer);
        p = format_fixed(p, arg->real, c.spec);
        break;
      default:
        assert(!arg->is_integer);
        p = format_scientific(p, arg->real, c.spec);
        break;
    }
  }
  p = copy_blocks(p, literal_ + literal_begin, literal_length_ - literal_begin);
  out.commit(p);
  out.end_message();
}

void print(OutputStream& out, const char* format, std::initializer_list<FormatArg> args) {
  CompiledFormat(format).print(out, args);
}

}  // namespace tarvek
