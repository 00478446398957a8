#include "plovina/pictures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/format.hpp"
#include "numbers/number_format.hpp"
#include "plovina/texts.hpp"

namespace tarvek::plovina {
namespace {

// Page geometry of lift.svg, in SVG user units.
constexpr double kWidth = 960, kLeft = 110, kRight = 30, kTop = 80, kPanel = 170, kGap = 42;
constexpr double kBottom = 60;
constexpr double kPlotWidth = kWidth - kLeft - kRight;

const char* const kDivisionFill[4] = {"#f3f0e6", "#e6eef7", "#eaf4e6", "#f6e8ec"};
const char* const kCurveColour[4] = {"#1f4e9c", "#b3261e", "#2e7d32", "#6a1b9a"};

}  // namespace

// A tick label: as many decimals as the step needs, and no "-0".
std::string tick_label(double value, double step) {
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
  if (std::fabs(value) < step * 1e-6) value = 0;
  char buffer[kMaxNumberChars + 16];
  const NumberFormat format{'f', 0, decimals, false, false};
  return std::string(buffer, format_fixed(buffer, value, format));
}

// Maps a value of an axis onto [from, to] of the page.
void begin_svg(OutputStream& out, double width, double height) {
  print(out,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
        width, height, width, height);
}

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

namespace {

void write_points(OutputStream& out, const std::vector<PagePoint>& line) {
  const CompiledFormat<double, double> point("%.2f,%.2f ");
  for (const PagePoint& p : line) point.print(out, p.x, p.y);
}

void write_panel(OutputStream& out, const std::vector<MotionRow>& rows, const LiftEvent& event,
                 LiftCurve curve, const Axis& x, double top, const char* title,
                 const char* colour) {
  // First pass: the range of the values, base circle included.
  double low = 0, high = 0;
  visit_curve(rows, event, curve, [&](double, double value, bool) {
    low = std::min(low, value);
    high = std::max(high, value);
  });
  const Axis y = nice_axis(low, high, 5);
  const double bottom = top + kPanel;
  print(out,
        "<g class=\"panel\">\n<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
        "fill=\"none\" stroke=\"#444\"/>\n",
        kLeft, top, kPlotWidth, kPanel);
  print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" font-weight=\"bold\">%s</text>\n", kLeft,
        top - 6, title);
  for (const double tick : ticks_of(y)) {
    const double ty = scale(tick, y, bottom, top);
    print(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#ccc\"/>\n", kLeft,
          ty, kLeft + kPlotWidth, ty);
    print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"end\">%s</text>\n",
          kLeft - 6, ty + 4, tick_label(tick, y.step).c_str());
  }
  if (y.lo < 0 && y.hi > 0) {
    const double zero = scale(0, y, bottom, top);
    print(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#888\"/>\n", kLeft,
          zero, kLeft + kPlotWidth, zero);
  }
  // Second pass: the curve on the page, reduced to what the picture can show.
  ColumnReducer rise, fall;
  visit_curve(rows, event, curve, [&](double phi, double value, bool on_fall) {
    (on_fall ? fall : rise)
        .add({scale(phi, x, kLeft, kLeft + kPlotWidth), scale(value, y, bottom, top)});
  });
  print(out, "<polyline class=\"rise\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\" points=\"",
        colour);
  write_points(out, rise.finish());
  print(out, "\"/>\n");
  const std::vector<PagePoint> fall_line = fall.finish();
  if (!fall_line.empty()) {
    print(out,
          "<polyline class=\"fall\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\" "
          "stroke-dasharray=\"6,4\" points=\"",
          colour);
    write_points(out, fall_line);
    print(out, "\"/>\n");
  }
  print(out, "</g>\n");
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

void ColumnReducer::add(PagePoint point) {
  const double column = std::floor(point.x);
  if (count_ > 0 && !(column == column_)) close_column();
  const Kept kept{index_++, point};
  if (count_ == 0) {
    column_ = column;
    first_ = lowest_ = highest_ = kept;
  }
  if (point.y < lowest_.point.y) lowest_ = kept;
  if (point.y > highest_.point.y) highest_ = kept;
  last_ = kept;
  ++count_;
}

void ColumnReducer::close_column() {
  if (count_ == 0) return;
  Kept kept[4] = {first_, lowest_, highest_, last_};
  std::sort(std::begin(kept), std::end(kept),
            [](const Kept& a, const Kept& b) { return a.index < b.index; });
  for (std::size_t i = 0; i < 4; ++i) {
    if (i == 0 || kept[i].index != kept[i - 1].index) line_.push_back(kept[i].point);
  }
  count_ = 0;
}

std::vector<PagePoint> ColumnReducer::finish() {
  close_column();
  index_ = 0;
  std::vector<PagePoint> line;
  line.swap(line_);
  return line;
}

LiftEvent lift_event(const std::vector<MotionRow>& rows) {
  LiftEvent event;
  if (rows.empty()) return event;
  event.top = rows.back().phi;
  const double top = static_cast<double>(event.top);
  // A tenth of the rise's length of base circle on either side, at least one degree.
  const double margin = std::max(1.0, std::ceil(top / 10));
  event.mirrored = event.top <= kMaxRise && rows.front().phi >= 0;
  event.from = -margin;
  event.to = event.mirrored ? 2 * top + margin : std::max(top, 0.0);
  return event;
}

void visit_curve(const std::vector<MotionRow>& rows, const LiftEvent& event, LiftCurve curve,
                 const std::function<void(double, double, bool)>& visit) {
  // The base circle up to phi = 0, where the first division's law begins.
  visit(event.from, 0, false);
  visit(0, 0, false);
  if (rows.empty()) return;
  const double top2 = 2 * static_cast<double>(event.top);
  const auto value_of = [curve](const MotionRow& row) {
    return curve == LiftCurve::Lift ? row.s : curve == LiftCurve::Velocity ? row.v : row.a;
  };
  // The mirror image reverses what is an odd function about the top: velocity and jerk.
  const double fall_sign = curve == LiftCurve::Velocity || curve == LiftCurve::Jerk ? -1 : 1;

  if (curve != LiftCurve::Jerk) {
    for (const MotionRow& row : rows) visit(static_cast<double>(row.phi), value_of(row), false);
    if (!event.mirrored) return;
    visit(static_cast<double>(rows.back().phi), value_of(rows.back()), true);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      visit(top2 - static_cast<double>(row->phi), fall_sign * value_of(*row), true);
    }
  } else {
    // da/dphi between neighbouring rows, at their middle angle.
    JerkPoint point, last;
    bool any = false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      if (!jerk_between(rows[i - 1], rows[i], point)) continue;
      visit(point.phi, point.jerk, false);
      last = point;
      any = true;
    }
    if (!event.mirrored) return;
    if (any) visit(last.phi, last.jerk, true);
    for (std::size_t i = rows.size() - 1; i >= 1; --i) {
      if (jerk_between(rows[i - 1], rows[i], point))
        visit(top2 - point.phi, fall_sign * point.jerk, true);
    }
  }
  // The base circle after the fall: it ends where the rise began, at 2 * top.
  visit(top2, 0, true);
  visit(event.to, 0, true);
}

