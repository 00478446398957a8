#include "cam/lift_law.hpp"

#include <cmath>

namespace tarvek {

LiftCoefficients solve_lift_coefficients(const CamParameters& p) {
  LiftCoefficients c;
  // Spans and wave factors.
  c.b0 = to_radians(p.PHI0);
  c.b1 = to_radians(p.PHI1);
  c.b2 = to_radians(p.PHI2);
  c.b3 = to_radians(p.PHI3);
  c.w0 = PI / (2 * c.b0);
  c.w1 = PI / c.b1;
  c.w2 = PI / (2 * c.b2);

  // Lift added by the 2nd division per unit p3 (L2 = 5 (b2/PI)^2) and by the 3rd (M3, N3).
  c.L2 = ((8 * K) * (c.b2 / PI)) * (c.b2 / PI);
  c.M3 = (((5 + K) / 6) * c.b3) * c.b3;
  c.N3 = ((4 + 2 * K) / 3) * c.b3;
  c.T = (c.L2 + c.M3) + (c.N3 * c.b2);
  c.G = c.N3 + (((4 * K) * c.b2) / PI);

  // Slope of the 1st division from the top condition with the velocity junctions.
  c.c1 = ((c.T * p.v0E) + (c.G * p.H)) / ((2 * c.T) + (c.G * c.b1));
  c.d1 = ((c.c1 - p.v0E) * c.b1) / PI;

  // The 2nd and 3rd divisions scale with p3.
  c.p3 = ((2 * c.c1) - p.v0E) / c.G;
  c.e2 = c.p3 * c.N3;
  c.g2 = c.p3 * c.L2;
  c.q3 = (c.p3 * (1 - K)) / ((6 * c.b3) * c.b3);
  c.r3 = c.p3 * c.M3;
  return c;
}

}  // namespace tarvek
