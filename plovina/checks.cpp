#include "plovina/checks.hpp"

#include <cmath>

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
  // Degenerate spans first: not finite, too short or too long for any row of the division.
  if (!(p.PHI3 >= 1 && p.PHI3 < 2147483648.0)) return 0;  // also NaN; beyond: no rows
  return p.PHI3 - std::trunc(p.PHI3);  // exact: both lie within one binade of PHI3
}

}  // namespace tarvek::plovina
