#include "cam/tabulation.hpp"

#include <limits>

#include "io/format.hpp"
#include "io/tables.hpp"

namespace tarvek {

std::int32_t step_count(double span_degrees) {
  // The negated test also catches NaN.
  if (!(span_degrees > -2147483649.0 && span_degrees < 2147483648.0)) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(span_degrees);
}

std::int64_t division_rows(DivisionKind kind, double span_degrees) {
  const std::int64_t count = step_count(span_degrees);
  const std::int64_t first = kind == DivisionKind::PreCam ? 0 : 1;
  return count >= first ? count - first + 1 : 0;
}

namespace {

// Steps one division: local steps first..count at global angles offset + i. Returns the lift of
// the last step, or `base` when the division has none; moves `last_phi` to its last angle.
double step_division(RunContext& run, DivisionKind kind, std::int32_t first, std::int32_t count,
                     const LiftCoefficients& c, double base, std::int64_t& last_phi) {
  const std::int64_t offset = last_phi;
  double last_s = base;
  // A 64-bit counter: the loop must end even when count is the largest 32-bit value.
  for (std::int64_t i = first; i <= count; ++i) {
    const double x = (static_cast<double>(i) * PI) / 180;
    const Motion m = lift_at(kind, x, c, run.parameters, base);
    LiftSample sample;
    sample.kind = kind;
    sample.phi = i + offset;
    sample.Phi = static_cast<std::int32_t>(i);
    sample.s = m.s;
    sample.v = m.v;
    sample.a = m.a;
    write_step(run, sample);
    last_s = m.s;
    last_phi = sample.phi;
  }
  return last_s;
}

}  // namespace

LiftCoefficients tabulate_lift(RunContext& run) {
  const CamParameters& p = run.parameters;
  const LiftCoefficients c = solve_lift_coefficients(p);
  std::int64_t last_phi = 0;  // the pre-cam's global angles equal its local steps

  // The pre-cam has a row at 0 degrees; the main divisions none at their own local zero.
  step_division(run, DivisionKind::PreCam, 0, step_count(p.PHI0), c, 0, last_phi);

  // The 1st division starts from H0 itself, not from the pre-cam's last row. A division without
  // steps hands on the lift it would have started from.
  print(run.console, "\n");
  const double S1end =
      step_division(run, DivisionKind::Main1, 1, step_count(p.PHI1), c, p.H0, last_phi);
  print(run.console, "\n");
  const double S2end =
      step_division(run, DivisionKind::Main2, 1, step_count(p.PHI2), c, S1end, last_phi);
  print(run.console, "\n");
  step_division(run, DivisionKind::Main3, 1, step_count(p.PHI3), c, S2end, last_phi);
  return c;
}

}  // namespace tarvek
