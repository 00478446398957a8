// Feeds arbitrary bytes as f0.txt through a whole run held in memory: reading, language choice,
// scan, echo, lift law, tabulation, both tables and the radii.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/run.hpp"
#include "cam/tabulation.hpp"
#include "io/memory_files.hpp"
#include "io/parameter_file.hpp"

namespace {

// Spans that print billions of rows are legal input, but one fuzz input may cost this many.
constexpr std::int64_t kMaxSteps = 20000;

// Reads the parameters as the run will, to see how many rows it would print.
bool affordable(tarvek::MemoryFiles& files) {
  tarvek::LineBuffer line = {};
  const tarvek::CamParameters p = tarvek::read_parameter_file(files, line).read.parameters;
  std::int64_t rows = 0;
  for (int d = 0; d < 4; ++d) {
    const auto kind = static_cast<tarvek::DivisionKind>(d);
    rows += tarvek::division_steps(kind, tarvek::span_of(p, kind)).rows();
  }
  return rows <= kMaxSteps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvek::MemoryFiles files;
  files.files["f0.txt"].assign(reinterpret_cast<const char*>(data), size);
  if (!affordable(files)) return -1;  // not added to the corpus
  files.discard_output = true;
  tarvek::OutputStream console;
  console.attach_discard();
  const int status = tarvek::run_tarvek(files, console);
  if (status != tarvek::kStatusSuccess && status != tarvek::kStatusStop) __builtin_trap();
  if (files.unfinished() != 0) __builtin_trap();  // a temporary left behind
  return 0;
}
