// A growing buffer of text, written like an OutputStream (reserve, then commit) and handed on
// whole. Blocks of rows are rendered into these, on any thread, before they go to their stream.
#pragma once

#include <cstddef>
#include <memory>

namespace tarvek {

class TextBlock {
 public:
  // A pointer to at least n free bytes; finish with commit().
  char* reserve(std::size_t n) {
    if (capacity_ - size_ < n) grow(n);
    return data_.get() + size_;
  }
  void commit(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  // The end of the room reserved: a writer may fill up to here before it commits.
  char* limit() { return data_.get() + capacity_; }
  void clear() { size_ = 0; }

  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  void grow(std::size_t n);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace tarvek
