// Radii of curvature of the contour that a flat-faced follower meets: RG + s + a.
#pragma once

#include "cam/lift_law.hpp"

namespace tarvek {

struct CurvatureRadii {
  double middle = 0;  // at the middle of the 1st main division, where its sine peaks
  double top = 0;     // at the top of the cam
};

// From the parameters and the coefficients, not from tabulated rows.
CurvatureRadii curvature_radii(const CamParameters& p, const LiftCoefficients& c);

}  // namespace tarvek
