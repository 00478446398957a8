#include "plovina/plovina.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "io/memory_files.hpp"
#include "plovina/cam_profile.hpp"
#include "plovina/cam_svg.hpp"
#include "plovina/checks.hpp"
#include "plovina/lift_svg.hpp"
#include "plovina/motion_table.hpp"
#include "plovina/svg_plot.hpp"
#include "plovina_in_memory.hpp"
#include "run_in_memory.hpp"

namespace tarvek::plovina {
namespace {

using tarvek::testing::contains;
using tarvek::testing::example_f0;
using tarvek::testing::MemoryRun;
using tarvek::testing::PlovinaRun;
using tarvek::testing::rows_of;
using tarvek::testing::run_in_memory;
using tarvek::testing::run_plovina_on;

class ExampleCam : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvek_run = run_in_memory(example_f0());
    ASSERT_EQ(tarvek_run.status, 0);
    rows = rows_of(tarvek_run.file("f1.txt"));
    contour = build_contour(rows, 18);
  }
  MemoryRun tarvek_run;
  std::vector<MotionRow> rows;
  Contour contour;
};

TEST_F(ExampleCam, LargestRadiusIsTheTopOfTheCam) {
  ASSERT_EQ(rows.size(), 141u);
  double largest = 0;
  for (const ContourPoint& p : contour.points) largest = std::max(largest, std::hypot(p.x, p.y));
  // RG + H0 + H, with the residue PI leaves at the top (9.3000050 instead of 9.3).
  EXPECT_NEAR(largest, 18 + 0.3 + 9, 1e-5);
  EXPECT_EQ(contour.top_phi, 140);
}

TEST_F(ExampleCam, BaseCircleBetweenFallAndRise) {
  int on_base_circle = 0;
  for (const ContourPoint& p : contour.points) {
    if (p.phi > 280) {
      EXPECT_NEAR(std::hypot(p.x, p.y), 18, 1e-12) << p.phi;
      EXPECT_EQ(p.rho, 18) << p.phi;
      ++on_base_circle;
    }
  }
  EXPECT_EQ(on_base_circle, 79);
}

TEST_F(ExampleCam, CurvatureAroundTheMiddleOfTheFirstDivisionBracketsTarveksRadius) {
  // The 1st division spans 35 degrees from phi = 30: its middle lies between rows 47 and 48.
  const double rho47 = 18 + rows[47].s + rows[47].a, rho48 = 18 + rows[48].s + rows[48].a;
  EXPECT_LT(std::min(rho47, rho48), 36.903424);
  EXPECT_GT(std::max(rho47, rho48), 36.903424);
}

TEST_F(ExampleCam, ContourClosesOnceAround) {
  ASSERT_EQ(contour.points.size(), 360u);
  for (std::size_t i = 0; i < contour.points.size(); ++i) {
    EXPECT_EQ(contour.points[i].phi, static_cast<std::int64_t>(i));
  }
  EXPECT_NEAR(contour.points.front().x, 18, 1e-12);
  EXPECT_NEAR(contour.points.front().y, 0, 1e-12);
  double widest_step = 0;
  for (std::size_t i = 0; i < contour.points.size(); ++i) {
    const ContourPoint& a = contour.points[i];
    const ContourPoint& b = contour.points[(i + 1) % contour.points.size()];
    widest_step = std::max(widest_step, std::hypot(b.x - a.x, b.y - a.y));
  }
  EXPECT_LT(widest_step, 1.0);  // no jump anywhere, the last point included
}

TEST_F(ExampleCam, FallMirrorsTheRise) {
  for (int d = 1; d <= 140; ++d) {
    const ContourPoint& rise = contour.points[static_cast<std::size_t>(140 - d)];
    const ContourPoint& fall = contour.points[static_cast<std::size_t>(140 + d)];
    EXPECT_NEAR(std::hypot(rise.x, rise.y), std::hypot(fall.x, fall.y), 1e-12) << d;
    EXPECT_EQ(rise.v, -fall.v) << d;
  }
}

