// What plovina requires of the parameters from f0.txt before it draws anything.
#pragma once

#include <optional>

#include "cam/cam_types.hpp"

namespace tarvek::plovina {

struct ParameterProblem {
  const char* name = "";  // as f0.txt's echo names it: PHI0 ... PHI3, RG
  double value = 0;
};

// The first value the drawings use that is not a finite number: the four spans, which decide
// the rows of each division, and RG, which places every point of the contour. H0, H and v0E
// reach the drawings only through the table, whose values are checked as it is read.
std::optional<ParameterProblem> first_non_finite(const CamParameters& p);

// How far the table stops short of the top of the cam, in degrees: the 3rd division is
// tabulated at whole degrees of its span, so a PHI3 with a fraction leaves that fraction of it
// untabulated. Zero for a whole PHI3, and for a span that gives the 3rd division no rows.
double top_shortfall(const CamParameters& p);

}  // namespace tarvek::plovina
