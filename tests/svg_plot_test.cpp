// The plot machinery the pictures share: round axes and the column reducer.
#include "plovina/svg_plot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace tarvek::plovina {
namespace {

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

}  // namespace
}  // namespace tarvek::plovina
