// Reading the motion table f1.txt back: the header and one row per tabulated step.
#pragma once

#include <cstdint>
#include <vector>

#include "io/input_stream.hpp"

namespace tarvek::plovina {

struct MotionRow {
  std::int64_t phi = 0;  // global cam angle, degrees
  double s = 0;          // lift
  double v = 0;          // velocity, lift per radian
  double a = 0;          // acceleration, lift per radian squared
};

struct MotionTable {
  enum class Problem { None, NotARow, NotFinite };
  std::vector<MotionRow> rows;
  Problem problem = Problem::None;
  int line = 0;  // the line (from 1) that has the problem
};

// Line 1 must be one of tarvek's two headers; every further line a row "phi s v a" with finite
// values. Reading stops at the first line that is not.
MotionTable read_motion_table(InputStream& stream);

}  // namespace tarvek::plovina
