#include "plovina/pictures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/format.hpp"
#include "io/messages.hpp"
#include "io/number_format.hpp"

namespace tarvek::plovina {
namespace {

// Page geometry of lift.svg, in SVG user units.
constexpr double kWidth = 960, kLeft = 110, kRight = 30, kTop = 80, kPanel = 170, kGap = 42;
constexpr double kBottom = 60;
constexpr double kPlotWidth = kWidth - kLeft - kRight;

const char* const kDivisionFill[4] = {"#f3f0e6", "#e6eef7", "#eaf4e6", "#f6e8ec"};
const char* const kCurveColour[4] = {"#1f4e9c", "#b3261e", "#2e7d32", "#6a1b9a"};

// A tick label: as many decimals as the step needs, and no "-0".
std::string tick_label(double value, double step) {
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
  if (std::fabs(value) < step * 1e-6) value = 0;
  char buffer[kMaxNumberChars + 16];
  const NumberFormat format{'f', 0, decimals, false, false};
  return std::string(buffer, format_fixed(buffer, value, format));
}

// Maps a value of an axis onto [from, to] of the page.
double scale(double value, const Axis& axis, double from, double to) {
  return from + (value - axis.lo) / (axis.hi - axis.lo) * (to - from);
}

// The tick values of an axis, counted rather than summed: adding a step to a value far larger
// than it would never get anywhere. Values too large for any round step get no ticks.
std::vector<double> ticks_of(const Axis& axis) {
  std::vector<double> ticks;
  const double steps = (axis.hi - axis.lo) / axis.step;
  if (!(steps >= 0 && steps <= 1000)) return ticks;
  for (int i = 0; i <= static_cast<int>(steps + 0.5); ++i) ticks.push_back(axis.lo + i * axis.step);
  return ticks;
}

struct Series {
  std::vector<double> phi;
  std::vector<double> value;
};

void write_panel(OutputStream& out, const Series& series, const Axis& x, double top,
                 const char* title, const char* colour) {
  double low = series.value.empty() ? 0 : series.value.front(), high = low;
  for (double v : series.value) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  const Axis y = nice_axis(low, high, 5);
  const double bottom = top + kPanel;
  print(out,
        "<g class=\"panel\">\n<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
        "fill=\"none\" stroke=\"#444\"/>\n",
        {kLeft, top, kPlotWidth, kPanel});
  print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" font-weight=\"bold\">%s</text>\n",
        {kLeft, top - 6, title});
  for (const double tick : ticks_of(y)) {
    const double ty = scale(tick, y, bottom, top);
    print(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#ccc\"/>\n",
          {kLeft, ty, kLeft + kPlotWidth, ty});
    print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"end\">%s</text>\n",
          {kLeft - 6, ty + 4, tick_label(tick, y.step).c_str()});
  }
  if (y.lo < 0 && y.hi > 0) {
    const double zero = scale(0, y, bottom, top);
    print(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#888\"/>\n",
          {kLeft, zero, kLeft + kPlotWidth, zero});
  }
  print(out, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\" points=\"", {colour});
  const CompiledFormat point("%.2f,%.2f ");
  for (std::size_t i = 0; i < series.phi.size(); ++i) {
    point.print(out, {scale(series.phi[i], x, kLeft, kLeft + kPlotWidth),
                      scale(series.value[i], y, bottom, top)});
  }
  print(out, "\"/>\n</g>\n");
}

}  // namespace

Axis nice_axis(double min, double max, int ticks) {
  if (!(max > min)) {  // a flat curve still gets a readable band around it
    const double around = std::fabs(min) > 0 ? std::fabs(min) : 1;
    min -= around;
    max += around;
  }
  const double raw = (max - min) / ticks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double normalised = raw / magnitude;
  const double step = (normalised < 1.5 ? 1
                       : normalised < 3 ? 2
                       : normalised < 7 ? 5
                                        : 10) *
                      magnitude;
  return {std::floor(min / step) * step, std::ceil(max / step) * step, step};
}

