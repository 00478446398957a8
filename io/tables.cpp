#include "io/tables.hpp"

#include "io/format.hpp"
#include "io/messages.hpp"

namespace tarvek {

void write_table_headers(RunContext& run) {
  print(run.motion_table, text::kMotionHeader.in(run.language));
  print(run.milling_table, text::kMillingHeader.in(run.language));
}

void write_step(RunContext& run, const LiftSample& sample) {
  const Text& line = text::kStep[static_cast<int>(sample.kind)];
  print(run.console, line.in(run.language), {sample.phi, sample.Phi, sample.s, sample.v, sample.a});
  print(run.motion_table, text::kMotionRow, {sample.phi, sample.s, sample.v, sample.a});
  // Every second step of each division, counted locally: a division that ends on an odd angle
  // moves the next division's milling rows to odd angles.
  if (sample.Phi % 2 == 0) {
    print(run.milling_table, text::kMillingRow, {sample.phi + 270, 90 - sample.phi, sample.s});
  }
}

}  // namespace tarvek
