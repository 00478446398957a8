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

DivisionSteps division_steps(DivisionKind kind, double span_degrees) {
  return {kind == DivisionKind::PreCam ? 0 : 1, step_count(span_degrees)};
}

double span_of(const CamParameters& p, DivisionKind kind) {
  switch (kind) {
    case DivisionKind::PreCam:
      return p.PHI0;
    case DivisionKind::Main1:
      return p.PHI1;
    case DivisionKind::Main2:
      return p.PHI2;
    case DivisionKind::Main3:
      return p.PHI3;
  }
  return 0;
}

namespace {

// Once the console and both tables have failed, nothing more of the run can reach anyone.
bool every_output_failed(const RunContext& run) {
  return run.console.failed() && run.motion_table.failed() && run.milling_table.failed();
}

// How many steps pass between two looks at the outputs: failures show only when a buffer is
// handed on, every few hundred rows.
constexpr std::int64_t kStepsBetweenChecks = 4096;

// Steps one division at global angles offset + i. Returns the lift of the last step, or `base`
// when the division has none; moves `last_phi` to its last angle. Stops early, returning false in
// `go_on`, once every output has failed.
double step_division(RunContext& run, DivisionKind kind, const LiftCoefficients& c, double base,
                     std::int64_t& last_phi, bool& go_on) {
  const DivisionSteps steps = division_steps(kind, span_of(run.parameters, kind));
  const std::int64_t offset = last_phi;
  double last_s = base;
  if (!go_on) return last_s;
  // A 64-bit counter: the loop must end even when the last step is the largest 32-bit value.
  for (std::int64_t i = steps.first; i <= steps.last; ++i) {
    if (i % kStepsBetweenChecks == 0 && every_output_failed(run)) {
      go_on = false;
      break;
    }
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

  bool go_on = true;

  // The pre-cam has a row at 0 degrees; the main divisions none at their own local zero.
  step_division(run, DivisionKind::PreCam, c, 0, last_phi, go_on);

  // The 1st division starts from H0 itself, not from the pre-cam's last row. A division without
  // steps hands on the lift it would have started from.
  print(run.console, "\n");
  const double S1end = step_division(run, DivisionKind::Main1, c, p.H0, last_phi, go_on);
  print(run.console, "\n");
  const double S2end = step_division(run, DivisionKind::Main2, c, S1end, last_phi, go_on);
  print(run.console, "\n");
  step_division(run, DivisionKind::Main3, c, S2end, last_phi, go_on);
  return c;
}

}  // namespace tarvek
