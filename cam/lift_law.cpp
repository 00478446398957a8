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

Motion lift_at(DivisionKind kind, double x, const LiftCoefficients& c, const CamParameters& p,
               double base) {
  switch (kind) {
    case DivisionKind::PreCam: {
      // Quarter cosine ramp from 0 to H0.
      const double phase = c.w0 * x;
      return {p.H0 * (1 - std::cos(phase)), (p.H0 * c.w0) * std::sin(phase),
              ((p.H0 * c.w0) * c.w0) * std::cos(phase)};
    }
    case DivisionKind::Main1: {
      // Line plus half sine, from H0.
      const double phase = c.w1 * x;
      return {(p.H0 + (c.c1 * x)) - (c.d1 * std::sin(phase)),
              c.c1 - ((c.d1 * c.w1) * std::cos(phase)), ((c.d1 * c.w1) * c.w1) * std::sin(phase)};
    }
    case DivisionKind::Main2: {
      // Line plus quarter sine, from the lift the 1st division reached.
      const double phase = c.w2 * x;
      return {(base + (c.e2 * x)) + (c.g2 * std::sin(phase)),
              c.e2 + ((c.g2 * c.w2) * std::cos(phase)),
              (((-c.g2) * c.w2) * c.w2) * std::sin(phase)};
    }
    case DivisionKind::Main3: {
      // Quartic to the top, in the distance u to the top of the cam. The square is the one
      // rounded product u * u, written out: pow(u, 2) may or may not be folded into it depending
      // on compiler flags, and the library's pow differs from it in the last bit for some u.
      const double u = c.b3 - x;
      const double u2 = u * u;
      return {((base + (c.q3 * std::pow(u, 4))) - (c.p3 * u2)) + c.r3,
              ((-4 * c.q3) * std::pow(u, 3)) + ((2 * c.p3) * u), ((12 * c.q3) * u2) - (2 * c.p3)};
    }
  }
  return {};
}

}  // namespace tarvek
