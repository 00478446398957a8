// The run sequence of tarvek: banner, parameter file, language, echo, result files, tables,
// curvature radii, end messages and exit status.
#pragma once

#include "app/language.hpp"
#include "io/input_stream.hpp"
#include "io/output_stream.hpp"

namespace tarvek {

// Where a run finds its files: the working directory, or memory in tests and the fuzzer.
class RunFiles {
 public:
  virtual ~RunFiles() = default;
  // Opens `name` as text for reading; false if it cannot be opened (a directory cannot).
  virtual bool open_for_reading(const char* name, InputStream& stream) = 0;
  // Creates or empties `name` for writing; false if it cannot be created.
  virtual bool open_for_writing(const char* name, OutputStream& stream) = 0;
  // Puts the finished file `from` in the place of `name` in one step; false if that fails.
  virtual bool replace(const char* from, const char* name) = 0;
  // Removes `name`, if it exists.
  virtual void remove(const char* name) = 0;
};

// The language test: GERMAN anywhere selects German, then ENGLISH anywhere selects English;
// both are exact, case-sensitive substring searches.
Language choose_language(const char* first_line);

// Exit statuses.
inline constexpr int kStatusSuccess = 0;
inline constexpr int kStatusStop = 2;

// One complete run; returns the exit status. Every text goes to `console`.
int run_tarvek(RunFiles& files, OutputStream& console);

}  // namespace tarvek
