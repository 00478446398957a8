// Feeds arbitrary bytes through plovina in memory: the first two lines stand for f0.txt, the rest
// for f1.txt, so that the fuzzer can make spans and table agree and reach the drawing; whatever
// follows a NUL byte is valvetrain.txt, for the valve-train analysis.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/memory_files.hpp"
#include "plovina/plovina.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\n');
  if (split != std::string::npos) split = input.find('\n', split + 1);
  split = split == std::string::npos ? input.size() : split + 1;
  const std::size_t nul = input.find('\0', split);
  tarvek::MemoryFiles files;
  files.files["f0.txt"] = input.substr(0, split);
  files.files["f1.txt"] = input.substr(split, nul == std::string::npos ? nul : nul - split);
  if (nul != std::string::npos) files.files["valvetrain.txt"] = input.substr(nul + 1);
  files.discard_output = true;
  tarvek::OutputStream console;
  console.attach_discard();
  const int status = tarvek::plovina::run_plovina(files, console);
  if (status != tarvek::kStatusSuccess && status != tarvek::kStatusStop) __builtin_trap();
  if (files.unfinished() != 0) __builtin_trap();  // a temporary left behind
  return 0;
}
