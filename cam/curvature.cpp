#include "cam/curvature.hpp"

#include "io/format.hpp"
#include "io/messages.hpp"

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

void report_curvature(OutputStream& console, const CamParameters& p, const LiftCoefficients& c,
                      Language language) {
  const CurvatureRadii r = curvature_radii(p, c);
  print(console, text::kRadiusMiddle.in(language), {r.middle});
  print(console, text::kRadiusTop.in(language), {r.top});
}

}  // namespace tarvek
