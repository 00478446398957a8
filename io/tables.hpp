// The motion table f1.txt, the milling table f2.txt and the console step lines.
#pragma once

#include "app/run_context.hpp"
#include "cam/cam_types.hpp"

namespace tarvek {

// The header line of f1.txt, then that of f2.txt.
void write_table_headers(RunContext& run);

// One step: the console line, the motion row, and the milling row when the local step is even.
void write_step(RunContext& run, const LiftSample& sample);

}  // namespace tarvek
