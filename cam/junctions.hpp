// The junctions of the lift law: the velocity and acceleration steps where one division hands
// over to the next, evaluated from the law at the junction itself (rows a degree apart would mix
// a degree of motion into the step).
#pragma once

#include <cstdint>
#include <vector>

#include "cam/cam_types.hpp"

namespace tarvek {

struct Junction {
  bool from_base_circle = false;  // else from the end of `before`
  DivisionKind before = DivisionKind::PreCam;
  DivisionKind after = DivisionKind::PreCam;
  double v_before = 0, v_after = 0;  // lift per radian of the law
  double a_before = 0, a_after = 0;  // lift per radian squared
  double velocity_step() const { return v_after - v_before; }
  double acceleration_step() const { return a_after - a_before; }
};

// The junctions between the divisions that have a positive span, each with finite values.
std::vector<Junction> junctions_of(const CamParameters& p);

// Where the table passes from one division's last row to the next division's first. The table
// holds whole degrees: a span with a fraction ends its rows short of the division's end, and the
// next division starts from the lift that last row reached. Its first row then steps off the
// law's smooth continuation, the point one degree on from the last row along the law (through
// the rest of the division and on into the next); with whole spans the two coincide.
struct TableStep {
  DivisionKind before = DivisionKind::PreCam;
  DivisionKind after = DivisionKind::Main1;
  std::int64_t phi = 0;           // the global angle of the next division's first row
  double fraction = 0;            // degrees of the span before left untabulated
  double ds = 0, dv = 0, da = 0;  // the row less the continuation: lift, per radian, squared
};

// Between each two divisions with rows, in order; nothing across a division that has a
// positive span but no rows (a span below one degree).
std::vector<TableStep> table_steps_of(const CamParameters& p);

}  // namespace tarvek
