#include "app/run.hpp"

#include <cstring>

#include "app/run_context.hpp"
#include "cam/curvature.hpp"
#include "cam/tabulation.hpp"
#include "io/format.hpp"
#include "io/messages.hpp"
#include "io/parameter_file.hpp"
#include "io/tables.hpp"

namespace tarvek {

Language choose_language(const char* first_line) {
  Language language = Language::English;
  if (std::strstr(first_line, "GERMAN") != nullptr) language = Language::German;
  if (std::strstr(first_line, "ENGLISH") != nullptr) language = Language::English;
  return language;
}

namespace {

// Ends the run: the console's own failure turns any status into a stop.
int finish(OutputStream& console, int status) {
  return console.flush() ? status : kStatusStop;
}

}  // namespace

int run_tarvek(RunFiles& files, OutputStream& console) {
  RunContext run(console);
  print(console, text::kBanner);
  if (!files.open_for_reading("f0.txt", run.parameter_file)) {
    print(console, text::kCannotOpenF0);
    return finish(console, kStatusStop);
  }

  // Line 1 chooses the language; an empty file leaves the buffer empty, and so English.
  read_line(run.parameter_file, run.line);
  run.language = choose_language(run.line);
  const ParameterRead read = read_parameters(run.parameter_file, run.line);
  run.parameters = read.parameters;
  echo_parameters(console, run.parameters, run.language);
  // A short line would run on values nobody gave; stop before the tables of an earlier good run
  // are emptied.
  if (read.converted < 8) {
    print(console, text::kTooFewParameters.in(run.language), {read.converted});
    return finish(console, kStatusStop);
  }

  if (!files.open_for_writing("f1.txt", run.motion_table)) {
    print(console, text::kCannotOpenF1.in(run.language));
    return finish(console, kStatusStop);
  }
  if (!files.open_for_writing("f2.txt", run.milling_table)) {
    print(console, text::kCannotOpenF2.in(run.language));
    return finish(console, kStatusStop);
  }
  print(console, "\n");

  write_table_headers(run);
  const LiftCoefficients coefficients = tabulate_lift(run);
  report_curvature(console, run.parameters, coefficients, run.language);

  // Success is claimed only once both tables have reached their files.
  const bool motion_written = run.motion_table.flush();
  const bool milling_written = run.milling_table.flush();
  int status = kStatusStop;
  if (!motion_written) {
    print(console, text::kCannotWriteF1.in(run.language));
  } else if (!milling_written) {
    print(console, text::kCannotWriteF2.in(run.language));
  } else {
    print(console, text::kSuccess.in(run.language));
    status = kStatusSuccess;
  }
  return finish(console, status);
}

}  // namespace tarvek