void write_lift_svg(OutputStream& out, const std::vector<MotionRow>& rows,
                    const std::array<DivisionRows, 4>& divisions, Language language) {
  Series lift, velocity, acceleration, jerk;
  for (const MotionRow& row : rows) {
    for (Series* s : {&lift, &velocity, &acceleration}) s->phi.push_back(double(row.phi));
    lift.value.push_back(row.s);
    velocity.value.push_back(row.v);
    acceleration.value.push_back(row.a);
  }
  for (const JerkPoint& j : jerk_between_rows(rows)) {
    jerk.phi.push_back(j.phi);
    jerk.value.push_back(j.jerk);
  }
  const double first = rows.empty() ? 0 : double(rows.front().phi);
  const double last = rows.empty() ? 1 : double(rows.back().phi);
  const Axis x_ticks = nice_axis(first, last, 10);
  const Axis x{first, last > first ? last : first + 1, x_ticks.step};
  const double height = kTop + 4 * kPanel + 3 * kGap + kBottom;
  const double plot_bottom = kTop + 4 * kPanel + 3 * kGap;

  print(out,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
        {kWidth, height, kWidth, height});
  print(out, "<text x=\"%.2f\" y=\"24\" font-size=\"16\" font-weight=\"bold\">%s</text>\n",
        {kLeft, text::kLiftTitle.in(language)});

  // The divisions: shaded bands through all panels, named above the first.
  for (const DivisionRows& d : divisions) {
    if (d.count == 0) continue;
    const double from = double(rows[static_cast<std::size_t>(d.first_row)].phi);
    const double to = double(rows[static_cast<std::size_t>(d.first_row + d.count - 1)].phi);
    const double left =
        scale(d.kind == DivisionKind::PreCam ? from : from - 1, x, kLeft, kLeft + kPlotWidth);
    const double right = scale(to, x, kLeft, kLeft + kPlotWidth);
    const int index = static_cast<int>(d.kind);
    print(out, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"/>\n",
          {left, kTop, std::max(right - left, 0.5), plot_bottom - kTop, kDivisionFill[index]});
    print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" text-anchor=\"middle\">%s</text>\n",
          {(left + right) / 2, kTop - 26, text::kDivisionName[index].in(language)});
  }

  const Series* series[4] = {&lift, &velocity, &acceleration, &jerk};
  const Text* titles[4] = {&text::kLiftPanel, &text::kVelocityPanel, &text::kAccelerationPanel,
                           &text::kJerkPanel};
  for (int i = 0; i < 4; ++i) {
    write_panel(out, *series[i], x, kTop + i * (kPanel + kGap), titles[i]->in(language),
                kCurveColour[i]);
  }

  // The common angle axis under the last panel, with grid lines through all of them.
  for (const double tick : ticks_of(x_ticks)) {
    if (tick < x.lo - 1e-9 || tick > x.hi + 1e-9) continue;
    const double tx = scale(tick, x, kLeft, kLeft + kPlotWidth);
    print(out,
          "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#999\" "
          "stroke-dasharray=\"2,4\"/>\n",
          {tx, kTop, tx, plot_bottom});
    print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"middle\">%s</text>\n",
          {tx, plot_bottom + 16, tick_label(tick, x_ticks.step).c_str()});
  }
  print(out,
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" text-anchor=\"middle\">%s</text>\n"
        "</svg>\n",
        {kLeft + kPlotWidth / 2, plot_bottom + 40, text::kAngleAxis.in(language)});
}

void write_cam_svg(OutputStream& out, const Contour& contour, double RG, Language language) {
  constexpr double kSize = 800, kCentre = 420, kRadius = 340;
  double largest = std::fabs(RG);
  for (const ContourPoint& p : contour.points) largest = std::max(largest, std::hypot(p.x, p.y));
  const double unit = largest > 0 ? kRadius / largest : 1;  // page units per length unit

  print(out,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
        "<text x=\"20\" y=\"30\" font-size=\"16\" font-weight=\"bold\">%s</text>\n",
        {kSize, kSize + 40, kSize, kSize + 40, text::kCamTitle.in(language)});
  // Axes through the centre of rotation.
  print(out,
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#bbb\"/>\n"
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#bbb\"/>\n",
        {kCentre - kRadius - 30, kCentre, kCentre + kRadius + 30, kCentre, kCentre,
         kCentre - kRadius - 30, kCentre, kCentre + kRadius + 30});
  // The contour, filled, with the base circle dashed over it.
  print(out, "<polygon fill=\"#dfe7f2\" stroke=\"#1f4e9c\" stroke-width=\"1.5\" points=\"");
  const CompiledFormat point("%.2f,%.2f ");
  for (const ContourPoint& p : contour.points) {
    point.print(out, {kCentre + p.x * unit, kCentre - p.y * unit});
  }
  print(out,
        "\"/>\n<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"none\" stroke=\"#555\" "
        "stroke-dasharray=\"6,4\"/>\n",
        {kCentre, kCentre, std::fabs(RG) * unit});
  print(out,
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" text-anchor=\"middle\">%s = %.3f</text>\n",
        {kCentre, kCentre + std::fabs(RG) * unit * 0.5, text::kBaseCircle.in(language), RG});
  print(out, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"3\" fill=\"#333\"/>\n", {kCentre, kCentre});

  // The top, and the rise and the fall named at their middles.
  for (const ContourPoint& p : contour.points) {
    const double px = kCentre + p.x * unit, py = kCentre - p.y * unit;
    if (p.phi == contour.top_phi) {
      print(out,
            "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"5\" fill=\"#b3261e\"/>\n"
            "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" fill=\"#b3261e\">%s (phi=%d)</text>\n",
            {px, py, px + 8, py - 8, text::kTop.in(language), p.phi});
    } else if (p.phi == contour.top_phi / 2 || p.phi == contour.top_phi + contour.top_phi / 2) {
      const char* name =
          p.phi < contour.top_phi ? text::kRise.in(language) : text::kFall.in(language);
      print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" fill=\"#1f4e9c\">%s</text>\n",
            {px + (p.x >= 0 ? 8 : -48), py, name});
    }
  }
  print(out, "</svg>\n");
}

}  // namespace tarvek::plovina
