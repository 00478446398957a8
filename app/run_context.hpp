// The state of one run: its language, its streams, its parameters and its line buffer.
#pragma once

#include "cam/cam_types.hpp"
#include "io/input_stream.hpp"
#include "io/language.hpp"
#include "io/output_stream.hpp"

namespace tarvek {

struct RunContext {
  explicit RunContext(OutputStream& console_stream) : console(console_stream) {}

  Language language = Language::English;
  OutputStream& console;
  OutputStream motion_table;   // f1.txt
  OutputStream milling_table;  // f2.txt
  CamParameters parameters;
  LineBuffer line = {};
};

}  // namespace tarvek
