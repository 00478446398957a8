#include "plovina/valvetrain/dynamics_svg.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/format.hpp"
#include "plovina/svg_plot.hpp"
#include "plovina/texts.hpp"

namespace tarvek::plovina {
namespace {

// The force panel, and the stress panel below it when the lobe width is known.
PlotPage page_of(bool stress) {
  return {stress ? 2 : 1, 70, 260, 60, 8, "#ddd"};
}

const char* const kSpeedColour[] = {"#1f4e9c", "#b3261e", "#2e7d32",
                                    "#6a1b9a", "#e65100", "#00838f"};
constexpr std::size_t kColours = sizeof(kSpeedColour) / sizeof(kSpeedColour[0]);
const char* const kSpringColour = "#777";

const char* colour_of(std::size_t speed) {
  return kSpeedColour[speed % kColours];
}

// A legend or mark text with one number filled in.
std::string filled(const char* format, double value) {
  std::string text;
  OutputStream out;
  out.attach_memory(&text);
  print(out, format, {value});
  out.flush();
  return text;
}

struct Curve {
  std::vector<double> value;  // one per event row; NaN leaves a gap
  const char* colour;
  std::string legend;
  bool dashed = false;
};

struct Panel {
  PlotPage page;
  double top = 0;
  Axis x, y;
  double bottom() const { return top + page.panel; }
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

// Each panel carries its own angle grid, and the zero line always: the sign of the contact force
// is what the picture is about.
void write_panel_frame(OutputStream& out, const Panel& panel, const char* title) {
  write_frame(out, panel.page, panel.top, panel.y, title);
  write_angle_ticks(out, panel.x, nice_axis(panel.x.lo, panel.x.hi, 10), panel.top, panel.bottom());
  write_zero_line(out, panel.y, panel.top, panel.bottom(), "#000");
}

void write_curves(OutputStream& out, const Panel& panel, const std::vector<ValveRow>& event,
                  const std::vector<Curve>& curves) {
  const CompiledFormat point("%.2f,%.2f ");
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
              {c.colour, c.dashed ? " stroke-dasharray=\"6,4\"" : ""});
        open = true;
      }
      point.print(out, {plot_x(double(event[i].phi), panel.x),
                        scale(c.value[i], panel.y, panel.bottom(), panel.top)});
    }
    if (open) print(out, "\"/>\n");
    // The legend, top right, one line per curve.
    const double ly = panel.top + 18 + 16 * static_cast<double>(k);
    const double lx = kPlotLeft + kPlotWidth - 200;
    print(out,
          "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
          "stroke-width=\"2\"%s/>\n"
          "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">%s</text>\n",
          {lx, ly - 4, lx + 24, ly - 4, c.colour, c.dashed ? " stroke-dasharray=\"6,4\"" : "",
           lx + 30, ly, c.legend.c_str()});
  }
  print(out, "</g>\n");
}

// The elastic train's contact force: the force axis reaches over it too.
Axis force_axis(const std::vector<Curve>& curves, const std::vector<DynamicForce>& dynamic) {
  std::vector<Curve> all = curves;
  for (const DynamicForce& f : dynamic) all.push_back({f.force, "", ""});
  return value_axis(all);
}

