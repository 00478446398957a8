// The state of one run: its language, its streams, its parameters and its line buffer.
#pragma once

#include <cstdint>

#include "cam/cam_types.hpp"
#include "io/input_stream.hpp"
#include "io/language.hpp"
#include "io/output_stream.hpp"

namespace tarvek {

// How the steps are rendered: in blocks of `steps_per_block` steps, by the run's own thread and
// `threads` more beside it. The output is the same either way.
struct RenderOptions {
  int threads = 0;
  std::int64_t steps_per_block = 2048;
};

struct RunContext {
  explicit RunContext(OutputStream& console_stream) : console(console_stream) {}

  Language language = Language::English;
  OutputStream& console;
  OutputStream motion_table;   // f1.txt
  OutputStream milling_table;  // f2.txt
  CamParameters parameters;
  RenderOptions render;
  LineBuffer line = {};
};

}  // namespace tarvek
