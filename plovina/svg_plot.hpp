// What plovina's plots over the cam angle share (lift.svg, dynamics.svg) and what cam.svg uses of
// it: round axes, their ticks and labels, the mapping onto the page, the page itself with its
// panels, and a polyline reduced to what a picture can show.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "io/output_stream.hpp"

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

// The points of a polyline or polygon, "x,y " each.
void write_points(OutputStream& out, const std::vector<PagePoint>& line);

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

// Every page of plots over the cam angle, in SVG user units: its width, the margin on the left
// for the value labels, on the right, and below the last panel for the angle labels and the
// axis title.
inline constexpr double kPageWidth = 960, kPlotLeft = 110, kPlotRight = 30, kPageBottom = 60;
inline constexpr double kPlotWidth = kPageWidth - kPlotLeft - kPlotRight;

// The panels of one such page, one below the other, all as wide as the plot.
struct PlotPage {
  int panels = 1;
  double top = 0;         // of the first panel
  double panel = 0;       // the height of each panel
  double gap = 0;         // between two panels
  double title_rise = 0;  // a panel's title stands this far above it
  const char* grid = "";  // colour of the value grid lines

  double panel_top(int i) const { return top + i * (panel + gap); }
  double plot_bottom() const { return top + panels * panel + (panels - 1) * gap; }
  double height() const { return plot_bottom() + kPageBottom; }
};

// Maps a value of the angle axis onto the plot's width.
inline double plot_x(double value, const Axis& x) {
  return scale(value, x, kPlotLeft, kPlotLeft + kPlotWidth);
}

// The page, sized for its panels, and its title.
void begin_plot_page(OutputStream& out, const PlotPage& page, const char* title);

// The frame of a panel whose top is at `top`: opens the panel's group ("</g>\n" closes it), draws
// the border, the title above it and the grid line and label of every tick of `y`.
void write_frame(OutputStream& out, const PlotPage& page, double top, const Axis& y,
                 const char* title);

// The line at value zero across a panel from `top` to `bottom` on the page.
void write_zero_line(OutputStream& out, const Axis& y, double top, double bottom,
                     const char* colour);

// Dashed grid lines at the ticks of `ticks` that lie on the angle axis `x`, from `top` to
// `bottom` on the page, each labelled below `bottom`.
void write_angle_ticks(OutputStream& out, const Axis& x, const Axis& ticks, double top,
                       double bottom);

// The title of the angle axis, centred under the plot with its baseline at `baseline`, and the
// end of the page.
void end_plot_page(OutputStream& out, double baseline, const char* title);

}  // namespace tarvek::plovina
