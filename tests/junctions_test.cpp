// The junctions of the lift law against steps worked out by hand, and plovina's report of them.
#include "cam/junctions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plovina_in_memory.hpp"
#include "run_in_memory.hpp"

namespace tarvek {
namespace {

using tarvek::testing::contains;
using tarvek::testing::example_f0;
using tarvek::testing::MemoryRun;
using tarvek::testing::PlovinaRun;
using tarvek::testing::run_in_memory;
using tarvek::testing::run_plovina_on;

TEST(Junctions, ExampleJoinsAndKeepsOnlyTheRampStep) {
  const std::vector<Junction> j = junctions_of({30, 35, 30, 45, 0.3, 9, 0.9, 18});
  ASSERT_EQ(j.size(), 4u);
  EXPECT_TRUE(j[0].from_base_circle);
  EXPECT_EQ(j[0].after, DivisionKind::PreCam);
  // The cosine ramp starts at rest with a = H0*w0^2 = 0.3*3^2 = 2.7.
  EXPECT_EQ(j[0].velocity_step(), 0);
  EXPECT_NEAR(j[0].acceleration_step(), 2.7, 1e-12);
  // Pre-cam ends at H0*90/PHI0 = 0.9 = v0E; the main junctions join to PI's residues, the
  // largest d1*w1^2*sin(3.1416) = 17.94*(-7.35e-6) = -1.3e-4 at the end of the 1st division.
  for (std::size_t k = 1; k < 4; ++k) {
    EXPECT_LT(std::fabs(j[k].velocity_step()), 1e-5) << k;
    EXPECT_LT(std::fabs(j[k].acceleration_step()), 2e-4) << k;
  }
  EXPECT_NEAR(j[2].acceleration_step(), 1.318e-4, 1e-6);
  EXPECT_EQ(j[1].before, DivisionKind::PreCam);
  EXPECT_EQ(j[1].after, DivisionKind::Main1);
  EXPECT_EQ(j[3].after, DivisionKind::Main3);
}

TEST(Junctions, MismatchedV0eIsAVelocityStep) {
  // Pre-cam 25 degrees, H0 = 0.25: it ends at 0.25*90/25 = 0.9; the 1st division starts at 0.8.
  const std::vector<Junction> j = junctions_of({25, 33, 27, 41, 0.25, 8.5, 0.8, 16});
  ASSERT_EQ(j.size(), 4u);
  EXPECT_NEAR(j[1].v_before, 0.9, 1e-9);
  EXPECT_NEAR(j[1].v_after, 0.8, 1e-12);
  EXPECT_NEAR(j[1].velocity_step(), -0.1, 1e-9);
}

TEST(Junctions, WithoutAPreCamTheRiseStartsWithAStep) {
  // No pre-cam: the 1st division leaves the base circle at v0E.
  const std::vector<Junction> j = junctions_of({-1, 35, 30, 45, 0.3, 9, 0.9, 18});
  ASSERT_EQ(j.size(), 3u);
  EXPECT_TRUE(j[0].from_base_circle);
  EXPECT_EQ(j[0].after, DivisionKind::Main1);
  EXPECT_NEAR(j[0].velocity_step(), 0.9, 1e-12);
}

TEST(JunctionReport, NeedsNoValvetrainFile) {
  MemoryRun tarvek_run = run_in_memory("ENGLISH\n25 33 27 41 0.25 8.5 0.8 16\n");
  const PlovinaRun run = run_plovina_on(tarvek_run.files);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(contains(run.console,
                       "\njunctions of the divisions (from the lift law at each junction):\n"
                       "largest velocity step -0.100000 (lift per radian) at pre-cam/1st "
                       "division\n"
                       "largest acceleration step 3.240000 (lift per radian squared) at base "
                       "circle/pre-cam\n"
                       "WARNING: the pre-cam ends with velocity 0.900000 (H0*90/PHI0) but the 1st "
                       "division starts from v0E=0.800000: an impact on every revolution!\n"))
      << run.console;
  // The ramp's start: w0 = PI/(2*b0) = 90/25 = 3.6, a = H0*w0^2 = 0.25*12.96 = 3.24.
}

TEST(JunctionReport, TheExampleRaisesNoWarning) {
  MemoryRun tarvek_run = run_in_memory(example_f0());
  const PlovinaRun run = run_plovina_on(tarvek_run.files);
  EXPECT_TRUE(contains(run.console,
                       "largest acceleration step 2.700000 (lift per radian squared) at base "
                       "circle/pre-cam\n"));
  EXPECT_FALSE(contains(run.console, "WARNING"));
  MemoryRun no_pre_cam = run_in_memory("ENGLISH\n-1 35 30 45 0.3 9 0.9 18\n");
  EXPECT_TRUE(contains(run_plovina_on(no_pre_cam.files).console,
                       "WARNING: the velocity steps by 0.900000 at base circle/1st division: an "
                       "impact on every revolution!\n"));
}

}  // namespace
}  // namespace tarvek
