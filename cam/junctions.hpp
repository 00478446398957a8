// The junctions of the lift law: the velocity and acceleration steps where one division hands
// over to the next, evaluated from the law at the junction itself (rows a degree apart would mix
// a degree of motion into the step).
#pragma once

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

}  // namespace tarvek