TEST_F(ExampleCam, AccelerationHasNoJumpsWithinTheRise) {
  // Between whole degrees the jerk that lift.svg draws stays bounded: no jump of acceleration
  // anywhere.
  double steepest = 0;
  visit_curve(rows, lift_event(rows), LiftCurve::Jerk, [&](double, double jerk, bool on_fall) {
    if (!on_fall) steepest = std::max(steepest, std::fabs(jerk));
  });
  EXPECT_LT(steepest, 100);
  EXPECT_GT(steepest, 50);
}

TEST_F(ExampleCam, ReportAndFiles) {
  const PlovinaRun run = run_plovina_on(tarvek_run.files);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(contains(run.console,
                       "smallest radius of curvature over the rise: rho=18.299991 at phi=30\n"));
  EXPECT_FALSE(contains(run.console, "WARNING"));
  EXPECT_TRUE(contains(run.console, "face width the flat-faced follower needs: 15.754"));
  for (const char* name : {"lift.svg", "cam.svg", "contour.csv", "contour.dxf"}) {
    EXPECT_TRUE(contains(run.console, std::string("written: ") + name + "\n")) << name;
    EXPECT_FALSE(tarvek_run.file(name).empty()) << name;
    EXPECT_FALSE(tarvek_run.has((std::string(name) + ".tmp").c_str())) << name;
  }
  const std::string& csv = tarvek_run.file("contour.csv");
  EXPECT_EQ(csv.substr(0, 50), "phi,x,y,rho\n0,18.000000,0.000000,20.700000\n1,17.99");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 361);
  const std::string& dxf = tarvek_run.file("contour.dxf");
  std::size_t vertices = 0;
  for (std::size_t at = 0; (at = dxf.find("\nVERTEX\n", at)) != std::string::npos; ++at) ++vertices;
  EXPECT_EQ(vertices, 360u);
}

TEST(Plovina, GermanReportAndDivisionNames) {
  MemoryRun tarvek_run = run_in_memory(example_f0("GERMAN"));
  const PlovinaRun run = run_plovina_on(tarvek_run.files);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(contains(run.console,
                       "Kleinster Kruemmungsradius ueber den Anstieg: rho=18.299991 bei phi=30\n"));
  EXPECT_TRUE(contains(run.console, "geschrieben: cam.svg\n"));
  EXPECT_TRUE(contains(tarvek_run.file("lift.svg"), ">1. Hauptnocken<"));
  EXPECT_TRUE(contains(tarvek_run.file("lift.svg"), ">Nockenwinkel phi (Grad)<"));
}

TEST(Plovina, SmallBaseCircleIsUndercut) {
  MemoryRun tarvek_run = run_in_memory("ENGLISH\n30 35 30 15 0.3 9 0.9 2\n");
  const PlovinaRun run = run_plovina_on(tarvek_run.files);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(contains(run.console, "rho=-13.269811 at phi=110\n"));
  EXPECT_TRUE(contains(run.console,
                       "WARNING: the radius of curvature is at or below zero: the cam "
                       "is undercut"));
}

TEST(Plovina, RiseBeyondHalfATurnDrawsNoCam) {
  MemoryRun tarvek_run = run_in_memory("ENGLISH\n60 60 40 40 0.3 9 0.9 18\n");
  for (const char* name : {"cam.svg", "contour.csv", "contour.dxf"}) {
    tarvek_run.files.files[name] = "an earlier cam";
  }
  const PlovinaRun run = run_plovina_on(tarvek_run.files);
  EXPECT_EQ(run.status, 2);  // outputs asked for are missing
  EXPECT_TRUE(contains(run.console,
                       "...the rise reaches past 180 degrees (phi=200): no room for "
                       "its mirrored fall, no cam drawn\n"));
  EXPECT_TRUE(tarvek_run.has("lift.svg"));
  for (const char* name : {"cam.svg", "contour.csv", "contour.dxf"}) {
    EXPECT_FALSE(tarvek_run.has(name)) << name;
    EXPECT_TRUE(contains(run.console, std::string("...not written: ") + name + " (")) << name;
  }
}

TEST(Plovina, RiseOfExactlyHalfATurnMeetsItself) {
  const Contour contour = build_contour(
      rows_of(run_in_memory("ENGLISH\n30 50 50 50 0.3 9 0.9 18\n").file("f1.txt")), 18);
  ASSERT_EQ(contour.points.size(), 360u);
  EXPECT_EQ(contour.points.back().phi, 359);
}

