// The two pictures: lift.svg (lift, velocity, acceleration and jerk over the cam angle) and
// cam.svg (the cam to scale).
#pragma once

#include <array>
#include <vector>

#include "io/language.hpp"
#include "io/output_stream.hpp"
#include "plovina/cam_profile.hpp"

namespace tarvek::plovina {

// A plot axis with round tick marks: from lo to hi in steps of step.
struct Axis {
  double lo = 0;
  double hi = 1;
  double step = 1;
};

// About `ticks` round steps (1, 2 or 5 times a power of ten) that cover [min, max].
Axis nice_axis(double min, double max, int ticks);

void write_lift_svg(OutputStream& out, const std::vector<MotionRow>& rows,
                    const std::array<DivisionRows, 4>& divisions, Language language);

void write_cam_svg(OutputStream& out, const Contour& contour, double RG, Language language);

}  // namespace tarvek::plovina
