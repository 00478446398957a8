// plovina's run in memory: the report, the files it writes, and how it stops.
#include "plovina/plovina.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "io/memory_files.hpp"
#include "plovina_in_memory.hpp"
#include "run_in_memory.hpp"

namespace tarvek::plovina {
namespace {

using tarvek::testing::contains;
using tarvek::testing::example_f0;
using tarvek::testing::ExampleCam;
using tarvek::testing::MemoryRun;
using tarvek::testing::no_temporaries;
using tarvek::testing::PlovinaRun;
using tarvek::testing::run_in_memory;
using tarvek::testing::run_plovina_on;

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
  }
  EXPECT_TRUE(no_temporaries(tarvek_run.files));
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
    EXPECT_TRUE(no_temporaries(tarvek_run.files));
  }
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

}  // namespace
}  // namespace tarvek::plovina