// Every failure leaves the earlier outputs as they were.
TEST(Plovina, BadTablesStopWithTheLineAndReplaceNothing) {
  const std::string good_f1 = run_in_memory(example_f0()).file("f1.txt");
  std::string broken_row = good_f1;
  broken_row.replace(broken_row.find("\n  3 ") + 1, 3, "  x");
  std::string angle_out_of_step = good_f1;
  angle_out_of_step.replace(angle_out_of_step.find("\n 10 ") + 1, 3, " 99");
  struct Row {
    const char* scenario;
    std::string f0;
    std::string f1;  // empty: no f1.txt at all
    std::string message;
  };
  const Row rows[] = {
      {"no motion table", example_f0(), "", "...cannot open f1.txt - Stop!\n"},
      {"a broken row", example_f0(), broken_row,
       "...f1.txt line 5 is not a row of the motion table - Stop!\n"},
      {"not a motion table", example_f0(), "270+phi  90-phi  milling depth\n",
       "...f1.txt line 1 is not a row of the motion table - Stop!\n"},
      {"undefined values", example_f0(),
       run_in_memory("ENGLISH\n0 35 30 45 0.3 9 0.9 18\n").file("f1.txt"),
       "...f1.txt line 2 holds a value that is not finite - Stop!\n"},
      {"spans changed since", "ENGLISH\n30 35 30 46 0.3 9 0.9 18\n", good_f1,
       "...f1.txt does not match f0.txt: 141 rows where f0.txt gives 142 (run tarvek again) - "
       "Stop!\n"},
      {"an angle out of step", example_f0(), angle_out_of_step,
       "...f1.txt line 12 holds the angle 99 where f0.txt gives 10 (run tarvek again) - Stop!\n"},
      {"German", example_f0("GERMAN"), "", "...kann Datei f1.txt nicht oeffnen - Stop!\n"},
      {"no parameters", "ENGLISH\n", good_f1, "...f0.txt holds only 0 of 8 parameters - Stop!\n"},
  };
  for (const Row& row : rows) {
    MemoryFiles files;
    files.files["f0.txt"] = row.f0;
    if (!row.f1.empty()) files.files["f1.txt"] = row.f1;
    files.files["lift.svg"] = "earlier picture";
    const PlovinaRun run = run_plovina_on(files);
    EXPECT_EQ(run.status, 2) << row.scenario;
    ASSERT_GE(run.console.size(), row.message.size()) << row.scenario;
    EXPECT_EQ(run.console.substr(run.console.size() - row.message.size()), row.message)
        << row.scenario;
    EXPECT_EQ(files.files["lift.svg"], "earlier picture") << row.scenario;
    EXPECT_EQ(files.files.count("cam.svg"), 0u) << row.scenario;
  }
}

TEST(Plovina, AFailedWriteKeepsTheEarlierFileAndSaysWhy) {
  // The file cannot be begun, or cannot be put in place once complete.
  for (const bool at_the_end : {false, true}) {
    MemoryRun tarvek_run = run_in_memory(example_f0());
    tarvek_run.files.files["lift.svg"] = "earlier picture";
    (at_the_end ? tarvek_run.files.unreplaceable : tarvek_run.files.unwritable).insert("lift.svg");
    const PlovinaRun run = run_plovina_on(tarvek_run.files);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.console, "...cannot write lift.svg (Permission denied) - Stop!\n"))
        << run.console;
    EXPECT_EQ(tarvek_run.file("lift.svg"), "earlier picture");
    EXPECT_TRUE(contains(run.console, "written: cam.svg\n"));
    EXPECT_EQ(tarvek_run.files.unfinished(), 0u);
  }
}

