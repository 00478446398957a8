// tarvek-design: finds the best whole-degree cam for the targets of targets.txt and writes it as
// f0.txt for tarvek, with every design that meets the targets in designs.csv and designs.svg.
#include <sched.h>

#include <thread>

#include "design/run.hpp"
#include "design/texts.hpp"
#include "io/disk_files.hpp"

namespace {

// The processors this process may run on: those of its affinity mask (a container's or
// taskset's share), else all the machine has.
int processors_at_hand() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const unsigned all = std::thread::hardware_concurrency();
  return all > 0 ? static_cast<int>(all) : 1;
}

// One searching thread per processor, the run's own among them.
int run_on_every_processor(tarvek::RunFiles& files, tarvek::OutputStream& console) {
  constexpr int kMostThreads = 64;
  const int processors = processors_at_hand();
  return tarvek::design::run_design(files, console,
                                    processors < kMostThreads ? processors : kMostThreads);
}

}  // namespace

int main(int argc, char** argv) {  // only --help and --version have an effect
  return tarvek::run_in_working_directory(
      argc, argv, {tarvek::text::kDesignUsage, tarvek::text::kDesignVersion},
      run_on_every_processor);
}
