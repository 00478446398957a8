// The parameter file f0.txt: line 1 chooses the language, line 2 holds the eight numbers. Both
// programs read it the same way.
#pragma once

#include "cam/cam_types.hpp"
#include "io/input_stream.hpp"
#include "io/language.hpp"
#include "io/output_stream.hpp"
#include "io/run_files.hpp"

namespace tarvek {

// The language test: GERMAN anywhere selects German, then ENGLISH anywhere selects English;
// both are exact, case-sensitive substring searches.
Language choose_language(const char* first_line);

struct ParameterRead {
  CamParameters parameters;  // values not converted stay zero
  int converted = 0;         // how many of the eight numbers the line gave
};

// Reads the next line into `line` and converts it with "%lf %lf %lf %lf %lf %lf %lf %lf". When
// the text has ended, the buffer still holds the previous line, and that is what is converted.
ParameterRead read_parameters(InputStream& stream, LineBuffer& line);

// f0.txt as a whole: opened, its language chosen from line 1, its parameters read from line 2.
struct ParameterFile {
  bool opened = false;  // false: f0.txt is missing, unreadable or a directory
  Language language = Language::English;
  ParameterRead read;
  bool complete() const { return opened && read.converted == 8; }
};

// `line` is the run's line buffer; both reads use it in turn.
ParameterFile read_parameter_file(RunFiles& files, LineBuffer& line);

// The message for a file that did not give eight parameters: that it cannot be opened (English
// only: no language has been chosen), or how many numbers it held.
void report_parameter_file(OutputStream& console, const ParameterFile& file);

// Prints the eight values, one line each, in the order of the parameter line.
void echo_parameters(OutputStream& console, const CamParameters& parameters, Language language);

}  // namespace tarvek