void write_lift_svg(OutputStream& out, const std::vector<MotionRow>& rows,
                    const std::array<DivisionRows, 4>& divisions, Language language) {
  const LiftEvent event = lift_event(rows);
  const Axis x_ticks = nice_axis(event.from, event.to, 10);
  const Axis x{event.from, event.to > event.from ? event.to : event.from + 1, x_ticks.step};
  const double height = kTop + 4 * kPanel + 3 * kGap + kBottom;
  const double plot_bottom = kTop + 4 * kPanel + 3 * kGap;
  const auto page_x = [&x](double phi) { return scale(phi, x, kLeft, kLeft + kPlotWidth); };

  begin_svg(out, kWidth, height);
  print(out, "<text x=\"%.2f\" y=\"24\" font-size=\"16\" font-weight=\"bold\">%s</text>\n", kLeft,
        text::kLiftTitle.in(language));

  // The divisions: shaded bands through all panels, named above the first.
  const auto band = [&](double left, double right, const char* fill, const char* name) {
    print(out, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"/>\n", left,
          kTop, std::max(right - left, 0.5), plot_bottom - kTop, fill);
    print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" text-anchor=\"middle\">%s</text>\n",
          (left + right) / 2, kTop - 26, name);
  };
  for (const DivisionRows& d : divisions) {
    if (d.count == 0) continue;
    const double from = double(rows[static_cast<std::size_t>(d.first_row)].phi);
    const double to = double(rows[static_cast<std::size_t>(d.first_row + d.count - 1)].phi);
    const int index = static_cast<int>(d.kind);
    band(page_x(d.kind == DivisionKind::PreCam ? from : from - 1), page_x(to), kDivisionFill[index],
         text::kDivisionName[index].in(language));
  }
  const double top = static_cast<double>(event.top);
  if (event.mirrored && event.top > 0) {
    band(page_x(top), page_x(2 * top), "#eeeeee", text::kMirroredFall.in(language));
  }
  print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">%s</text>\n", page_x(event.from),
        kTop - 40, text::kContourPart[0].in(language));

  const Text<>* titles[4] = {&text::kLiftPanel, &text::kVelocityPanel, &text::kAccelerationPanel,
                             &text::kJerkPanel};
  for (int i = 0; i < 4; ++i) {
    write_panel(out, rows, event, static_cast<LiftCurve>(i), x, kTop + i * (kPanel + kGap),
                titles[i]->in(language), kCurveColour[i]);
  }

  // The common angle axis under the last panel, with grid lines through all of them.
  for (const double tick : ticks_of(x_ticks)) {
    if (tick < x.lo - 1e-9 || tick > x.hi + 1e-9) continue;
    const double tx = page_x(tick);
    print(out,
          "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#999\" "
          "stroke-dasharray=\"2,4\"/>\n",
          tx, kTop, tx, plot_bottom);
    print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"middle\">%s</text>\n",
          tx, plot_bottom + 16, tick_label(tick, x_ticks.step).c_str());
  }
  // The top of the cam, where the fall's mirror image begins.
  print(out,
        "<line class=\"top\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#b3261e\"/>\n"
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" fill=\"#b3261e\" "
        "text-anchor=\"%s\">%s (phi=%d)</text>\n",
        page_x(top), kTop, page_x(top), plot_bottom, page_x(top), plot_bottom + 28,
        page_x(top) > kLeft + kPlotWidth - 60 ? "end" : "middle", text::kTop.in(language),
        event.top);
  print(out,
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" text-anchor=\"middle\">%s</text>\n"
        "</svg>\n",
        kLeft + kPlotWidth / 2, plot_bottom + 46, text::kAngleAxis.in(language));
}