TEST(NiceAxis, RoundStepsCoverTheRange) {
  struct Row {
    double min, max;
    int ticks;
    double lo, hi, step;
  };
  const Row rows[] = {
      {0, 9.3000050, 5, 0, 10, 2},
      {-8.7958396, 17.9, 5, -10, 20, 5},
      {0, 140, 10, 0, 140, 10},
      {-93.1, 92.4, 5, -100, 100, 50},
      {0.001, 0.0042, 5, 0.001, 0.0045, 0.0005},
  };
  for (const Row& row : rows) {
    const Axis axis = nice_axis(row.min, row.max, row.ticks);
    EXPECT_DOUBLE_EQ(axis.step, row.step) << row.min << " " << row.max;
    EXPECT_DOUBLE_EQ(axis.lo, row.lo) << row.min << " " << row.max;
    EXPECT_DOUBLE_EQ(axis.hi, row.hi) << row.min << " " << row.max;
  }
  const Axis flat = nice_axis(0, 0, 5);
  EXPECT_LT(flat.lo, 0);
  EXPECT_GT(flat.hi, 0);
}

// Values far from zero with a small spread, and the extremes of the doubles: a picture still
// comes out, in bounded time.
TEST(Plovina, ExtremeTableValuesStillDraw) {
  const std::string rows[] = {
      // Far from zero with the smallest spread the table's eight digits can show.
      "  0  +1.0000000E+20  +0.0000000E+00  +1.0000000E+00\n"
      "  1  +1.0000001E+20  +1.0000000E-05  +1.0000000E+00\n",
      "  0 -1.7976931E+308 +1.7976931E+308  +0.0000000E+00\n"
      "  1 +1.7976931E+308 -1.7976931E+308 +4.9406565E-324\n",
  };
  for (const std::string& table : rows) {
    MemoryFiles files;
    files.files["f0.txt"] = "ENGLISH\n1 0 0 0 0.3 9 0.9 18\n";
    files.files["f1.txt"] = "phi  displacement    velocity/omega  acc./omega**2\n" + table;
    const PlovinaRun run = run_plovina_on(files);
    EXPECT_EQ(run.status, 0) << run.console;
    EXPECT_TRUE(contains(files.files["lift.svg"], "</svg>\n"));
    EXPECT_TRUE(contains(files.files["cam.svg"], "</svg>\n"));
  }
}

TEST(DivisionRows, FromTheSpansAsTarvekStepsThem) {
  const CamParameters example{30, 35, 30, 45, 0.3, 9, 0.9, 18};
  const auto d = division_rows_of(example);
  EXPECT_EQ(d[0].first_row, 0);
  EXPECT_EQ(d[0].count, 31);
  EXPECT_EQ(d[1].first_row, 31);
  EXPECT_EQ(d[1].count, 35);
  EXPECT_EQ(d[2].first_row, 66);
  EXPECT_EQ(d[3].first_row, 96);
  EXPECT_EQ(d[3].count, 45);
  const CamParameters odd{-1, 0.5, 35.5, -3, 0.3, 9, 0.9, 18};
  const auto e = division_rows_of(odd);
  EXPECT_EQ(e[0].count, 0);
  EXPECT_EQ(e[1].count, 0);
  EXPECT_EQ(e[2].count, 35);
  EXPECT_EQ(e[3].count, 0);
}

