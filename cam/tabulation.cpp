#include "cam/tabulation.hpp"

#include <limits>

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

LiftSample sample_at(const DivisionPlan& division, std::int64_t i, const LiftCoefficients& c,
                     const CamParameters& p) {
  const double x = (static_cast<double>(i) * PI) / 180;
  const Motion m = lift_at(division.kind, x, c, p, division.base);
  return {division.kind, i + division.offset, static_cast<std::int32_t>(i), m.s, m.v, m.a};
}

// Flattened: the law is inlined into the loop at every optimisation level.
[[gnu::flatten]] void samples_at(const DivisionPlan& division, std::int64_t first,
                                 std::size_t count, const LiftCoefficients& c,
                                 const CamParameters& p, LiftSample* out) {
  for (std::size_t k = 0; k < count; ++k) {
    out[k] = sample_at(division, first + static_cast<std::int64_t>(k), c, p);
  }
}

TabulationPlan plan_tabulation(const CamParameters& p) {
  TabulationPlan plan;
  plan.coefficients = solve_lift_coefficients(p);
  constexpr DivisionKind kKinds[4] = {DivisionKind::PreCam, DivisionKind::Main1,
                                      DivisionKind::Main2, DivisionKind::Main3};
  // The pre-cam's global angles equal its local steps; the 1st division starts from H0 itself,
  // not from the pre-cam's last row. A division without steps hands on the angle and the lift
  // it would have started from.
  std::int64_t last_phi = 0;
  double last_s = p.H0;
  for (int d = 0; d < 4; ++d) {
    DivisionPlan& division = plan.divisions[d];
    division.kind = kKinds[d];
    division.steps = division_steps(division.kind, span_of(p, division.kind));
    division.offset = last_phi;
    division.base = d == 0 ? 0 : last_s;
    if (division.steps.rows() == 0) continue;
    const LiftSample last = sample_at(division, division.steps.last, plan.coefficients, p);
    last_phi = last.phi;
    if (d > 0) last_s = last.s;
  }
  return plan;
}

}  // namespace tarvek
