// tarvek, then plovina, as a designer runs them; the pictures and the DXF checked by real readers:
// Python's XML parser, librsvg's rsvg-convert and ezdxf.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e_sandbox.hpp"

namespace tarvek {
namespace {

using testing::Sandbox;

// A reader this test needs. CI installs them all, so there a missing one is a failure.
bool have(const char* command) {
  const std::string probe = std::string("command -v ") + command + " >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

#define REQUIRE_TOOL(check, name)                                             \
  do {                                                                        \
    if (!(check)) {                                                           \
      if (std::getenv("CI") != nullptr) FAIL() << name << " is missing";      \
      GTEST_SKIP() << name << " is not installed (bash .ci/run installs it)"; \
    }                                                                         \
  } while (false)

constexpr const char* kPython = "/usr/bin/python3";

class PlovinaE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    box.write("f0.txt", "ENGLISH\n30 35 30 45 0.3 9 0.9 18\n");
    ASSERT_EQ(box.run(TARVEK_BINARY), 0);
    ASSERT_EQ(box.run(PLOVINA_BINARY), 0);
    ASSERT_EQ(box.errors(), "");
  }
  // Runs a shell command in the sandbox; returns its status, keeps its output.
  int shell(const std::string& command) { return box.run("/bin/sh", "-c '" + command + "'"); }
  Sandbox box;
};

TEST_F(PlovinaE2E, NamesTheFilesItWrote) {
  ASSERT_EQ(box.run(PLOVINA_BINARY), 0);
  for (const char* name : {"lift.svg", "cam.svg", "contour.csv", "contour.dxf"}) {
    EXPECT_NE(box.console().find(std::string("written: ") + name + "\n"), std::string::npos);
    EXPECT_TRUE(box.exists(name)) << name;
    EXPECT_FALSE(box.exists(std::string(name) + ".tmp")) << name;
  }
}

TEST_F(PlovinaE2E, PicturesAreWellFormedXml) {
  REQUIRE_TOOL(have(kPython), "python3");
  for (const char* name : {"lift.svg", "cam.svg"}) {
    EXPECT_EQ(shell(std::string(kPython) +
                    " -c \"import sys, xml.etree.ElementTree as ET; "
                    "root = ET.parse(sys.argv[1]).getroot(); print(root.tag)\" " +
                    name),
              0)
        << name << box.errors();
    EXPECT_EQ(box.console(), "{http://www.w3.org/2000/svg}svg\n") << name;
  }
}

TEST_F(PlovinaE2E, PicturesRender) {
  REQUIRE_TOOL(have("rsvg-convert"), "rsvg-convert (librsvg2-bin)");
  for (const char* name : {"lift", "cam"}) {
    const std::string svg = std::string(name) + ".svg", png = std::string(name) + ".png";
    EXPECT_EQ(shell("rsvg-convert -o " + png + " " + svg), 0) << box.errors();
    EXPECT_EQ(box.errors(), "") << name;
    const std::string image = box.read(png);
    ASSERT_GT(image.size(), 1000u) << name;
    EXPECT_EQ(image.substr(1, 3), "PNG") << name;
  }
}

TEST_F(PlovinaE2E, DxfOpensAsOneClosedPolyline) {
  REQUIRE_TOOL(have(kPython) && shell(std::string(kPython) + " -c \"import ezdxf\"") == 0,
               "ezdxf (python3-ezdxf)");
  EXPECT_EQ(shell(std::string(kPython) +
                  " -c \"import ezdxf; msp = ezdxf.readfile(\\\"contour.dxf\\\").modelspace(); "
                  "lines = msp.query(\\\"POLYLINE\\\"); "
                  "print(len(lines), [len(list(p.vertices)) for p in lines], "
                  "[p.is_closed for p in lines])\""),
            0)
      << box.errors();
  EXPECT_EQ(box.console(), "1 [360] [True]\n");
}

}  // namespace
}  // namespace tarvek
