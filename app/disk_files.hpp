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

// Runs one program's run in the working directory, with standard output as the console, and
// returns its exit status. Before anything is opened it makes sure that descriptors 0, 1 and 2
// are taken (were standard output closed, the first file opened would receive descriptor 1 and
// the console text with it), and that a reader going away (tarvek | head) makes console writes
// fail instead of ending the process half-way through the tables.
int run_in_working_directory(int (*run)(RunFiles& files, OutputStream& console));

}  // namespace tarvek
