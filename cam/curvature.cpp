#include "cam/curvature.hpp"

namespace tarvek {

CurvatureRadii curvature_radii(const CamParameters& p, const LiftCoefficients& c) {
  CurvatureRadii r;
  // At x = b1/2: lift H0 + c1 b1/2 - d1, acceleration d1 (PI/b1)^2. The square is the rounded
  // product of the rounded quotient with itself, written out so that no flag turns it into pow.
  const double w = PI / c.b1;
  r.middle = (((p.RG + p.H0) + ((c.c1 * c.b1) / 2)) - c.d1) + (c.d1 * (w * w));
  // At the top: lift H0 + H, acceleration -2 p3.
  r.top = ((p.RG + p.H0) + p.H) - (2 * c.p3);
  return r;
}

}  // namespace tarvek