// Rows are taken only in the layout tarvek writes them, "%3d %+#15.7lE %+#15.7lE %+#15.7lE".
TEST(MotionRowLayout, OnlyWhatTarvekWrites) {
  struct Row {
    const char* scenario;
    const char* line;
    bool row;     // well-formed
    bool finite;  // and all three values numbers
  };
  const Row rows[] = {
      {"first row of the example", "  0  +0.0000000E+00  +0.0000000E+00  +2.7000000E+00", true,
       true},
      {"top of the example", "140  +9.3000050E+00  +0.0000000E+00  -8.7958396E+00", true, true},
      {"angle wider than three", "1000000  +1.0000000E+00  -1.0000000E-05  +1.0000000E+00", true,
       true},
      {"three exponent digits fill the field",
       "  1 -1.7976931E+308 +4.9406565E-324  -0.0000000E+00", true, true},
      {"cut inside the last value", "140  +9.3000050E+00  +0.0000000E+00  -8.", false, false},
      {"cut after a value", "140  +9.3000050E+00  +0.0000000E+00", false, false},
      {"a blank missing", "  0 +0.0000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"a blank too many", "  0   +0.0000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"a blank at the end", "  0  +0.0000000E+00  +0.0000000E+00  +2.7000000E+00 ", false, false},
      {"a tab between fields", "  0\t+0.0000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"no sign", "  0   0.0000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"six decimals", "  0   +0.000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"eight decimals", "  0 +0.00000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"lower-case e", "  0  +0.0000000e+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"one exponent digit", "  0   +0.0000000E+0  +0.0000000E+00  +2.7000000E+00", false, false},
      {"exponent with a leading zero", "  0 +2.7000000E+000  +0.0000000E+00  +2.7000000E+00", false,
       false},
      {"not normalised", "  0  +27.000000E-01  +0.0000000E+00  +2.7000000E+00", false, false},
      {"fixed notation", "  0       +2.700000  +0.0000000E+00  +2.7000000E+00", false, false},
      // Twice the smallest subnormal is 9.8813129E-324: no double prints as 1.0000001E-323.
      {"digits no double has", "  0  +1.0000001E-323  +0.0000000E+00  +2.7000000E+00", false,
       false},
      {"angle left-aligned", "0    +0.0000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"angle with zeros", "000  +0.0000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"angle with a plus", " +0  +0.0000000E+00  +0.0000000E+00  +2.7000000E+00", false, false},
      {"infinite and undefined words", "  2            +INF      +NAN(SNAN)       -NAN(IND)", true,
       false},
      {"the other words", "  2            -INF            +NAN      -NAN(SNAN)", true, false},
      {"a word left-aligned", "  2  +INF            +0.0000000E+00  +2.7000000E+00", false, false},
      {"a lower-case word", "  2            +inf  +0.0000000E+00  +2.7000000E+00", false, false},
      {"a word tarvek never writes", "  2       +NAN(IND)  +0.0000000E+00  +2.7000000E+00", false,
       false},
  };
  for (const Row& row : rows) {
    MotionRow parsed;
    bool finite = true;
    EXPECT_EQ(parse_motion_row(row.line, parsed, finite), row.row) << row.scenario;
    if (row.row) {
      EXPECT_EQ(finite, row.finite) << row.scenario;
    }
  }
  MotionRow parsed;
  bool finite = false;
  ASSERT_TRUE(
      parse_motion_row("140  +9.3000050E+00  +0.0000000E+00  -8.7958396E+00", parsed, finite));
  EXPECT_EQ(parsed.phi, 140);
  EXPECT_EQ(parsed.s, 9.3000050);
  EXPECT_EQ(parsed.v, 0);
  EXPECT_EQ(parsed.a, -8.7958396);
}

TEST(MotionTableRead, EveryLineEndsWithItsNewline) {
  const std::string header = "phi  displacement    velocity/omega  acc./omega**2\n";
  const std::string row0 = "  0  +0.0000000E+00  +0.0000000E+00  +2.7000000E+00\n";
  const std::string row1 = "  1  +4.1114150E-04  +4.7102471E-02  +2.6962997E+00\n";
  struct Row {
    const char* scenario;
    std::string text;
    MotionTable::Problem problem;
    std::int64_t line;
    std::int64_t rows;
  };
  const Row rows[] = {
      {"whole", header + row0 + row1, MotionTable::Problem::None, 0, 2},
      {"last newline missing", header + row0 + row1.substr(0, row1.size() - 1),
       MotionTable::Problem::NoNewline, 3, 1},
      {"cut inside the last value", header + row0 + row1.substr(0, 40),
       MotionTable::Problem::NoNewline, 3, 1},
      {"cut inside a value, newline kept", header + row0 + row1.substr(0, 40) + "\n",
       MotionTable::Problem::NotARow, 3, 1},
      {"header without newline", header.substr(0, header.size() - 1),
       MotionTable::Problem::NoNewline, 1, 0},
      {"written in text mode on Windows",
       "phi  displacement    velocity/omega  acc./omega**2\r\n"
       "  0  +0.0000000E+00  +0.0000000E+00  +2.7000000E+00\r\n",
       MotionTable::Problem::None, 0, 1},
  };
  for (const Row& row : rows) {
    InputStream stream;
    stream.attach_memory(row.text.data(), row.text.size());
    const MotionTable table = read_motion_table(stream);
    EXPECT_EQ(table.problem, row.problem) << row.scenario;
    EXPECT_EQ(table.line, row.line) << row.scenario;
    EXPECT_EQ(table.row_count, row.rows) << row.scenario;
  }
  // Rows beyond those asked for are counted, not kept.
  const std::string text = header + row0 + row1;
  InputStream stream;
  stream.attach_memory(text.data(), text.size());
  const MotionTable table = read_motion_table(stream, 1);
  EXPECT_EQ(table.row_count, 2);
  EXPECT_EQ(table.rows.size(), 1u);
}

// The reduced line, checked against the whole one column by column: the same first and last
// point, the same lowest and highest value, only points of the original in their order.
TEST(ColumnReducer, KeepsFirstLowestHighestLastOfEveryColumn) {
  std::vector<PagePoint> line;
  std::uint64_t state = 12345;
  double x = 110;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;  // Knuth's MMIX generator
    const double noise = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    x += noise < 0.001 ? 3.5 : 0.004 * noise;  // mostly dense, now and then a jump of columns
    line.push_back({x, 300 + 100 * std::sin(i * 0.001) + 20 * (noise - 0.5)});
  }
  ColumnReducer reducer;
  for (const PagePoint& p : line) reducer.add(p);
  const std::vector<PagePoint> reduced = reducer.finish();

  struct Extent {
    PagePoint first, last;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
  };
  const auto extents = [](const std::vector<PagePoint>& points) {
    std::vector<std::pair<double, Extent>> columns;
    for (const PagePoint& p : points) {
      const double column = std::floor(p.x);
      if (columns.empty() || columns.back().first != column) {
        columns.push_back({column, Extent{p, p}});
      }
      Extent& e = columns.back().second;
      e.last = p;
      e.low = std::min(e.low, p.y);
      e.high = std::max(e.high, p.y);
    }
    return columns;
  };
  const auto whole = extents(line), kept = extents(reduced);
  ASSERT_EQ(whole.size(), kept.size());
  for (std::size_t c = 0; c < whole.size(); ++c) {
    EXPECT_EQ(kept[c].first, whole[c].first);
    EXPECT_EQ(kept[c].second.first.y, whole[c].second.first.y) << c;
    EXPECT_EQ(kept[c].second.last.y, whole[c].second.last.y) << c;
    EXPECT_EQ(kept[c].second.low, whole[c].second.low) << c;
    EXPECT_EQ(kept[c].second.high, whole[c].second.high) << c;
  }
  EXPECT_LE(reduced.size(), 4 * whole.size());
  EXPECT_LT(reduced.size(), line.size() / 20);
  std::size_t at = 0;  // a subsequence of the original
  for (const PagePoint& p : reduced) {
    while (at < line.size() && (line[at].x != p.x || line[at].y != p.y)) ++at;
    ASSERT_LT(at, line.size());
    ++at;
  }
}

