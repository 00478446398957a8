// The motion table f1.txt, the milling table f2.txt and the console step lines.
#pragma once

#include <cstddef>

#include "cam/cam_types.hpp"
#include "io/language.hpp"
#include "io/output_stream.hpp"
#include "io/text_block.hpp"
#include "numbers/counting_field.hpp"
#include "numbers/number_format.hpp"

namespace tarvek {

// The header line of f1.txt, then that of f2.txt.
void write_table_headers(OutputStream& motion_table, OutputStream& milling_table,
                         Language language);

// The text of a stretch of steps, one block per output.
struct TableText {
  TextBlock console;
  TextBlock motion;   // f1.txt
  TextBlock milling;  // f2.txt

  void clear() {
    console.clear();
    motion.clear();
    milling.clear();
  }
};

// The integer fields of a step's rows: "%3d" of the angle and "%2d" of the local step in the
// console line, the angle again in the motion row, and "%3d" of 270 + phi and of 90 - phi in the
// milling row.
inline constexpr int kStepFieldWidths[4] = {kTableAngle.width, 2, kTableAngle.width,
                                            kTableAngle.width};
struct StepFields {
  CountingField phi{kStepFieldWidths[0]};
  CountingField Phi{kStepFieldWidths[1]};
  CountingField milling_270{kStepFieldWidths[2]};
  CountingField milling_90{kStepFieldWidths[3]};
};

// Writes steps of one division, each appended as its console line, its motion row, and its
// milling row when the local step is even. Consecutive steps carry their angles' digits on.
class StepWriter {
 public:
  StepWriter(Language language, DivisionKind kind);
  void write(const LiftSample* samples, std::size_t count, TableText& out) {
    write_(out, samples, count, fields_);
  }

 private:
  using RowWriter = void (*)(TableText&, const LiftSample*, std::size_t, StepFields&);
  RowWriter write_;
  StepFields fields_;
};

}  // namespace tarvek
