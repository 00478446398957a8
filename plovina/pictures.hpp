// The two pictures: lift.svg (lift, velocity, acceleration and jerk over the cam angle) and
// cam.svg (the cam to scale).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "io/language.hpp"
#include "io/output_stream.hpp"
#include "plovina/cam_profile.hpp"

namespace tarvek::plovina {

// A plot axis with round tick marks: from lo to hi in steps of step.
struct Axis {
  double lo = 0;
  double hi = 1;
  double step = 1;
};

// About `ticks` round steps (1, 2 or 5 times a power of ten) that cover [min, max].
Axis nice_axis(double min, double max, int ticks);

// The tick values of an axis, counted rather than summed: adding a step to a value far larger
// than it would never get anywhere. Values too large for any round step get no ticks.
std::vector<double> ticks_of(const Axis& axis);

// A tick label: as many decimals as the step needs (at most six), and no "-0".
std::string tick_label(double value, double step);

// The start of an SVG page of this size (user units) on a white ground; the page ends with
// "</svg>\n".
void begin_svg(OutputStream& out, double width, double height);

// Maps a value of an axis onto [from, to] of the page.
double scale(double value, const Axis& axis, double from, double to);

// A point on the page, in SVG user units (one unit is one pixel at the picture's own size).
struct PagePoint {
  double x = 0;
  double y = 0;
};

// Reduces a polyline, given point by point with x never decreasing, to what a picture can show:
// of the points in each pixel column [n, n + 1) it keeps the first, the lowest, the highest and
// the last, in their order. Drawn, the reduced line covers in every column the same span and
// enters and leaves it at the same points as the whole line, so it looks the same, and it has at
// most four points per column however many rows the table has.
class ColumnReducer {
 public:
  void add(PagePoint point);
  // The reduced line; the reducer is empty afterwards.
  std::vector<PagePoint> finish();

 private:
  struct Kept {
    std::size_t index;
    PagePoint point;
  };
  void close_column();

  std::vector<PagePoint> line_;
  std::size_t count_ = 0;  // points added to the current column
  std::size_t index_ = 0;  // points added in all
  double column_ = 0;
  Kept first_{}, lowest_{}, highest_{}, last_{};
};

// The four curves of lift.svg.
enum class LiftCurve { Lift, Velocity, Acceleration, Jerk };

// What lift.svg shows of the whole event: a stretch of base circle before phi = 0 (where the
// base circle ends and the first division begins), the rise as tabulated, and, when it fits in
// the turn, the fall as the rise's mirror image at the top with base circle after it.
struct LiftEvent {
  double from = -1;       // first angle shown, degrees
  double to = 0;          // last angle shown
  std::int64_t top = 0;   // the last tabulated angle
  bool mirrored = false;  // the fall is shown
};

LiftEvent lift_event(const std::vector<MotionRow>& rows);

// Hands one curve's points, in increasing angle, to visit(phi, value, on_fall): value zero on
// the base circle, the rows (or, for the jerk, da/dphi between neighbouring rows at their middle
// angle), then, with on_fall set, the mirror image (the same lift and acceleration, velocity and
// jerk reversed), starting from the rise's last point so that the two lines meet.
void visit_curve(const std::vector<MotionRow>& rows, const LiftEvent& event, LiftCurve curve,
                 const std::function<void(double phi, double value, bool on_fall)>& visit);

void write_lift_svg(OutputStream& out, const std::vector<MotionRow>& rows,
                    const std::array<DivisionRows, 4>& divisions, Language language);

// A round length for the scale bar of a drawing whose largest radius is `largest`: 1, 2 or 5
// times a power of ten, at most a third of it. Zero when there is none (not a positive finite
// radius).
double scale_bar_length(double largest);

void write_cam_svg(OutputStream& out, const Contour& contour, double RG,
                   const std::vector<UndercutRange>& undercut, Language language);

}  // namespace tarvek::plovina
