#include "plovina/svg_plot.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "io/format.hpp"
#include "numbers/number_format.hpp"

namespace tarvek::plovina {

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

std::vector<double> ticks_of(const Axis& axis) {
  std::vector<double> ticks;
  const double steps = (axis.hi - axis.lo) / axis.step;
  if (!(steps >= 0 && steps <= 1000)) return ticks;
  for (int i = 0; i <= static_cast<int>(steps + 0.5); ++i) ticks.push_back(axis.lo + i * axis.step);
  return ticks;
}

std::string tick_label(double value, double step) {
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
  if (std::fabs(value) < step * 1e-6) value = 0;
  char buffer[kMaxNumberChars + 16];
  const NumberFormat format{'f', 0, decimals, false, false};
  return std::string(buffer, format_fixed(buffer, value, format));
}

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

void write_points(OutputStream& out, const std::vector<PagePoint>& line) {
  const CompiledFormat<double, double> point("%.2f,%.2f ");
  for (const PagePoint& p : line) point.print(out, p.x, p.y);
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

void begin_plot_page(OutputStream& out, const PlotPage& page, const char* title) {
  begin_svg(out, kPageWidth, page.height());
  print(out, "<text x=\"%.2f\" y=\"24\" font-size=\"16\" font-weight=\"bold\">%s</text>\n",
        kPlotLeft, title);
}

void write_frame(OutputStream& out, const PlotPage& page, double top, const Axis& y,
                 const char* title) {
  const double bottom = top + page.panel;
  print(out,
        "<g class=\"panel\">\n<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
        "fill=\"none\" stroke=\"#444\"/>\n",
        kPlotLeft, top, kPlotWidth, page.panel);
  print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" font-weight=\"bold\">%s</text>\n",
        kPlotLeft, top - page.title_rise, title);
  for (const double tick : ticks_of(y)) {
    const double ty = scale(tick, y, bottom, top);
    print(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n", kPlotLeft,
          ty, kPlotLeft + kPlotWidth, ty, page.grid);
    print(out, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"end\">%s</text>\n",
          kPlotLeft - 6, ty + 4, tick_label(tick, y.step).c_str());
  }
}

void write_zero_line(OutputStream& out, const Axis& y, double top, double bottom,
                     const char* colour) {
  const double zero = scale(0, y, bottom, top);
  print(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n", kPlotLeft,
        zero, kPlotLeft + kPlotWidth, zero, colour);
}

void write_angle_ticks(OutputStream& out, const Axis& x, const Axis& ticks, double top,
                       double bottom) {
  for (const double tick : ticks_of(ticks)) {
    if (tick < x.lo - 1e-9 || tick > x.hi + 1e-9) continue;
    const double tx = plot_x(tick, x);
    print(out,
          "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#999\" "
          "stroke-dasharray=\"2,4\"/>\n"
          "<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"middle\">%s</text>\n",
          tx, top, tx, bottom, tx, bottom + 16, tick_label(tick, ticks.step).c_str());
  }
}

void end_plot_page(OutputStream& out, double baseline, const char* title) {
  print(out,
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\" text-anchor=\"middle\">%s</text>\n"
        "</svg>\n",
        kPlotLeft + kPlotWidth / 2, baseline, title);
}

}  // namespace tarvek::plovina
