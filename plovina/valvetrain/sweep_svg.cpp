/*
 * Draws the elastic sweep as one SVG page of three stacked panels over engine speed: peak and
 * least contact force, seating velocity, and bounce against its limit. write_sweep_svg turns each
 * speed's response into one Series per quantity, then for every panel derives a value axis, writes
 * the frame, shades the speeds whose motion does not repeat, draws ticks, curves and legend, and
 * finally the rigid, float and jump marks. The helpers share the kPage geometry and the Panel
 * struct, and each panel ends with a closing group tag written after its marks.
 */
#include "plovina/valvetrain/sweep_svg.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "io/format.hpp"
#include "plovina/svg_plot.hpp"
#include "plovina/texts.hpp"

namespace tarvek::plovina {
namespace {

// Three panels one below the other.
constexpr PlotPage kPage = {3, 70, 200, 64, 8, "#ddd"};
// Mark colours; the float colour also draws the dashed bounce limit.
const char* const kRigidColour = "#555";
const char* const kFloatColour = "#b3261e";
const char* const kJumpColour = "#e65100";

// A text with its conversions filled in.
std::string filled(const char* format, std::initializer_list<FormatArg> args) {
  std::string text;
  OutputStream out;
  out.attach_memory(&text);
  print(out, format, args);
  // The flush moves whatever the stream still holds into text before it is returned.
  out.flush();
  return text;
}

// One quantity over the speeds.
struct Series {
  // Indexed like sweep.speeds: value_axis and write_series read sweep.speeds[i] for value[i], so a
  // series may not be longer than the speeds.
  std::vector<double> value;  // one per speed
  const char* colour;
  std::string legend;
  bool dashed = false;
};

// The value axis: zero and every value of the speeds that repeat (the others, the valve
// floating chaotically, may lie far above and are cut at the frame), or of all speeds when
// none repeats.
Axis value_axis(const ElasticSweep& sweep, const std::vector<Series>& series) {
  bool any_repeats = false;
  for (const ElasticResponse& r : sweep.speeds) any_repeats = any_repeats || r.repeats;
  double high = 0;
  for (const Series& s : series) {
    for (std::size_t i = 0; i < s.value.size(); ++i) {
      // A value counts only if its speed repeats, or if no speed repeats at all. E.g. bounce 0.1
      // and 0.2 at repeating 3000 and 4000 rpm and 3.0 at chaotic 5000 rpm gives high = 0.2, and
      // the 3.0 is cut by the clip path in write_series.
      if (std::isfinite(s.value[i]) && (sweep.speeds[i].repeats || !any_repeats)) {
        high = std::max(high, s.value[i]);
      }
    }
  }
  // All-zero, negative or all-NaN values leave high at 0; a top of 1 keeps the axis from having no
  // span.
  return nice_axis(0, high > 0 ? high : 1, 5);
}

struct Panel {
  int index = 0;
  double top = 0;
  Axis x, y;
  double bottom() const { return top + kPage.panel; }
};

// Shading behind the speeds whose motion does not repeat: each reaches half a step either side.
void write_not_repeating(OutputStream& out, const Panel& panel, const ElasticSweep& sweep) {
  const std::vector<ElasticResponse>& speeds = sweep.speeds;
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    if (speeds[i].repeats) continue;
    // E.g. speeds 1000, 1500 and 2000 with 1500 not repeating shade 1250 to 1750; at either end of
    // the sweep the band stops at the speed itself.
    const double before = i > 0 ? (speeds[i - 1].rpm + speeds[i].rpm) / 2 : speeds[i].rpm;
    const double after =
        i + 1 < speeds.size() ? (speeds[i].rpm + speeds[i + 1].rpm) / 2 : speeds[i].rpm;
    const double x0 = plot_x(before, panel.x), x1 = plot_x(after, panel.x);
    print(out, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"#eee\"/>\n",
          {x0, panel.top, std::max(x1 - x0, 1.0), kPage.panel});
  }
}

// The shading's legend below the curves' legend, when any speed is shaded.
void write_not_repeating_legend(OutputStream& out, const Panel& panel, const ElasticSweep& sweep,
                                std::size_t row, Language language) {
  const bool any = std::any_of(sweep.speeds.begin(), sweep.speeds.end(),
                               [](const ElasticResponse& r) { return !r.repeats; });
  if (!any) return;
  // The row passed in is the number of curves, so this line sits just below the curve legend.
  const double ly = panel.top + 18 + 16 * static_cast<double>(row), lx = kPlotLeft + 12;
  print(out,
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"24\" height=\"10\" fill=\"#eee\" "
        "stroke=\"#ccc\"/>\n<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">%s</text>\n",
        {lx, ly - 9, lx + 30, ly, text::kNotRepeatingLegend.in(language)});
}

// A vertical mark across the panel at a speed, labelled in the first panel.
void write_mark(OutputStream& out, const Panel& panel, double rpm, const char* colour,
                const std::string& label, double label_row) {
  // Speeds outside the sweep's range are skipped rather than drawn outside the frame.
  if (rpm < panel.x.lo || rpm > panel.x.hi) return;
  const double px = plot_x(rpm, panel.x);
  print(out,
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"1.5\" "
        "stroke-dasharray=\"5,3\"/>\n",
        {px, panel.top, px, panel.bottom(), colour});
  // Only the first panel carries text; label_row 0, 1 and 2 stack the rigid, float and jump labels
  // so they do not overlap.
  if (panel.index != 0) return;
  print(out,
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" fill=\"%s\" text-anchor=\"end\" "
        "stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\">%s</text>\n",
        {px - 4, panel.top + 16 + 16 * label_row, colour, label.c_str()});
}

void write_series(OutputStream& out, const Panel& panel, const ElasticSweep& sweep,
                  const std::vector<Series>& series) {
  // The curves, cut at the frame.
  print(out,
        "<clipPath id=\"sweep-panel-%d\"><rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" "
        "height=\"%.2f\"/></clipPath>\n<g clip-path=\"url(#sweep-panel-%d)\">\n",
        {panel.index, kPlotLeft, panel.top, kPlotWidth, kPage.panel, panel.index});
  // Above 60 speeds the dots would crowd together, so only lines are drawn.
  const bool dots = sweep.speeds.size() <= 60;
  for (const Series& s : series) {
    const char* dash = s.dashed ? " stroke-dasharray=\"6,4\"" : "";
    // One polyline per run of speeds with a value, a dot at each speed.
    std::vector<PagePoint> line;
    // Running one past the end makes the last run close the same way a NaN gap does.
    for (std::size_t i = 0; i <= s.value.size(); ++i) {
      if (i < s.value.size() && std::isfinite(s.value[i])) {
        line.push_back({plot_x(sweep.speeds[i].rpm, panel.x),
                        scale(s.value[i], panel.y, panel.bottom(), panel.top)});
        continue;
      }
      // Consecutive gaps, or a gap at the start, produce no empty polyline.
      if (line.empty()) continue;
      print(out, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\"%s points=\"",
            {s.colour, dash});
      write_points(out, line);
      print(out, "\"/>\n");
      for (const PagePoint& p : line) {
        // Dashed series, such as the bounce limit, never get dots.
        if (!dots || s.dashed) break;
        print(out, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"2.2\" fill=\"%s\"/>\n",
              {p.x, p.y, s.colour});
      }
      line.clear();
    }
  }
  print(out, "</g>\n");
  // The legend, top left, one line per curve; a lone curve is named by the panel's title.
  for (std::size_t k = 0; k < series.size() && series.size() > 1; ++k) {
    const Series& s = series[k];
    const double ly = panel.top + 18 + 16 * static_cast<double>(k), lx = kPlotLeft + 12;
    print(out,
          "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
          "stroke-width=\"2\"%s/>\n"
          "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">%s</text>\n",
          {lx, ly - 4, lx + 24, ly - 4, s.colour, s.dashed ? " stroke-dasharray=\"6,4\"" : "",
           lx + 30, ly, s.legend.c_str()});
  }
}

}  // namespace

