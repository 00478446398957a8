#include "io/name_value_file.hpp"

#include <cmath>
#include <cstdlib>

namespace tarvek {

std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r\f\v";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool finite_number(const std::string& text, double& value) {
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

NameValueLine split_name_value(const std::string& line) {
  NameValueLine split;
  const std::size_t hash = line.find('#');
  const std::string content = trimmed(hash == std::string::npos ? line : line.substr(0, hash));
  if (content.empty()) return split;
  const std::size_t equals = content.find('=');
  split.kind = NameValueLine::Kind::NotNameValue;
  if (equals == std::string::npos) return split;
  split.name = trimmed(content.substr(0, equals));
  split.value = trimmed(content.substr(equals + 1));
  if (!split.name.empty()) split.kind = NameValueLine::Kind::Entry;
  return split;
}

}  // namespace tarvek
