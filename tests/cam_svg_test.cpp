// cam.svg: its scale bar and what it marks.
#include "plovina/cam_svg.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "plovina_in_memory.hpp"

namespace tarvek::plovina {
namespace {

using tarvek::testing::contains;
using tarvek::testing::ExampleCam;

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

}  // namespace
}  // namespace tarvek::plovina
