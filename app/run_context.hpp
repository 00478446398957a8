// The state of one run: its language, its streams, its parameters and its line buffer.
#pragma once

#include "app/language.hpp"
#include "cam/cam_types.hpp"
#include "io/input_stream.hpp"
#include "io/output_stream.hpp"

namespace tarvek {

struct RunContext {
  explicit RunContext(OutputStream& console_stream) : console(console_stream) {}

  Language language = Language::English;
  OutputStream& console;
  InputStream parameter_file;  // f0.txt
  OutputStream motion_table;   // f1.txt
  OutputStream milling_table;  // f2.txt
  CamParameters parameters;
  LineBuffer line = {};
};

}  // namespace tarvek
