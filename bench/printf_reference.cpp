// The straightforward way to print tarvek's tables: the same lift law, plain printf and fprintf.
// It rounds ties to even and does not count for exactness; it shows what the C library costs.
#include <cstdio>
#include <cstring>

#include "cam/curvature.hpp"
#include "cam/lift_law.hpp"
#include "cam/tabulation.hpp"

using namespace tarvek;

int main() {
  std::FILE* f0 = std::fopen("f0.txt", "r");
  if (f0 == nullptr) return 2;
  char line[256] = {};
  std::fgets(line, sizeof line, f0);
  std::fgets(line, sizeof line, f0);
  CamParameters p;
  std::sscanf(line, "%lf %lf %lf %lf %lf %lf %lf %lf", &p.PHI0, &p.PHI1, &p.PHI2, &p.PHI3, &p.H0,
              &p.H, &p.v0E, &p.RG);
  std::FILE* f1 = std::fopen("f1.txt", "w");
  std::FILE* f2 = std::fopen("f2.txt", "w");
  if (f1 == nullptr || f2 == nullptr) return 2;
  std::printf("\npre-cam range PHI0=%lf\n", p.PHI0);
  std::fprintf(f1, "phi  displacement    velocity/omega  acc./omega**2\n");
  std::fprintf(f2, "270+phi  90-phi  milling depth\n");
  const LiftCoefficients c = solve_lift_coefficients(p);
  const char* names[4] = {"Pre-cam: phi=%3d Phi=%2d: s0=%lf: v0=%lf: a0=%lf\n",
                          "1st cam division: phi=%3d Phi=%2d: s1=%lf: v1=%lf: a1=%lf\n",
                          "2nd cam division: phi=%3d,Phi=%2d: s2=%lf: v2=%lf: a2=%lf\n",
                          "3rd cam division: phi=%3d,Phi=%2d: s3=%lf: v3=%lf: a3=%lf\n"};
  int offset = 0;
  double base = p.H0;
  for (int d = 0; d < 4; ++d) {
    if (d > 0) std::printf("\n");
    const auto kind = static_cast<DivisionKind>(d);
    const DivisionSteps steps = division_steps(kind, span_of(p, kind));
    for (int i = steps.first; i <= steps.last; ++i) {
      const Motion m = lift_at(static_cast<DivisionKind>(d), (i * PI) / 180, c, p, base);
      const int phi = i + offset;
      std::printf(names[d], phi, i, m.s, m.v, m.a);
      std::fprintf(f1, "%3d %+#15.7lE %+#15.7lE %+#15.7lE\n", phi, m.s, m.v, m.a);
      if (i % 2 == 0) std::fprintf(f2, "%3d     %3d      %lf\n", phi + 270, 90 - phi, m.s);
      if (d > 0) base = m.s;
    }
    if (steps.rows() > 0) offset += steps.last;
  }
  const CurvatureRadii r = curvature_radii(p, c);
  std::printf("\nsmallest curvature for flat-faced followers: rho=%lf\n", r.middle);
  std::printf("curvature radius of top of cam for flat-faced followers: rho=%lf\n", r.top);
  std::printf("\nTARVEK successfully run..\nYou may now run the plot program PLOVINA.\n");
  return 0;
}
