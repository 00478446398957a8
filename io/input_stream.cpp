#include "io/input_stream.hpp"

namespace tarvek {

InputStream::~InputStream() {
  if (file_ != nullptr) std::fclose(file_);
}

void InputStream::attach_file(std::FILE* file) {
  file_ = file;
}

void InputStream::attach_memory(const void* data, std::size_t size) {
  data_ = static_cast<const unsigned char*>(data);
  size_ = size;
  position_ = 0;
}

int InputStream::get_raw() {
  if (lookahead_ != kNothing) {
    const int c = lookahead_;
    lookahead_ = kNothing;
    return c;
  }
  if (file_ != nullptr) return std::getc(file_);
  if (position_ < size_) return data_[position_++];
  return EOF;
}

int InputStream::get() {
  const int c = get_raw();
  if (c != '\r') return c;
  const int next = get_raw();
  if (next == '\n') return '\n';
  lookahead_ = next;  // a lone carriage return is an ordinary character
  return c;
}

bool read_line(InputStream& stream, LineBuffer& line) {
  int length = 0;
  while (length < kLineBufferSize - 1) {
    const int c = stream.get();
    if (c == EOF) break;
    line[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (length == 0) return false;
  line[length] = '\0';
  return true;
}

bool next_line(InputStream& stream, std::string& line, bool& ended, std::size_t max_length) {
  line.clear();
  int c = stream.get();
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = stream.get()) {
    line.push_back(static_cast<char>(c));
    if (line.size() > max_length) break;
  }
  ended = c == '\n';
  return true;
}

}  // namespace tarvek
