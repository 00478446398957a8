#include "plovina/motion_table.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/messages.hpp"

namespace tarvek::plovina {
namespace {

// One line without its newline; false at the end of the text.
bool next_line(InputStream& stream, std::string& line) {
  line.clear();
  int c = stream.get();
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = stream.get()) line.push_back(static_cast<char>(c));
  return true;
}

bool is_header(const std::string& line) {
  for (const char* expected : {text::kMotionHeader.english, text::kMotionHeader.german}) {
    const std::size_t length = std::strlen(expected) - 1;  // without the newline
    if (line.size() == length && line.compare(0, length, expected, length) == 0) return true;
  }
  return false;
}

bool only_blanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

// "phi s v a" as tarvek writes it: an integer and three numbers, nothing after them.
bool parse_row(const std::string& line, MotionRow& row, bool& finite) {
  if (line.find('\0') != std::string::npos) return false;
  const char* p = line.c_str();
  char* end = nullptr;
  errno = 0;
  const long long phi = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE || (*end != ' ' && *end != '\t')) return false;
  row.phi = phi;
  double* values[3] = {&row.s, &row.v, &row.a};
  finite = true;
  for (double* value : values) {
    p = end;
    *value = std::strtod(p, &end);
    if (end == p) return false;
    if (!std::isfinite(*value)) finite = false;
  }
  return only_blanks(end);
}

}  // namespace

MotionTable read_motion_table(InputStream& stream) {
  MotionTable table;
  std::string line;
  if (!next_line(stream, line) || !is_header(line)) {
    table.problem = MotionTable::Problem::NotARow;
    table.line = 1;
    return table;
  }
  for (int number = 2; next_line(stream, line); ++number) {
    MotionRow row;
    bool finite = true;
    if (!parse_row(line, row, finite)) {
      table.problem = MotionTable::Problem::NotARow;
    } else if (!finite) {
      table.problem = MotionTable::Problem::NotFinite;
    } else {
      table.rows.push_back(row);
      continue;
    }
    table.line = number;
    return table;
  }
  return table;
}

}  // namespace tarvek::plovina
