// Formats `count` values of one set with one method, for instruction counts under callgrind:
//   format_probe {tarvek|snprintf} {fixed|scientific} {cam|all} count
// The per-number cost is the difference between two counts divided by their difference.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numbers/number_format.hpp"
#include "value_sets.hpp"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: format_probe {tarvek|snprintf} {fixed|scientific} {cam|all} N\n");
    return 2;
  }
  const bool ours = std::strcmp(argv[1], "tarvek") == 0;
  const bool fixed = std::strcmp(argv[2], "fixed") == 0;
  const std::vector<double> values = std::strcmp(argv[3], "cam") == 0
                                         ? tarvek::bench::cam_values()
                                         : tarvek::bench::every_magnitude();
  const long count = std::atol(argv[4]);
  char buffer[512];
  unsigned long checksum = 0;
  for (long i = 0; i < count; ++i) {
    const double v = values[static_cast<std::size_t>(i) & (values.size() - 1)];
    if (ours) {
      // The renderers the table rows use.
      fixed ? tarvek::format_six_decimals(buffer, v) : tarvek::format_table_exponent(buffer, v);
    } else if (fixed) {
      std::snprintf(buffer, sizeof buffer, "%lf", v);
    } else {
      std::snprintf(buffer, sizeof buffer, "%+#15.7lE", v);
    }
    checksum += static_cast<unsigned char>(buffer[3]);
  }
  std::printf("%lu\n", checksum);
  return 0;
}
