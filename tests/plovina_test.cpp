#include "plovina/plovina.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "io/memory_files.hpp"
#include "plovina/cam_profile.hpp"
#include "plovina/motion_table.hpp"
#include "plovina/pictures.hpp"
#include "run_in_memory.hpp"

namespace tarvek::plovina {
namespace {

using tarvek::testing::contains;
using tarvek::testing::example_f0;
using tarvek::testing::MemoryRun;
using tarvek::testing::run_in_memory;

struct PlovinaRun {
  int status = -1;
  std::string console;
};

PlovinaRun run_plovina_on(MemoryFiles& files) {
  PlovinaRun run;
  OutputStream console;
  console.attach_memory(&run.console);
  run.status = run_plovina(files, console);
  console.flush();
  return run;
}

std::vector<MotionRow> rows_of(const std::string& f1) {
  InputStream stream;
  stream.attach_memory(f1.data(), f1.size());
  const MotionTable table = read_motion_table(stream);
  EXPECT_EQ(table.problem, MotionTable::Problem::None);
  return table.rows;
}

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

TEST_F(ExampleCam, AccelerationHasNoJumps) {
  // Between whole degrees the jerk stays bounded: no jump of acceleration anywhere.
  double steepest = 0;
  for (const JerkPoint& j : jerk_between_rows(rows))
    steepest = std::max(steepest, std::fabs(j.jerk));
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
  const PlovinaRun run = run_plovina_on(tarvek_run.files);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(contains(run.console,
                       "...the rise reaches past 180 degrees (phi=200): no room for "
                       "its mirrored fall, no cam drawn\n"));
  EXPECT_TRUE(tarvek_run.has("lift.svg"));
  for (const char* name : {"cam.svg", "contour.csv", "contour.dxf"}) {
    EXPECT_FALSE(tarvek_run.has(name)) << name;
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
      // 1e20 and the next double, 16384 above: a round step is far below their spacing.
      "  0  +1.0000000000000000E+20  +0.0000000E+00  +1.0000000E+00\n"
      "  1  +1.0000000000000002E+20  +1.0000000E-05  +1.0000000E+00\n",
      "  0  -1.7976931E+308  +1.7976931E+308  +0.0000000E+00\n"
      "  1  +1.7976931E+308  -1.7976931E+308  +4.9406565E-324\n",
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

}  // namespace
}  // namespace tarvek::plovina
