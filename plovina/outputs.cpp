#include "plovina/outputs.hpp"

#include "io/format.hpp"
#include "plovina/texts.hpp"

namespace tarvek::plovina {
namespace {

// Returns 0 or the system's error number.
int write_replacing(RunFiles& files, const char* name,
                    const std::function<void(OutputStream&)>& write) {
  OutputStream out;
  PendingFile pending;
  if (const int error = files.begin_writing(name, out, pending); error != 0) return error;
  write(out);
  if (!out.close()) {
    files.abandon_writing(pending);
    return out.error();
  }
  return files.finish_writing(pending);
}

}  // namespace

bool Outputs::write(const char* name, const std::function<void(OutputStream&)>& write) {
  const int error = write_replacing(files_, name, write);
  if (error == 0) {
    print(console_, text::kWritten.in(language_), name);
    return true;
  }
  print(console_, text::kCannotWrite.in(language_), name, reason_of(error));
  status_ = kStatusStop;
  return false;
}

}  // namespace tarvek::plovina
