// A buffered text sink: a result file, the console, a string in memory, or nothing.
//
// Short texts are gathered in one large buffer and handed on in big blocks, so that a message
// costs a few stores and no library call; a large text, such as a block of rendered rows, goes
// on from where it lies. The first failed hand-over is remembered: tarvek reports it at the end
// of the run instead of claiming success.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace tarvek {

class OutputStream {
 public:
  static constexpr std::size_t kCapacity = std::size_t{1} << 16;

  OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  ~OutputStream();

  // Whether the stream closes the file when it is done with it.
  enum class Ownership { Borrowed, Owned };
  // When buffered text is handed on: in whole buffers, or after every message (for a terminal,
  // where a user watches the progress; tarvek's steps come as one message per block of rows).
  enum class Handover { WholeBuffers, EveryMessage };

  void attach_file(std::FILE* file, Ownership ownership, Handover handover);
  // Appends everything to *memory.
  void attach_memory(std::string* memory);
  // Drops everything.
  void attach_discard();

  // A pointer to at least n free bytes (n <= kCapacity); finish with commit().
  char* reserve(std::size_t n) {
    if (kCapacity - used_ < n) drain();
    return buffer_.get() + used_;
  }
  void commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
  void write(const char* text, std::size_t length);
  // Marks the end of one printed message: hands the buffer on in line mode.
  void end_message() {
    if (line_mode_) drain();
  }

  // Hands on everything buffered, through to the device; false if any write has failed.
  bool flush();
  // Flushes and closes the file; false if any write, or the closing, has failed.
  bool close();
  // True once a hand-over has failed: nothing written since can reach the file.
  bool failed() const { return failed_; }
  // The system's error number of the first failure (EIO where the system gave none).
  int error() const { return error_; }

 private:
  enum class Kind { Closed, File, Memory, Discard };
  void open_buffer();
  void drain();
  void hand_on(const char* text, std::size_t length);
  void fail();

  Kind kind_ = Kind::Closed;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool line_mode_ = false;
  std::string* memory_ = nullptr;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace tarvek
