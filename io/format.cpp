#include "io/format.hpp"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace tarvek {
namespace {

// Parses the conversion after a '%' at *cursor and advances *cursor past it.
NumberFormat parse_conversion(const char*& cursor) {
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
  number.conversion = *cursor++;
  if (number.precision < 0) number.precision = 6;
  assert(number.conversion == 'd' || number.conversion == 'f' || number.conversion == 'E' ||
         number.conversion == 's');
  assert(number.precision <= kMaxPrecision);
  assert(number.width <= 64);
  return number;
}

// Copies n bytes in whole 16-byte blocks: the source has the slack, the destination the room.
char* copy_blocks(char* to, const char* from, int n) {
  for (int i = 0; i < n; i += 16) std::memcpy(to + i, from + i, 16);
  return to + n;
}

// Renders one conversion; p has room for kMaxNumberChars (or kMaxTextArgument) plus the width.
char* render(char* p, const NumberFormat& number, const FormatArg& arg) {
  switch (number.conversion) {
    case 'd':
      assert(arg.kind == FormatArg::Kind::Integer);
      return format_integer(p, arg.integer, number);
    case 'f':
      assert(arg.kind == FormatArg::Kind::Real);
      return format_fixed(p, arg.real, number);
    case 's': {
      assert(arg.kind == FormatArg::Kind::Text);
      std::size_t length = std::strlen(arg.text);
      if (length > CompiledFormat::kMaxTextArgument) length = CompiledFormat::kMaxTextArgument;
      std::memcpy(p, arg.text, length);
      return p + length;
    }
    default:
      assert(arg.kind == FormatArg::Kind::Real);
      return format_scientific(p, arg.real, number);
  }
}

std::size_t room_for(const NumberFormat& number) {
  return (number.conversion == 's' ? CompiledFormat::kMaxTextArgument : kMaxNumberChars) +
         static_cast<std::size_t>(number.width);
}

// A text too long for the compiled form is a fault in the message table, not in the input.
void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

CompiledFormat::CompiledFormat(const char* format) {
  for (const char* cursor = format; *cursor != '\0';) {
    if (*cursor != '%' || cursor[1] == '%') {
      require(literal_length_ < kMaxLiteral);
      literal_[literal_length_++] = *cursor;
      cursor += *cursor == '%' ? 2 : 1;
      continue;
    }
    ++cursor;
    require(conversion_count_ < kMaxConversions);
    Conversion& c = conversions_[conversion_count_++];
    c.number = parse_conversion(cursor);
    c.literal_end = literal_length_;
    max_length_ += room_for(c.number);
  }
  max_length_ += static_cast<std::size_t>(literal_length_) + 16;
}

void CompiledFormat::print(OutputStream& out, std::initializer_list<FormatArg> args) const {
  require(static_cast<int>(args.size()) == conversion_count_);
  char* p = out.reserve(max_length_);
  int literal_begin = 0;
  const FormatArg* arg = args.begin();
  for (int i = 0; i < conversion_count_; ++i, ++arg) {
    const Conversion& c = conversions_[i];
    p = copy_blocks(p, literal_ + literal_begin, c.literal_end - literal_begin);
    literal_begin = c.literal_end;
    p = render(p, c.number, *arg);
  }
  p = copy_blocks(p, literal_ + literal_begin, literal_length_ - literal_begin);
  out.commit(p);
  out.end_message();
}

void print(OutputStream& out, const char* format, std::initializer_list<FormatArg> args) {
  // Interpreted as it goes: no limit on the length of the text.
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
    const NumberFormat number = parse_conversion(cursor);
    require(arg != args.end());
    out.commit(render(out.reserve(room_for(number)), number, *arg++));
  }
  assert(arg == args.end());
  out.end_message();
}

}  // namespace tarvek
