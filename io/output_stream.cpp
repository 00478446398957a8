#include "io/output_stream.hpp"

#include <cerrno>
#include <cstring>

namespace tarvek {

OutputStream::~OutputStream() {
  if (kind_ == Kind::Closed) return;
  flush();
  if (file_ != nullptr && owned_) std::fclose(file_);
}

void OutputStream::open_buffer() {
  if (!buffer_) buffer_.reset(new char[kCapacity]);  // no zeroing
  used_ = 0;
  failed_ = false;
  error_ = 0;
}

void OutputStream::fail() {
  if (failed_) return;  // the first failure is the one that explains
  failed_ = true;
  error_ = errno != 0 ? errno : EIO;
}

void OutputStream::attach_file(std::FILE* file, Ownership ownership, Handover handover) {
  open_buffer();
  kind_ = Kind::File;
  file_ = file;
  owned_ = ownership == Ownership::Owned;
  line_mode_ = handover == Handover::EveryMessage;
  // The buffer here is the only one: the library's own would copy every byte again.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

void OutputStream::attach_memory(std::string* memory) {
  open_buffer();
  kind_ = Kind::Memory;
  memory_ = memory;
}

void OutputStream::attach_discard() {
  open_buffer();
  kind_ = Kind::Discard;
}

void OutputStream::write(const char* text, std::size_t length) {
  if (length == 0) return;  // an empty block may have no storage at all
  // A large text goes on from where it lies, after what is buffered: a block of rows is not
  // copied once more.
  if (length >= kCapacity / 4) {
    drain();
    hand_on(text, length);
    return;
  }
  if (length > kCapacity - used_) drain();
  std::memcpy(buffer_.get() + used_, text, length);
  used_ += length;
}

void OutputStream::hand_on(const char* text, std::size_t length) {
  switch (kind_) {
    case Kind::File:
      errno = 0;
      if (std::fwrite(text, 1, length, file_) != length) fail();
      break;
    case Kind::Memory:
      memory_->append(text, length);
      break;
    case Kind::Discard:
    case Kind::Closed:
      break;
  }
}

void OutputStream::drain() {
  if (used_ == 0) return;
  hand_on(buffer_.get(), used_);
  used_ = 0;
}

bool OutputStream::close() {
  if (kind_ == Kind::Closed) return !failed_;
  flush();
  errno = 0;
  if (file_ != nullptr && owned_ && std::fclose(file_) != 0) fail();
  file_ = nullptr;
  kind_ = Kind::Closed;
  return !failed_;
}

bool OutputStream::flush() {
  if (kind_ == Kind::Closed) return !failed_;
  drain();
  errno = 0;
  if (kind_ == Kind::File && (std::fflush(file_) != 0 || std::ferror(file_) != 0)) fail();
  return !failed_;
}

}  // namespace tarvek