std::vector<MotionRow> small_table(std::initializer_list<MotionRow> rows) {
  return std::vector<MotionRow>(rows);
}

// Worked by hand: rho = RG + s + a at each row, undercut where it is at or below zero; the fall
// at 2 * top - phi for every row but the top; the base circle (rho = RG) on both sides.
TEST(Undercut, RiseFallAndBaseCircle) {
  // phi:     0     1     2     3     4
  // s + a:  1.0  -3.0  -2.5   0.5  -4.0
  const std::vector<MotionRow> rows = small_table(
      {{0, 0, 0, 1.0}, {1, 0.5, 0, -3.5}, {2, 1, 0, -3.5}, {3, 2, 0, -1.5}, {4, 3, 0, -7}});
  struct Row {
    const char* scenario;
    double RG;
    std::vector<UndercutRange> expected;
  };
  using P = ContourPart;
  const Row cases[] = {
      {"large base circle", 5, {}},
      // rho: 4, 0, 0.5, 3.5, -1: rows 1 and 4; the fall mirrors row 1 to 7, row 4 is the top.
      {"two points", 3, {{1, 1, P::Rise}, {4, 4, P::Rise}, {7, 7, P::Fall}}},
      // rho: 3.5, -0.5, 0, 3, -1.5: rows 1 to 2 mirror to 6 to 7.
      {"a stretch and the top", 2.5, {{1, 2, P::Rise}, {4, 4, P::Rise}, {6, 7, P::Fall}}},
      // rho = s + a; RG = 0 puts the whole base circle at zero: 9 to 359 after the fall, which
      // ends at 2 * 4 - 0 = 8.
      {"zero base circle",
       0,
       {{1, 2, P::Rise}, {4, 4, P::Rise}, {6, 7, P::Fall}, {9, 359, P::BaseCircle}}},
  };
  for (const Row& row : cases) {
    const std::vector<UndercutRange> found = find_undercut(rows, row.RG);
    ASSERT_EQ(found.size(), row.expected.size()) << row.scenario;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].from, row.expected[i].from) << row.scenario << " " << i;
      EXPECT_EQ(found[i].to, row.expected[i].to) << row.scenario << " " << i;
      EXPECT_EQ(found[i].part, row.expected[i].part) << row.scenario << " " << i;
    }
  }
  // Without a pre-cam the base circle also lies before the rise, at 0; a rise past 180 degrees
  // has no fall and no base circle after it.
  const std::vector<UndercutRange> late =
      find_undercut(small_table({{1, 1, 0, 1}, {2, 2, 0, 1}}), -1);
  ASSERT_EQ(late.size(), 2u);
  EXPECT_EQ(late[0].from, 0);
  EXPECT_EQ(late[0].to, 0);
  EXPECT_EQ(late[0].part, P::BaseCircle);
  EXPECT_EQ(late[1].from, 4);  // 2 * 2 - 1 + 1
  EXPECT_EQ(late[1].to, 359);
  const std::vector<UndercutRange> long_rise =
      find_undercut(small_table({{200, 1, 0, -5}, {201, 1, 0, -5}}), -1);
  ASSERT_EQ(long_rise.size(), 2u);
  EXPECT_EQ(long_rise[0].part, P::BaseCircle);  // 0 to 199
  EXPECT_EQ(long_rise[0].to, 199);
  EXPECT_EQ(long_rise[1].from, 200);
  EXPECT_EQ(long_rise[1].to, 201);
}

