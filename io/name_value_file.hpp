// The lines of a "name = value" file (valvetrain.txt, targets.txt): '#' starts a comment, blank
// lines are ignored, one name and its value per line. The readers of those files share these.
#pragma once

#include <string>

#include "io/input_stream.hpp"

namespace tarvek {

// The text without blanks (spaces, tabs, CR, FF, VT) at either end.
std::string trimmed(const std::string& text);

// The whole text as one finite number, or false.
bool finite_number(const std::string& text, double& value);

// One line taken apart: blank (or only a comment), "name = value" with both sides trimmed, or
// neither.
struct NameValueLine {
  enum class Kind { Blank, Entry, NotNameValue };
  Kind kind = Kind::Blank;
  std::string name;
  std::string value;
};

NameValueLine split_name_value(const std::string& line);

}  // namespace tarvek
