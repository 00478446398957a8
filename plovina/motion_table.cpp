#include "plovina/motion_table.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "numbers/number_format.hpp"
#include "plovina/texts.hpp"

namespace tarvek::plovina {
namespace {

// One line without its newline; false at the end of the text. `ended` tells whether the line
// had its newline.
bool next_line(InputStream& stream, std::string& line, bool& ended) {
  line.clear();
  int c = stream.get();
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = stream.get()) line.push_back(static_cast<char>(c));
  ended = c == '\n';
  return true;
}

bool is_header(const std::string& line) {
  for (const char* expected : {text::kMotionHeader.english, text::kMotionHeader.german}) {
    const std::size_t length = std::strlen(expected) - 1;  // without the newline
    if (line.size() == length && line.compare(0, length, expected, length) == 0) return true;
  }
  return false;
}

bool same_text(const char* from, const char* to, const char* rendered, const char* rendered_end) {
  return to - from == rendered_end - rendered && std::equal(from, to, rendered);
}

// The words the renderer writes, with the '+' flag, for values that are not finite.
bool is_non_finite_word(std::string_view token) {
  constexpr std::string_view kWords[] = {"+INF",      "-INF",       "+NAN",      "-NAN",
                                         "-NAN(IND)", "+NAN(SNAN)", "-NAN(SNAN)"};
  return std::find(std::begin(kWords), std::end(kWords), token) != std::end(kWords);
}

}  // namespace

bool parse_motion_row(std::string_view line, MotionRow& row, bool& finite) {
  const char* p = line.data();
  const char* const end = p + line.size();
  char rendered[kMaxNumberChars + 32];

  // The angle: whatever the integer reads as must render back to exactly these characters.
  const char* digits = p;
  while (digits < end && *digits == ' ') ++digits;
  std::int64_t phi = 0;
  const auto [after_angle, angle_error] = std::from_chars(digits, end, phi);
  if (angle_error != std::errc()) return false;
  if (!same_text(p, after_angle, rendered, format_integer(rendered, phi, kTableAngle))) {
    return false;
  }
  row.phi = phi;
  p = after_angle;

  finite = true;
  for (double* value : {&row.s, &row.v, &row.a}) {
    if (p == end || *p != ' ') return false;  // the blank between the fields
    const char* const field = ++p;
    const char* token = field;
    while (token < end && *token == ' ') ++token;
    const char* token_end = token;
    while (token_end < end && *token_end != ' ') ++token_end;
    p = token_end;
    const std::string_view word(token, static_cast<std::size_t>(token_end - token));
    if (is_non_finite_word(word)) {
      // Right-aligned in the field like a number; its value only matters as "not finite".
      if (token - field !=
          std::max<std::ptrdiff_t>(0, kTableExponent.width - (token_end - token))) {
        return false;
      }
      *value = std::numeric_limits<double>::quiet_NaN();
      finite = false;
      continue;
    }
    // A number: read it, then require that rendering it gives the field back unchanged. That
    // fixes the sign, the digits, the exponent form and the padding at once, and refuses a row
    // cut inside a value ("-8.").
    const char* number = token < token_end && *token == '+' ? token + 1 : token;
    const auto [number_end, number_error] =
        std::from_chars(number, token_end, *value, std::chars_format::scientific);
    if (number_error != std::errc() || number_end != token_end) return false;
    if (!same_text(field, token_end, rendered,
                   format_scientific(rendered, *value, kTableExponent))) {
      return false;
    }
  }
  return p == end;
}

MotionTable read_motion_table(InputStream& stream, std::size_t keep) {
  MotionTable table;
  std::string line;
  bool ended = false;
  const auto stop = [&table](MotionTable::Problem problem, std::int64_t number) {
    table.problem = problem;
    table.line = number;
  };
  if (!next_line(stream, line, ended) || !is_header(line)) {
    stop(MotionTable::Problem::NotARow, 1);
    return table;
  }
  if (!ended) {
    stop(MotionTable::Problem::NoNewline, 1);
    return table;
  }
  for (std::int64_t number = 2; next_line(stream, line, ended); ++number) {
    MotionRow row;
    bool finite = true;
    if (!ended) {
      stop(MotionTable::Problem::NoNewline, number);  // the file was cut short
    } else if (!parse_motion_row(line, row, finite)) {
      stop(MotionTable::Problem::NotARow, number);
    } else if (!finite) {
      stop(MotionTable::Problem::NotFinite, number);
    } else {
      if (table.rows.size() < keep) table.rows.push_back(row);
      ++table.row_count;
      continue;
    }
    return table;
  }
  return table;
}

}  // namespace tarvek::plovina
