// The parameter line of f0.txt and its echo on the console.
#pragma once

#include "app/language.hpp"
#include "cam/cam_types.hpp"
#include "io/input_stream.hpp"
#include "io/output_stream.hpp"

namespace tarvek {

struct ParameterRead {
  CamParameters parameters;  // values not converted stay zero
  int converted = 0;         // how many of the eight numbers the line gave
};

// Reads the next line into `line` and converts it with "%lf %lf %lf %lf %lf %lf %lf %lf". When
// the text has ended, the buffer still holds the previous line, and that is what is converted.
ParameterRead read_parameters(InputStream& stream, LineBuffer& line);

// Prints the eight values, one line each, in the order of the parameter line.
void echo_parameters(OutputStream& console, const CamParameters& parameters, Language language);

}  // namespace tarvek
