// A byte source read in text mode: a carriage return right before a line feed is dropped, as the
// text-mode streams of the platforms tarvek comes from do, so CRLF files read like LF files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace tarvek {

class InputStream {
 public:
  InputStream() = default;
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;
  ~InputStream();

  void attach_file(std::FILE* file);  // takes ownership
  void attach_memory(const void* data, std::size_t size);

  // The next character of the text, or EOF at the end or on a read error.
  int get();

 private:
  static constexpr int kNothing = -2;
  int get_raw();

  std::FILE* file_ = nullptr;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  int lookahead_ = kNothing;
};

// The line buffer that both reads of the parameter file share.
inline constexpr int kLineBufferSize = 256;
using LineBuffer = char[kLineBufferSize];

// Reads one line as the standard line read does: up to and including the newline, but at most
// kLineBufferSize - 1 characters, then a terminating NUL. At the end of the text, with nothing
// read, it returns false and leaves the buffer as it was.
bool read_line(InputStream& stream, LineBuffer& line);

// Reads one line of up to `max_length` characters without its newline. At the end of the text,
// with nothing read, it returns false. `ended` tells whether the line had its newline: the last
// one may lack it. Of a longer line only max_length + 1 characters are read (`ended` false), so
// that a caller tells a line too long by its length without holding it, however long it is.
bool next_line(InputStream& stream, std::string& line, bool& ended,
               std::size_t max_length = std::string::npos);

}  // namespace tarvek