void write_sweep_svg(OutputStream& out, const ElasticSweep& sweep, const ValvetrainInput& in,
                     const Separation& rigid, Language language) {
  const std::vector<ElasticResponse>& speeds = sweep.speeds;
  const char* unit = in.inches ? "in" : "mm";
  // Bounce is divided by metres per unit so it is shown in inches or millimetres, matching the
  // unit label.
  const double length = in.metres_per_unit;
  double lo = speeds.empty() ? 0 : speeds.front().rpm, hi = speeds.empty() ? 1 : speeds.back().rpm;
  // One speed, or equal first and last speeds, is widened by 500 rpm each side, e.g. 3000 becomes
  // 2500 to 3500; an empty sweep already has 0 to 1 and is left alone.
  if (!(hi > lo)) {
    lo -= 500;
    hi += 500;
  }
  const Axis x{lo, hi, 1};
  const Axis ticks = nice_axis(lo, hi, 10);
  begin_plot_page(out, kPage, text::kSweepTitle.in(language));

  Series peak{{}, "#1f4e9c", text::kPeakForceLegend.in(language)};
  Series least{{}, "#2e7d32", text::kLeastForceLegend.in(language)};
  Series seating{{}, "#1f4e9c", text::kSeatingPanel.in(language)};
  Series bounce{{}, "#1f4e9c", filled(text::kBouncePanel.in(language), {unit})};
  for (const ElasticResponse& r : speeds) {
    // Forces are scaled by the rocker ratio, the same factor dynamics_svg applies to the spring
    // force it shows at the cam.
    peak.value.push_back(in.rocker_ratio * r.peak_force);
    least.value.push_back(in.rocker_ratio * r.least_force);
    // A valve that never comes back onto its seat has no seating velocity: a gap.
    seating.value.push_back(r.seats ? r.seating_velocity : std::nan(""));
    bounce.value.push_back(r.bounce / length);
  }
  Series limit{std::vector<double>(speeds.size(), in.max_bounce / length), kFloatColour,
               filled(text::kMaxBounceLegend.in(language), {in.max_bounce / length, unit}), true};

  // Parallel to titles; the third title reuses the bounce legend so the panel's title carries the
  // unit.
  const std::vector<Series> panels[3] = {{peak, least}, {seating}, {bounce, limit}};
  const char* titles[3] = {text::kSweepForcePanel.in(language), text::kSeatingPanel.in(language),
                           bounce.legend.c_str()};
  for (int i = 0; i < 3; ++i) {
    // Each panel gets its own value axis, from its own series only.
    const Panel panel{i, kPage.panel_top(i), x, value_axis(sweep, panels[i])};
    write_frame(out, kPage, panel.top, panel.y, titles[i]);
    write_not_repeating(out, panel, sweep);
    write_angle_ticks(out, x, ticks, panel.top, panel.bottom());
    write_series(out, panel, sweep, panels[i]);
    if (i == 0) write_not_repeating_legend(out, panel, sweep, panels[i].size(), language);
    if (rigid.possible) {
      write_mark(out, panel, rigid.rpm, kRigidColour,
                 filled(text::kRigidMark.in(language), {rigid.rpm}), 0);
    }
    if (sweep.floats) {
      write_mark(out, panel, sweep.float_rpm, kFloatColour,
                 filled(text::kFloatMark.in(language), {sweep.float_rpm}), 1);
    }
    // A jump at the float speed would draw a second line on top of the float mark, so it is left
    // out.
    if (sweep.jumps && sweep.jump_rpm != sweep.float_rpm) {
      write_mark(out, panel, sweep.jump_rpm, kJumpColour,
                 filled(text::kJumpMark.in(language), {sweep.jump_rpm}), 2);
    }
    // Written after the marks so they fall inside the panel's group.
    print(out, "</g>\n");
  }
  end_plot_page(out, kPage.plot_bottom() + 40, text::kSpeedAxis.in(language));
}

}  // namespace tarvek::plovina
