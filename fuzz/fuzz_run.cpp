// Feeds arbitrary bytes as f0.txt through a whole run held in memory: reading, language choice,
// scan, echo, lift law, tabulation, both tables and the radii.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/memory_files.hpp"
#include "app/run.hpp"
#include "cam/tabulation.hpp"
#include "io/parameter_file.hpp"

namespace {

// Spans that print billions of rows are legal input, but one fuzz input may cost this many.
constexpr std::int64_t kMaxSteps = 20000;

std::int64_t steps_of(std::int32_t count) {
  return count > 0 ? count : 0;
}

// Reads the parameters as the run will, to see how many rows it would print.
bool affordable(const std::string& f0) {
  tarvek::InputStream stream;
  stream.attach_memory(f0.data(), f0.size());
  tarvek::LineBuffer line = {};
  tarvek::read_line(stream, line);
  const tarvek::CamParameters p = tarvek::read_parameters(stream, line).parameters;
  const std::int64_t steps =
      steps_of(tarvek::step_count(p.PHI0)) + steps_of(tarvek::step_count(p.PHI1)) +
      steps_of(tarvek::step_count(p.PHI2)) + steps_of(tarvek::step_count(p.PHI3));
  return steps <= kMaxSteps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvek::MemoryFiles files;
  files.files["f0.txt"].assign(reinterpret_cast<const char*>(data), size);
  if (!affordable(files.files["f0.txt"])) return -1;  // not added to the corpus
  files.discard_output = true;
  tarvek::OutputStream console;
  console.attach_discard();
  const int status = tarvek::run_tarvek(files, console);
  if (status != tarvek::kStatusSuccess && status != tarvek::kStatusStop) __builtin_trap();
  return 0;
}
