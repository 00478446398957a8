// The run's steps rendered in blocks on several threads: whatever the blocks and the threads,
// every byte of the console and both tables is that of one block per division on one thread.
#include "app/tabulate.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/run.hpp"
#include "io/memory_files.hpp"

namespace tarvek {
namespace {

struct Outputs {
  int status = -1;
  std::string console, f1, f2;
};

Outputs run_with(const std::string& f0, const RenderOptions& render) {
  MemoryFiles files;
  files.files["f0.txt"] = f0;
  Outputs out;
  OutputStream console;
  console.attach_memory(&out.console);
  out.status = run_tarvek(files, console, render);
  console.flush();
  out.f1 = files.files["f1.txt"];
  out.f2 = files.files["f2.txt"];
  return out;
}

TEST(Tabulate, BlocksAndThreadsLeaveEveryByteAsItIs) {
  struct Case {
    const char* scenario;
    const char* f0;
  };
  const Case cases[] = {
      {"the example", "ENGLISH\n30 35 30 45 0.3 9 0.9 18\n"},
      {"German", "DEUTSCH\n30 35 30 45 0.3 9 0.9 18\n"},
      {"odd spans move the milling rows", "ENGLISH\n31 35 29 45 0.3 9 0.9 18\n"},
      {"fractional spans", "ENGLISH\n30.7 35.2 29.9 45.5 0.3 9 0.9 18\n"},
      {"a division without steps", "ENGLISH\n30 0 30 45 0.3 9 0.9 18\n"},
      {"no pre-cam", "ENGLISH\n-1 35 30 45 0 9 0 18\n"},
      {"only the pre-cam", "ENGLISH\n40 -3 nan 1e300 0.3 9 0.9 18\n"},
      {"thousands of rows", "ENGLISH\n2000 3001 2500 4000 0.3 9 0.9 18\n"},
  };
  // One block per division on the run's own thread: the steps one after another.
  const RenderOptions whole{0, std::int64_t{1} << 40};
  const RenderOptions variants[] = {{0, 1}, {1, 1}, {1, 7}, {2, 64}, {3, 2048}, {8, 5}};
  for (const Case& c : cases) {
    const Outputs expected = run_with(c.f0, whole);
    ASSERT_EQ(expected.status, 0) << c.scenario;
    for (const RenderOptions& render : variants) {
      const Outputs got = run_with(c.f0, render);
      const std::string where = std::string(c.scenario) + ", " + std::to_string(render.threads) +
                                " threads, blocks of " + std::to_string(render.steps_per_block);
      EXPECT_EQ(got.status, expected.status) << where;
      EXPECT_EQ(got.console, expected.console) << where;
      EXPECT_EQ(got.f1, expected.f1) << where;
      EXPECT_EQ(got.f2, expected.f2) << where;
    }
  }
}

}  // namespace
}  // namespace tarvek
