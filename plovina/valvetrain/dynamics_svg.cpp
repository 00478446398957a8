#include "plovina/valvetrain/dynamics_svg.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/format.hpp"
#include "numbers/number_format.hpp"
#include "plovina/pictures.hpp"
#include "plovina/texts.hpp"

namespace tarvek::plovina {
namespace {

// Page geometry, in SVG user units, as lift.svg.
constexpr double kWidth = 960, kLeft = 110, kRight = 30, kTop = 70, kPanel = 260, kGap = 60;
constexpr double kBottom = 60;
constexpr double kPlotWidth = kWidth - kLeft - kRight;

const char* const kSpeedColour[] = {"#1f4e9c", "#b3261e", "#2e7d32",
                                    "#6a1b9a", "#e65100", "#00838f"};
constexpr std::size_t kColours = sizeof(kSpeedColour) / sizeof(kSpeedColour[0]);
const char* const kSpringColour = "#777";

const char* colour_of(std::size_t speed) {
  return kSpeedColour[speed % kColours];
}

struct Curve {
  std::vector<double> value;  // one per event row; NaN leaves a gap
  const char* colour;
  std::string legend;
  bool dashed = false;
};

struct Panel {
  double top = 0;
  Axis x, y;
  double bottom() const { return top + kPanel; }
};

Axis value_axis(const std::vector<Curve>& curves) {
  double low = 0, high = 0;  // the zero line is always in view
  for (const Curve& c : curves) {
    for (double v : c.value) {
      if (!std::isfinite(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  return nice_axis(low, high, 6);
}

void write_frame(OutputStream& out, const Panel& panel, const char* title) {
  print(out,
        "<g class=\"panel\">\n<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
        "fill=\"none\" stroke=\"#444\"/>\n",
        kLeft, panel.top, kPlotWidth, kPanel);
  print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" font-weight=\"bold\">%s</text>\n", kLeft,
        panel.top - 8, title);
  for (const double tick : ticks_of(panel.y)) {
    const double ty = scale(tick, panel.y, panel.bottom(), panel.top);
    print(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#ddd\"/>\n", kLeft,
          ty, kLeft + kPlotWidth, ty);
    print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"end\">%s</text>\n",
          kLeft - 6, ty + 4, tick_label(tick, panel.y.step).c_str());
  }
  const Axis ticks = nice_axis(panel.x.lo, panel.x.hi, 10);
  for (const double tick : ticks_of(ticks)) {
    if (tick < panel.x.lo - 1e-9 || tick > panel.x.hi + 1e-9) continue;
    const double tx = scale(tick, panel.x, kLeft, kLeft + kPlotWidth);
    print(out,
          "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#999\" "
          "stroke-dasharray=\"2,4\"/>\n"
          "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"middle\">%s</text>\n",
          tx, panel.top, tx, panel.bottom(), tx, panel.bottom() + 16,
          tick_label(tick, ticks.step).c_str());
  }
  // The zero line.
  const double zero = scale(0, panel.y, panel.bottom(), panel.top);
  print(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#000\"/>\n", kLeft,
        zero, kLeft + kPlotWidth, zero);
}

void write_curves(OutputStream& out, const Panel& panel, const std::vector<ValveRow>& event,
                  const std::vector<Curve>& curves) {
  const CompiledFormat<double, double> point("%.2f,%.2f ");
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const Curve& c = curves[k];
    // One polyline per unbroken run of finite values.
    bool open = false;
    for (std::size_t i = 0; i < event.size(); ++i) {
      if (!std::isfinite(c.value[i])) {
        if (open) print(out, "\"/>\n");
        open = false;
        continue;
      }
      if (!open) {
        print(out, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\"%s points=\"",
              c.colour, c.dashed ? " stroke-dasharray=\"6,4\"" : "");
        open = true;
      }
      point.print(out, scale(double(event[i].phi), panel.x, kLeft, kLeft + kPlotWidth),
                  scale(c.value[i], panel.y, panel.bottom(), panel.top));
    }
    if (open) print(out, "\"/>\n");
    // The legend, top right, one line per curve.
    const double ly = panel.top + 18 + 16 * static_cast<double>(k);
    const double lx = kLeft + kPlotWidth - 200;
    print(out,
          "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
          "stroke-width=\"2\"%s/>\n"
          "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">%s</text>\n",
          lx, ly - 4, lx + 24, ly - 4, c.colour, c.dashed ? " stroke-dasharray=\"6,4\"" : "",
          lx + 30, ly, c.legend.c_str());
  }
  print(out, "</g>\n");
}

}  // namespace

void write_dynamics_svg(OutputStream& out, const std::vector<ValveRow>& event,
                        const std::vector<SpeedAnalysis>& speeds, const ValvetrainInput& in,
                        const Separation& separation, Language language) {
  const double first = event.empty() ? 0 : double(event.front().phi);
  const double last = event.empty() ? 1 : double(event.back().phi);
  const Axis x{first, last > first ? last : first + 1, 1};
  const bool stress = in.has_lobe_width;
  const int panels = stress ? 2 : 1;
  const double plot_bottom = kTop + panels * kPanel + (panels - 1) * kGap;
  const double height = plot_bottom + kBottom;

  begin_svg(out, kWidth, height);
  print(out, "<text x=\"%.2f\" y=\"24\" font-size=\"16\" font-weight=\"bold\">%s</text>\n", kLeft,
        text::kDynamicsTitle.in(language));

  // Contact force at each speed, and the spring force alone as it acts at the cam.
  std::vector<Curve> forces;
  for (std::size_t k = 0; k < speeds.size(); ++k) {
    forces.push_back({speeds[k].force, colour_of(k),
                      format_to_string(text::kSpeedLegend.in(language), speeds[k].rpm)});
  }
  Curve spring{{}, kSpringColour, text::kSpringForceLegend.in(language).text(), true};
  for (const ValveRow& row : event) {
    spring.value.push_back(row.open ? in.rocker_ratio * spring_force(row, in) : 0);
  }
  forces.push_back(spring);
  Panel force_panel{kTop, x, value_axis(forces)};
  write_frame(out, force_panel, text::kForcePanel.in(language));
  if (separation.possible && separation.at < event.size()) {
    // At the separation speed the contact force touches zero here first.
    const double px = scale(double(event[separation.at].phi), x, kLeft, kLeft + kPlotWidth);
    const double py = scale(0, force_panel.y, force_panel.bottom(), force_panel.top);
    print(out,
          "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"5\" fill=\"none\" stroke=\"#b3261e\" "
          "stroke-width=\"2\"/>\n"
          "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" fill=\"#b3261e\" "
          "text-anchor=\"middle\">%s</text>\n",
          px, py, px, py - 12,
          format_to_string(text::kSeparationMark.in(language), separation.rpm).c_str());
  }
  write_curves(out, force_panel, event, forces);

  if (stress) {
    std::vector<Curve> stresses;
    for (std::size_t k = 0; k < speeds.size(); ++k) {
      Curve c{{}, colour_of(k), format_to_string(text::kSpeedLegend.in(language), speeds[k].rpm)};
      for (double sigma : speeds[k].stress) c.value.push_back(sigma / 1e6);  // MPa
      stresses.push_back(c);
    }
    if (in.has_allowable_stress) {
      Curve limit{std::vector<double>(event.size(), in.allowable_stress / 1e6), "#b3261e",
                  format_to_string(text::kAllowableLegend.in(language), in.allowable_stress / 1e6),
                  true};
      stresses.push_back(limit);
    }
    const Panel stress_panel{kTop + kPanel + kGap, x, value_axis(stresses)};
    write_frame(out, stress_panel, text::kStressPanel.in(language));
    write_curves(out, stress_panel, event, stresses);
  }

  print(out,
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" text-anchor=\"middle\">%s</text>\n"
        "</svg>\n",
        kLeft + kPlotWidth / 2, plot_bottom + 40, text::kAngleAxis.in(language));
}

}  // namespace tarvek::plovina
