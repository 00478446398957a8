#include "cam/junctions.hpp"

#include <cmath>

#include "cam/lift_law.hpp"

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

}  // namespace tarvek
