// Runs plovina on files held in memory, and reads a motion table back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/memory_files.hpp"
#include "plovina/motion_table.hpp"
#include "plovina/plovina.hpp"

namespace tarvek::testing {

struct PlovinaRun {
  int status = -1;
  std::string console;
};

inline PlovinaRun run_plovina_on(MemoryFiles& files) {
  PlovinaRun run;
  OutputStream console;
  console.attach_memory(&run.console);
  run.status = plovina::run_plovina(files, console);
  console.flush();
  return run;
}

// The rows of a motion table that must read without a problem.
inline std::vector<plovina::MotionRow> rows_of(const std::string& f1) {
  InputStream stream;
  stream.attach_memory(f1.data(), f1.size());
  const plovina::MotionTable table = plovina::read_motion_table(stream);
  EXPECT_EQ(table.problem, plovina::MotionTable::Problem::None);
  return table.rows;
}

}  // namespace tarvek::testing
