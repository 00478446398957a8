// Runs tarvek on an f0.txt held in memory and splits what it wrote into lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/memory_files.hpp"
#include "app/run.hpp"

namespace tarvek::testing {

struct MemoryRun {
  int status = -1;
  std::string console;
  MemoryFiles files;

  const std::string& file(const char* name) const { return files.files.at(name); }
  bool has(const char* name) const { return files.files.count(name) != 0; }
};

inline MemoryRun run_in_memory(const std::string& f0) {
  MemoryRun run;
  run.files.files["f0.txt"] = f0;
  OutputStream console;
  console.attach_memory(&run.console);
  run.status = run_tarvek(run.files, console);
  console.flush();
  return run;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string example_f0(const std::string& language = "ENGLISH") {
  return language + "\n30 35 30 45 0.3 9 0.9 18\n";
}

}  // namespace tarvek::testing
