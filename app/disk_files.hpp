// The run's files in the working directory, and the process's standard output as console.
#pragma once

#include <cstdio>

#include "app/run.hpp"

namespace tarvek {

class DiskFiles final : public RunFiles {
 public:
  bool open_for_reading(const char* name, InputStream& stream) override;
  bool open_for_writing(const char* name, OutputStream& stream) override;
  bool replace(const char* from, const char* name) override;
  void remove(const char* name) override;
};

// Makes sure that descriptors 0, 1 and 2 are taken before any file is opened. Were standard
// output closed, the first file opened would receive descriptor 1 and the console text with it;
// a closed one is held by a read-only /dev/null instead, so that console writes fail visibly.
void hold_standard_descriptors();

// True when the stream is a terminal, where each message is handed on at once.
bool is_terminal(std::FILE* stream);

}  // namespace tarvek
