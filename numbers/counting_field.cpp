#include "numbers/counting_field.hpp"

#include "numbers/number_format.hpp"

namespace tarvek {

void CountingField::move_far(std::int64_t value, std::uint64_t k) {
  if (k - 1 >= 9 || text_[kEnd - 1] == ' ') {
    render(value);
    return;
  }
  // The magnitude's digits plus k, the carry running to the left; a new first digit pushes the
  // sign one place out.
  int i = kEnd - 1;
  unsigned sum = static_cast<unsigned>(text_[i] - '0') + static_cast<unsigned>(k);
  while (sum > 9) {
    text_[i] = static_cast<char>('0' + sum - 10);
    if (--i < first_digit_) {
      if (text_[i] == '-') text_[i - 1] = '-';
      text_[i] = '1';
      set_start(i);
      return;
    }
    sum = static_cast<unsigned>(text_[i] - '0') + 1;
  }
  text_[i] = static_cast<char>('0' + sum);
}

void CountingField::render(std::int64_t value) {
  char digits[32];
  const int n = static_cast<int>(format_integer(digits, value, 0) - digits);
  std::memset(text_, ' ', kEnd);
  std::memcpy(text_ + kEnd - n, digits, static_cast<std::size_t>(n));
  set_start(kEnd - n + (value < 0 ? 1 : 0));
}

}  // namespace tarvek
