#include "io/exact_decimal.hpp"

#include <cassert>
#include <cstring>

namespace tarvek {
namespace {

// Unsigned integer of fixed capacity in 32-bit limbs, least significant first. 40 limbs hold
// 1280 bits: the largest operand is 2 * m * 10^341 + 2^1074 (below 2^1190), met when a
// subnormal is scaled to 18 significant digits.
class BigUnsigned {
 public:
  explicit BigUnsigned(std::uint64_t v) {
    limbs_[0] = static_cast<std::uint32_t>(v);
    limbs_[1] = static_cast<std::uint32_t>(v >> 32);
    size_ = limbs_[1] != 0 ? 2 : (limbs_[0] != 0 ? 1 : 0);
  }

  bool is_zero() const { return size_ == 0; }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) push(static_cast<std::uint32_t>(carry));
  }

  void multiply_pow10(int n) {
    for (; n >= 9; n -= 9) multiply(1000000000u);
    static constexpr std::uint32_t kSmall[9] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};
    if (n > 0) multiply(kSmall[n]);
  }

  // Divides in place and returns the remainder.
  std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
  }

  // floor(this / 10^n)
  void divide_pow10(int n) {
    for (; n >= 9; n -= 9) divide(1000000000u);
    static constexpr std::uint32_t kSmall[9] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};
    if (n > 0) divide(kSmall[n]);
  }

  void shift_left(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int words = bits / 32;
    const int rest = bits % 32;
    assert(size_ + words + 1 <= kLimbs);
    if (rest != 0) {
      limbs_[size_] = 0;
      for (int i = size_; i > 0; --i) {
        limbs_[i] = (limbs_[i] << rest) | (limbs_[i - 1] >> (32 - rest));
      }
      limbs_[0] <<= rest;
      ++size_;
    }
    std::memmove(limbs_ + words, limbs_, sizeof(std::uint32_t) * static_cast<unsigned>(size_));
    std::memset(limbs_, 0, sizeof(std::uint32_t) * static_cast<unsigned>(words));
    size_ += words;
    trim();
  }

  // floor(this / 2^bits)
  void shift_right(int bits) {
    const int words = bits / 32;
    const int rest = bits % 32;
    if (words >= size_) {
      size_ = 0;
      return;
    }
    std::memmove(limbs_, limbs_ + words,
                 sizeof(std::uint32_t) * static_cast<unsigned>(size_ - words));
    size_ -= words;
    if (rest != 0) {
      for (int i = 0; i < size_; ++i) {
        const std::uint32_t next = i + 1 < size_ ? limbs_[i + 1] : 0;
        limbs_[i] = (limbs_[i] >> rest) | (next << (32 - rest));
      }
    }
    trim();
  }

  void add(const BigUnsigned& other) {
    std::uint64_t carry = 0;
    const int n = size_ > other.size_ ? size_ : other.size_;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t a = i < size_ ? limbs_[i] : 0;
      const std::uint64_t b = i < other.size_ ? other.limbs_[i] : 0;
      const std::uint64_t sum = a + b + carry;
      limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    size_ = n;
    if (carry != 0) push(static_cast<std::uint32_t>(carry));
  }

  exact_u128 to_u128() const {
    assert(size_ <= 4);
    exact_u128 v = 0;
    for (int i = size_ - 1; i >= 0; --i) v = (v << 32) | limbs_[i];
    return v;
  }

 private:
  static constexpr int kLimbs = 40;

  void push(std::uint32_t limb) {
    assert(size_ < kLimbs);
    limbs_[size_++] = limb;
  }
  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  std::uint32_t limbs_[kLimbs] = {};
  int size_ = 0;
};

}  // namespace

exact_u128 exact_round_scaled(std::uint64_t m, int e, int k) {
  // value = num / den with num = m * 2^max(e,0) * 10^max(k,0) and den = 2^a * 10^b.
  // Rounding half away from zero is floor(value + 1/2) = floor((2 num + den) / (2 den)), and a
  // floor by 2^(a+1) * 10^b may be taken as a floor by 2^(a+1), then by 10^b.
  const int a = e < 0 ? -e : 0;
  const int b = k < 0 ? -k : 0;
  BigUnsigned numerator(m);
  numerator.shift_left(e > 0 ? e : 0);
  numerator.multiply_pow10(k > 0 ? k : 0);
  numerator.shift_left(1);
  BigUnsigned denominator(1);
  denominator.multiply_pow10(b);
  denominator.shift_left(a);
  numerator.add(denominator);
  numerator.shift_right(a + 1);
  numerator.divide_pow10(b);
  return numerator.to_u128();
}

char* exact_integer_digits_backward(char* end, std::uint64_t m, int e) {
  BigUnsigned value(m);
  value.shift_left(e);
  char* p = end;
  do {
    std::uint32_t chunk = value.divide(1000000000u);
    const bool last = value.is_zero();
    for (int i = 0; i < 9 && (!last || chunk != 0); ++i) {
      *--p = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
  } while (!value.is_zero());
  if (p == end) *--p = '0';
  return p;
}

}  // namespace tarvek
