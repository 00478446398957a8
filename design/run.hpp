// The run of tarvek-design: reads targets.txt (and valvetrain.txt, and the language line of an
// earlier f0.txt), searches, reports, and writes f0.txt, designs.csv and designs.svg, each
// replacing an earlier one only when complete.
#pragma once

#include "io/output_stream.hpp"
#include "io/run_files.hpp"

namespace tarvek::design {

// `threads`: how many threads search, the run's own among them. Returns the exit status.
int run_design(RunFiles& files, OutputStream& console, int threads = 1);

}  // namespace tarvek::design
