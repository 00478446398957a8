#include "app/disk_files.hpp"

#include <csignal>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define TARVEK_POSIX 1
#endif

namespace tarvek {

bool DiskFiles::open_for_reading(const char* name, InputStream& stream) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return false;
#ifdef TARVEK_POSIX
  // A directory opens for reading here but holds no text.
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
    std::fclose(file);
    return false;
  }
#endif
  stream.attach_file(file);
  return true;
}

bool DiskFiles::open_for_writing(const char* name, OutputStream& stream) {
  std::FILE* file = std::fopen(name, "w");
  if (file == nullptr) return false;
  stream.attach_file(file, true, false);
  return true;
}

bool DiskFiles::replace(const char* from, const char* name) {
  return std::rename(from, name) == 0;  // atomic within one directory
}

void DiskFiles::remove(const char* name) {
  std::remove(name);
}

namespace {

// A closed standard descriptor is held by a read-only /dev/null, so that writes to it fail.
void hold_standard_descriptors() {
#ifdef TARVEK_POSIX
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      const int held = open("/dev/null", O_RDONLY);
      if (held != -1 && held != fd) close(held);  // only the lowest free number is wanted
    }
  }
#endif
}

// A terminal gets each message at once; anything else gets whole buffers.
bool is_terminal(std::FILE* stream) {
#ifdef TARVEK_POSIX
  return isatty(fileno(stream)) != 0;
#else
  (void)stream;
  return false;
#endif
}

}  // namespace

int run_in_working_directory(int (*run)(RunFiles& files, OutputStream& console)) {
  hold_standard_descriptors();
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  OutputStream console;
  console.attach_file(stdout, false, is_terminal(stdout));
  DiskFiles files;
  return run(files, console);
}

}  // namespace tarvek
