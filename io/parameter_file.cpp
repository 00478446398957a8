#include "io/parameter_file.hpp"

#include <cstdio>

#include "io/format.hpp"
#include "io/messages.hpp"

namespace tarvek {

ParameterRead read_parameters(InputStream& stream, LineBuffer& line) {
  read_line(stream, line);
  ParameterRead read;
  CamParameters& p = read.parameters;
  // The C library's scan: decimal and hexadecimal numbers, inf, infinity and nan in any case,
  // in the "C" locale, which tarvek never changes.
  const int n = std::sscanf(line, "%lf %lf %lf %lf %lf %lf %lf %lf", &p.PHI0, &p.PHI1, &p.PHI2,
                            &p.PHI3, &p.H0, &p.H, &p.v0E, &p.RG);
  read.converted = n < 0 ? 0 : n;  // EOF: the line held nothing to convert
  return read;
}

void echo_parameters(OutputStream& console, const CamParameters& parameters, Language language) {
  const double values[8] = {parameters.PHI0, parameters.PHI1, parameters.PHI2, parameters.PHI3,
                            parameters.H0,   parameters.H,    parameters.v0E,  parameters.RG};
  for (int i = 0; i < 8; ++i) print(console, text::kEcho[i].in(language), {values[i]});
}

}  // namespace tarvek
