// The cam behind the motion table: its divisions, its contour for a flat-faced follower, the
// radius of curvature along it, and the jerk between the tabulated rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cam/cam_types.hpp"
#include "plovina/motion_table.hpp"

namespace tarvek::plovina {

// Which rows of the table belong to one division.
struct DivisionRows {
  DivisionKind kind = DivisionKind::PreCam;
  std::int64_t first_row = 0;
  std::int64_t count = 0;
};

// The rows each division tabulates for these spans, in table order.
std::array<DivisionRows, 4> division_rows_of(const CamParameters& p);

// One point of the contour at the whole cam angle `phi` (degrees, 0 to 359).
struct ContourPoint {
  std::int64_t phi = 0;
  double x = 0;  // contact point of the flat follower
  double y = 0;
  double s = 0;    // lift there
  double v = 0;    // velocity there, lift per radian (negative on the fall)
  double rho = 0;  // radius of curvature RG + s + a
};

// The whole contour: the rise as tabulated, the fall as its mirror image, the base circle
// between them, at every whole degree once around. Empty when the rise ends past 180 degrees.
struct Contour {
  std::vector<ContourPoint> points;
  std::int64_t top_phi = 0;  // the last tabulated angle: the top of the cam
};

// The largest angle a rise may reach and still leave room for its mirrored fall.
inline constexpr std::int64_t kMaxRise = 180;

Contour build_contour(const std::vector<MotionRow>& rows, double RG);

struct CurvatureSummary {
  double smallest_rho = 0;       // over the tabulated rise
  std::int64_t smallest_at = 0;  // its angle
  double face_width = 0;         // largest minus smallest velocity, rise and fall together
};

CurvatureSummary summarise_curvature(const std::vector<MotionRow>& rows, double RG);

// da/dphi between neighbouring rows (per radian of the law's angle), at their middle angle.
struct JerkPoint {
  double phi = 0;
  double jerk = 0;
};

std::vector<JerkPoint> jerk_between_rows(const std::vector<MotionRow>& rows);

}  // namespace tarvek::plovina
