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

// How many rows a division with this span tabulates: the pre-cam has its steps 0..count, a main
// division its steps 1..count.
std::int64_t division_rows(DivisionKind kind, double span_degrees);

// Steps the pre-cam and the three main divisions, hands every sample to write_step and returns
// the coefficients for the curvature report.
LiftCoefficients tabulate_lift(RunContext& run);

}  // namespace tarvek
