// Stepping the lift law over every whole degree, from the start of the pre-cam to the top.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cam/lift_law.hpp"

namespace tarvek {

// A span in degrees truncated toward zero to a signed 32-bit step count. A span that is NaN,
// infinite or beyond the 32-bit range gives INT32_MIN, the "integer indefinite" that the
// processor's own conversion returns, and so no steps.
std::int32_t step_count(double span_degrees);

// The local steps a division tabulates, first..last: the pre-cam its steps 0..count, a main
// division its steps 1..count, where count is the span's step_count. The one rule for which rows
// a table has; everything that walks or checks a table uses it.
struct DivisionSteps {
  std::int32_t first = 0;
  std::int32_t last = -1;
  std::int64_t rows() const { return last >= first ? std::int64_t{last} - first + 1 : 0; }
};
DivisionSteps division_steps(DivisionKind kind, double span_degrees);

// The span of one division, degrees.
double span_of(const CamParameters& p, DivisionKind kind);

// One division laid out for stepping: local step i is at the global angle offset + i and the
// division starts from the lift `base` (S1end for the 2nd division, S2end for the 3rd).
struct DivisionPlan {
  DivisionKind kind = DivisionKind::PreCam;
  DivisionSteps steps;
  std::int64_t offset = 0;
  double base = 0;
};

// The four divisions in the order of the cam, with the law's coefficients. Each division's
// offset is the last angle before it and its base the last lift before it, both found by
// evaluating the preceding division's last step alone, so that any stretch of steps can be
// computed without the steps before it.
struct TabulationPlan {
  LiftCoefficients coefficients;
  DivisionPlan divisions[4];
};
TabulationPlan plan_tabulation(const CamParameters& p);

// The sample at local step i of a division.
LiftSample sample_at(const DivisionPlan& division, std::int64_t i, const LiftCoefficients& c,
                     const CamParameters& p);
// The samples at local steps first .. first + count - 1, into out[0 .. count - 1].
void samples_at(const DivisionPlan& division, std::int64_t first, std::size_t count,
                const LiftCoefficients& c, const CamParameters& p, LiftSample* out);

}  // namespace tarvek