double scale_bar_length(double largest) {
  if (!(largest > 0 && std::isfinite(largest))) return 0;
  const double third = largest / 3;
  const double magnitude = std::pow(10.0, std::floor(std::log10(third)));
  for (const double factor : {5.0, 2.0, 1.0}) {
    if (factor * magnitude <= third) return factor * magnitude;
  }
  return magnitude / 2;  // third lies just below a power of ten: rounding in log10
}

void write_cam_svg(OutputStream& out, const Contour& contour, double RG,
                   const std::vector<UndercutRange>& undercut, Language language) {
  constexpr double kSize = 800, kCentre = 420, kRadius = 340;
  double largest = std::fabs(RG);
  for (const ContourPoint& p : contour.points) largest = std::max(largest, std::hypot(p.x, p.y));
  const double unit = largest > 0 ? kRadius / largest : 1;  // page units per length unit
  const auto page = [&](const ContourPoint& p) {
    return PagePoint{kCentre + p.x * unit, kCentre - p.y * unit};
  };

  print(out,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
        "<text x=\"20\" y=\"30\" font-size=\"16\" font-weight=\"bold\">%s</text>\n",
        kSize, kSize + 40, kSize, kSize + 40, text::kCamTitle.in(language));
  // Axes through the centre of rotation.
  print(out,
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#bbb\"/>\n"
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#bbb\"/>\n",
        kCentre - kRadius - 30, kCentre, kCentre + kRadius + 30, kCentre, kCentre,
        kCentre - kRadius - 30, kCentre, kCentre + kRadius + 30);
  // The contour, filled, with the base circle dashed over it.
  print(out, "<polygon fill=\"#dfe7f2\" stroke=\"#1f4e9c\" stroke-width=\"1.5\" points=\"");
  const CompiledFormat<double, double> point("%.2f,%.2f ");
  for (const ContourPoint& p : contour.points) {
    const PagePoint at = page(p);
    point.print(out, at.x, at.y);
  }
  print(out,
        "\"/>\n<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"none\" stroke=\"#555\" "
        "stroke-dasharray=\"6,4\"/>\n",
        kCentre, kCentre, std::fabs(RG) * unit);
  print(out,
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" text-anchor=\"middle\">%s = %.3f</text>\n",
        kCentre, kCentre + std::fabs(RG) * unit * 0.5, text::kBaseCircle.in(language), RG);
  print(out, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"3\" fill=\"#333\"/>\n", kCentre, kCentre);

  // phi = 0: the follower's axis, along which the contour's point at phi = 0 lies.
  print(out,
        "<line class=\"phi0\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#333\" "
        "stroke-width=\"1.2\"/>\n"
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" text-anchor=\"end\">%s</text>\n",
        kCentre, kCentre, kCentre + kRadius + 30, kCentre, kCentre + kRadius + 30, kCentre - 6,
        text::kPhiZero.in(language));
  // The direction of rotation: the follower meets the contour at increasing phi when the cam
  // turns clockwise on the page (the contour's angle runs counter-clockwise).
  const double arc = 48;
  print(out,
        "<g class=\"rotation\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.5\">\n"
        "<path d=\"M %.2f %.2f A %.2f %.2f 0 0 1 %.2f %.2f\"/>\n"
        "<path d=\"M %.2f %.2f L %.2f %.2f L %.2f %.2f\"/>\n</g>\n"
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">%s</text>\n",
        kCentre - arc, kCentre, arc, arc, kCentre, kCentre - arc, kCentre - 7, kCentre - arc - 6,
        kCentre, kCentre - arc, kCentre - 7, kCentre - arc + 6, kCentre + 6, kCentre - arc - 4,
        text::kRotation.in(language));

  // Where the follower cannot touch the contour.
  for (const UndercutRange& range : undercut) {
    std::vector<PagePoint> line;
    for (const ContourPoint& p : contour.points) {
      if (p.phi >= range.from && p.phi <= range.to) line.push_back(page(p));
    }
    if (line.empty()) continue;
    print(out,
          "<polyline class=\"undercut\" fill=\"none\" stroke=\"#d00000\" stroke-width=\"4\" "
          "stroke-linecap=\"round\" points=\"");
    write_points(out, line);
    print(out, "\"/>\n");
  }
  if (!undercut.empty()) {
    print(out,
          "<line x1=\"20\" y1=\"%.2f\" x2=\"50\" y2=\"%.2f\" stroke=\"#d00000\" "
          "stroke-width=\"4\"/>\n<text x=\"58\" y=\"%.2f\" font-size=\"12\">%s</text>\n",
          kSize + 4, kSize + 4, kSize + 8, text::kUndercutLegend.in(language));
  }

  // The top, and the rise and the fall named at their middles.
  for (const ContourPoint& p : contour.points) {
    const PagePoint at = page(p);
    if (p.phi == contour.top_phi) {
      print(out,
            "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"5\" fill=\"#b3261e\"/>\n"
            "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" fill=\"#b3261e\">%s (phi=%d)</text>\n",
            at.x, at.y, at.x + 8, at.y - 8, text::kTop.in(language), p.phi);
    } else if (p.phi == contour.top_phi / 2 || p.phi == contour.top_phi + contour.top_phi / 2) {
      const char* name =
          p.phi < contour.top_phi ? text::kRise.in(language) : text::kFall.in(language);
      print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" fill=\"#1f4e9c\">%s</text>\n",
            at.x + (p.x >= 0 ? 8 : -48), at.y, name);
    }
  }

  // The scale bar: a round length in the unit of f0.txt, at the drawing's own scale.
  const double bar = scale_bar_length(largest);
  if (bar > 0) {
    const double left = kSize - 40 - bar * unit, y = kSize + 16;
    const std::string label = tick_label(bar, bar);
    print(out,
          "<g class=\"scale-bar\">\n<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"4\" "
          "fill=\"#333\"/>\n"
          "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" text-anchor=\"middle\">%s (%s)</text>\n"
          "</g>\n",
          left, y, bar * unit, left + bar * unit / 2, y - 6, label.c_str(),
          text::kLengthUnit.in(language));
  }
  print(out, "</svg>\n");
}

}  // namespace tarvek::plovina
