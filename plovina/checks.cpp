#include "plovina/checks.hpp"

#include <cmath>

#include "cam/tabulation.hpp"

namespace tarvek::plovina {

std::optional<ParameterProblem> first_non_finite(const CamParameters& p) {
  const ParameterProblem used[] = {
      {"PHI0", p.PHI0}, {"PHI1", p.PHI1}, {"PHI2", p.PHI2}, {"PHI3", p.PHI3}, {"RG", p.RG}};
  for (const ParameterProblem& value : used) {
    if (!std::isfinite(value.value)) return value;
  }
  return std::nullopt;
}

double top_shortfall(const CamParameters& p) {
  // A 3rd division without rows (a span not finite, below one degree or beyond 32 bits) has no
  // last row to fall short of the top.
  if (division_steps(DivisionKind::Main3, p.PHI3).rows() == 0) return 0;
  return p.PHI3 - std::trunc(p.PHI3);  // exact: both lie within one binade of PHI3
}

}  // namespace tarvek::plovina