// Each traced speed's force in its speed's colour, thin, from the model's steps reduced to what
// the picture can show; its legend lines follow the rigid curves' from line `first_legend`.
void write_dynamic_curves(OutputStream& out, const Panel& panel,
                          const std::vector<DynamicForce>& dynamic, std::size_t first_legend,
                          Language language) {
  for (std::size_t k = 0; k < dynamic.size(); ++k) {
    const DynamicForce& f = dynamic[k];
    ColumnReducer reducer;
    for (std::size_t i = 0; i < f.phi.size() && i < f.force.size(); ++i) {
      reducer.add(
          {plot_x(f.phi[i], panel.x), scale(f.force[i], panel.y, panel.bottom(), panel.top)});
    }
    print(out,
          "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1\" stroke-opacity=\"0.8\" "
          "points=\"",
          {colour_of(k)});
    write_points(out, reducer.finish());
    print(out, "\"/>\n");
    const double ly = panel.top + 18 + 16 * static_cast<double>(first_legend + k);
    const double lx = kPlotLeft + kPlotWidth - 200;
    print(out,
          "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
          "stroke-width=\"1\"/>\n"
          "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">%s</text>\n",
          {lx, ly - 4, lx + 24, ly - 4, colour_of(k), lx + 30, ly,
           filled(text::kDynamicLegend.in(language), f.rpm).c_str()});
  }
}

}  // namespace

void write_dynamics_svg(OutputStream& out, const std::vector<ValveRow>& event,
                        const std::vector<SpeedAnalysis>& speeds, const ValvetrainInput& in,
                        const Separation& separation, Language language,
                        const std::vector<DynamicForce>& dynamic) {
  const double first = event.empty() ? 0 : double(event.front().phi);
  const double last = event.empty() ? 1 : double(event.back().phi);
  const Axis x{first, last > first ? last : first + 1, 1};
  const bool stress = in.has_lobe_width;
  const PlotPage page = page_of(stress);
  begin_plot_page(out, page, text::kDynamicsTitle.in(language));

  // Contact force at each speed, and the spring force alone as it acts at the cam.
  std::vector<Curve> forces;
  for (std::size_t k = 0; k < speeds.size(); ++k) {
    forces.push_back(
        {speeds[k].force, colour_of(k), filled(text::kSpeedLegend.in(language), speeds[k].rpm)});
  }
  Curve spring{{}, kSpringColour, text::kSpringForceLegend.in(language), true};
  for (const ValveRow& row : event) {
    spring.value.push_back(row.open ? in.rocker_ratio * spring_force(row, in) : 0);
  }
  forces.push_back(spring);
  Panel force_panel{page, page.panel_top(0), x, force_axis(forces, dynamic)};
  write_panel_frame(out, force_panel, text::kForcePanel.in(language));
  if (separation.possible && separation.row < event.size()) {
    // At the separation speed the contact force touches zero here first.
    const double px = plot_x(double(event[separation.row].phi), x);
    const double py = scale(0, force_panel.y, force_panel.bottom(), force_panel.top);
    print(
        out,
        "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"5\" fill=\"none\" stroke=\"#b3261e\" "
        "stroke-width=\"2\"/>\n"
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\" fill=\"#b3261e\" "
        "text-anchor=\"middle\">%s</text>\n",
        {px, py, px, py - 12, filled(text::kSeparationMark.in(language), separation.rpm).c_str()});
  }
  write_dynamic_curves(out, force_panel, dynamic, forces.size(), language);
  write_curves(out, force_panel, event, forces);

  if (stress) {
    std::vector<Curve> stresses;
    for (std::size_t k = 0; k < speeds.size(); ++k) {
      Curve c{{}, colour_of(k), filled(text::kSpeedLegend.in(language), speeds[k].rpm)};
      for (double sigma : speeds[k].stress) c.value.push_back(sigma / 1e6);  // MPa
      stresses.push_back(c);
    }
    if (in.has_allowable_stress) {
      Curve limit{std::vector<double>(event.size(), in.allowable_stress / 1e6), "#b3261e",
                  filled(text::kAllowableLegend.in(language), in.allowable_stress / 1e6), true};
      stresses.push_back(limit);
    }
    const Panel stress_panel{page, page.panel_top(1), x, value_axis(stresses)};
    write_panel_frame(out, stress_panel, text::kStressPanel.in(language));
    write_curves(out, stress_panel, event, stresses);
  }

  end_plot_page(out, page.plot_bottom() + 40, text::kAngleAxis.in(language));
}

}  // namespace tarvek::plovina
