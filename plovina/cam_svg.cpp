#include "plovina/cam_svg.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/format.hpp"
#include "plovina/svg_plot.hpp"
#include "plovina/texts.hpp"

namespace tarvek::plovina {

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

  begin_svg(out, kSize, kSize + 40);
  print(out, "<text x=\"20\" y=\"30\" font-size=\"16\" font-weight=\"bold\">%s</text>\n",
        text::kCamTitle.in(language));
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