// The event drawn in lift.svg, worked by hand for three rows: base circle from -1 (a tenth of the
// rise, at least a degree), the rows, the mirror image at 2 * 2 - phi, base circle to 5.
TEST(LiftEvent, BaseCircleRiseAndMirroredFall) {
  const std::vector<MotionRow> rows = small_table({{0, 0, 0, 2}, {1, 1, 3, 1}, {2, 3, 0, -3}});
  const LiftEvent event = lift_event(rows);
  EXPECT_EQ(event.from, -1);
  EXPECT_EQ(event.to, 5);
  EXPECT_EQ(event.top, 2);
  EXPECT_TRUE(event.mirrored);
  struct Point {
    double phi, value;
    bool fall;
  };
  const auto points_of = [&](LiftCurve curve) {
    std::vector<Point> points;
    visit_curve(rows, event, curve, [&](double phi, double value, bool fall) {
      points.push_back({phi, value, fall});
    });
    return points;
  };
  const double step = 3.1416 / 180;  // one degree of the law's angle
  struct Row {
    const char* scenario;
    LiftCurve curve;
    std::vector<Point> expected;
  };
  const Row cases[] = {
      // Zero on the base circle, then the full acceleration at phi = 0: a jump, drawn upright.
      {"acceleration",
       LiftCurve::Acceleration,
       {{-1, 0, false},
        {0, 0, false},
        {0, 2, false},
        {1, 1, false},
        {2, -3, false},
        {2, -3, true},
        {2, -3, true},
        {3, 1, true},
        {4, 2, true},
        {4, 0, true},
        {5, 0, true}}},
      {"velocity reversed on the fall",
       LiftCurve::Velocity,
       {{-1, 0, false},
        {0, 0, false},
        {0, 0, false},
        {1, 3, false},
        {2, 0, false},
        {2, 0, true},
        {2, 0, true},
        {3, -3, true},
        {4, 0, true},
        {4, 0, true},
        {5, 0, true}}},
      {"jerk between rows, reversed on the fall",
       LiftCurve::Jerk,
       {{-1, 0, false},
        {0, 0, false},
        {0.5, -1 / step, false},
        {1.5, -4 / step, false},
        {1.5, -4 / step, true},
        {2.5, 4 / step, true},
        {3.5, 1 / step, true},
        {4, 0, true},
        {5, 0, true}}},
  };
  for (const Row& row : cases) {
    const std::vector<Point> points = points_of(row.curve);
    ASSERT_EQ(points.size(), row.expected.size()) << row.scenario;
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].phi, row.expected[i].phi) << row.scenario << " " << i;
      EXPECT_DOUBLE_EQ(points[i].value, row.expected[i].value) << row.scenario << " " << i;
      EXPECT_EQ(points[i].fall, row.expected[i].fall) << row.scenario << " " << i;
    }
  }
  // Past 180 degrees no fall fits: the picture ends at the top.
  const LiftEvent long_rise = lift_event(small_table({{0, 0, 0, 0}, {200, 1, 0, 0}}));
  EXPECT_FALSE(long_rise.mirrored);
  EXPECT_EQ(long_rise.from, -20);
  EXPECT_EQ(long_rise.to, 200);
}

