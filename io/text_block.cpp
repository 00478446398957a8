#include "io/text_block.hpp"

#include <cstring>

namespace tarvek {

void TextBlock::grow(std::size_t n) {
  // Doubling keeps the copies of a block that outgrows its first guess few.
  std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_ * 2;
  while (capacity - size_ < n) capacity *= 2;
  std::unique_ptr<char[]> data(new char[capacity]);  // no zeroing
  if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

}  // namespace tarvek
