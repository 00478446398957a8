// Stepping the lift law over every whole degree, from the start of the pre-cam to the top.
#pragma once

#include <cstdint>

#include "app/run_context.hpp"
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

// Steps the pre-cam and the three main divisions, hands every sample to write_step and returns
// the coefficients for the curvature report.
LiftCoefficients tabulate_lift(RunContext& run);

}  // namespace tarvek