TEST(ScaleBar, ARoundLengthUpToAThirdOfTheRadius) {
  struct Row {
    double largest, length;
  };
  const Row rows[] = {{27.300005, 5},
                      {3, 1},
                      {0.05, 0.01},
                      {600, 200},
                      {1e6, 2e5},
                      {0, 0},
                      {-3, 0},
                      {std::numeric_limits<double>::infinity(), 0},
                      {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(scale_bar_length(row.largest), row.length) << row.largest;
  }
}

TEST_F(ExampleCam, CamPictureHasScaleBarReferenceAndRotation) {
  OutputStream out;
  std::string svg;
  out.attach_memory(&svg);
  write_cam_svg(out, contour, 18, {}, Language::English);
  out.flush();
  // 5 length units at 340 page units for the largest radius, 27.300005: 62.27 page units.
  EXPECT_TRUE(contains(svg, "width=\"62.27\" height=\"4\""));
  EXPECT_TRUE(contains(svg, ">5 (length unit of f0.txt)<"));
  EXPECT_TRUE(contains(svg, "class=\"phi0\""));
  EXPECT_TRUE(contains(svg, ">phi=0: follower axis<"));
  EXPECT_TRUE(contains(svg, "class=\"rotation\""));
  EXPECT_FALSE(contains(svg, "class=\"undercut\""));
}

TEST(PlovinaChecks, ParametersTheDrawingsUse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* scenario;
    CamParameters p;
    const char* name;  // nullptr: none
  };
  const Row rows[] = {
      {"the example", {30, 35, 30, 45, 0.3, 9, 0.9, 18}, nullptr},
      {"RG undefined", {30, 35, 30, 45, 0.3, 9, 0.9, nan}, "RG"},
      {"RG infinite", {30, 35, 30, 45, 0.3, 9, 0.9, -inf}, "RG"},
      {"a span infinite", {30, inf, 30, 45, 0.3, 9, 0.9, 18}, "PHI1"},
      {"the first of two", {30, 35, 30, nan, 0.3, 9, 0.9, nan}, "PHI3"},
      {"heights reach the drawings through the table",
       {30, 35, 30, 45, nan, inf, nan, 18},
       nullptr},
  };
  for (const Row& row : rows) {
    const auto problem = first_non_finite(row.p);
    if (row.name == nullptr) {
      EXPECT_FALSE(problem.has_value()) << row.scenario;
    } else {
      ASSERT_TRUE(problem.has_value()) << row.scenario;
      EXPECT_STREQ(problem->name, row.name) << row.scenario;
    }
  }
  struct Shortfall {
    double PHI3, degrees;
  };
  const Shortfall shortfalls[] = {{45, 0},  {45.5, 0.5}, {45.25, 0.25}, {1.75, 0.75},
                                  {0.5, 0}, {-2.5, 0},   {nan, 0},      {3e9 + 0.5, 0}};
  for (const Shortfall& row : shortfalls) {
    CamParameters p{30, 35, 30, row.PHI3, 0.3, 9, 0.9, 18};
    EXPECT_EQ(top_shortfall(p), row.degrees) << row.PHI3;
  }
}

}  // namespace
}  // namespace tarvek::plovina
