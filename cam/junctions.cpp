#include "cam/junctions.hpp"

#include <cmath>

#include "cam/lift_law.hpp"
#include "cam/tabulation.hpp"

namespace tarvek {

std::vector<Junction> junctions_of(const CamParameters& p) {
  const LiftCoefficients c = solve_lift_coefficients(p);
  const double spans[4] = {c.b0, c.b1, c.b2, c.b3};
  std::vector<Junction> junctions;
  // From the base circle at rest into the first division with a span, then on division by
  // division; v and a do not depend on the lift a division starts from.
  bool from_base_circle = true;
  DivisionKind before = DivisionKind::PreCam;
  Motion end{0, 0, 0};
  for (int d = 0; d < 4; ++d) {
    if (!(spans[d] > 0 && std::isfinite(spans[d]))) continue;
    const DivisionKind kind = static_cast<DivisionKind>(d);
    const Motion start = lift_at(kind, 0, c, p, 0);
    Junction j;
    j.from_base_circle = from_base_circle;
    j.before = before;
    j.after = kind;
    j.v_before = end.v;
    j.v_after = start.v;
    j.a_before = end.a;
    j.a_after = start.a;
    if (std::isfinite(j.velocity_step()) && std::isfinite(j.acceleration_step())) {
      junctions.push_back(j);
    }
    end = lift_at(kind, spans[d], c, p, 0);
    from_base_circle = false;
    before = kind;
  }
  return junctions;
}

std::vector<TableStep> table_steps_of(const CamParameters& p) {
  const TabulationPlan plan = plan_tabulation(p);
  const LiftCoefficients& c = plan.coefficients;
  const double spans[4] = {c.b0, c.b1, c.b2, c.b3};  // radians
  std::vector<TableStep> steps;
  int before = -1;  // the last division with rows so far
  for (int d = 0; d < 4; ++d) {
    const DivisionPlan& division = plan.divisions[d];
    if (division.steps.rows() == 0) {
      // A division the table skips although the law runs through it: no continuation to
      // compare the rows with.
      if (spans[d] > 0) before = -1;
      continue;
    }
    if (before >= 0) {
      const DivisionPlan& last = plan.divisions[before];
      const LiftSample row = sample_at(division, division.steps.first, c, p);
      // The law one degree on from the last row: to the end of its division, then the rest of
      // the degree into this one, from the lift the law reaches at that end.
      const double fraction = span_of(p, last.kind) - static_cast<double>(last.steps.last);
      const Motion end = lift_at(last.kind, spans[before], c, p, last.base);
      const Motion on = lift_at(division.kind, to_radians(1 - fraction), c, p, end.s);
      const TableStep step{last.kind,    division.kind, row.phi,     fraction,
                           row.s - on.s, row.v - on.v,  row.a - on.a};
      // (A span at or below zero, or not finite, has no end to continue from.)
      if (spans[before] > 0 && fraction >= 0 && fraction < 1 && std::isfinite(step.ds) &&
          std::isfinite(step.dv) && std::isfinite(step.da)) {
        steps.push_back(step);
      }
    }
    before = d;
  }
  return steps;
}

}  // namespace tarvek
