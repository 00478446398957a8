// The values the rendering benchmarks format.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace tarvek::bench {

// What cam tables hold: magnitudes from 1e-4 to 1e2, both signs.
inline std::vector<double> cam_values(std::size_t n = 4096) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> decade(-4, 1);
  std::vector<double> values(n);
  for (double& v : values) {
    v = mantissa(random) * std::pow(10.0, decade(random));
    if (random() & 1) v = -v;
  }
  return values;
}

// Finite doubles of every magnitude: random bit patterns.
inline std::vector<double> every_magnitude(std::size_t n = 4096) {
  std::mt19937_64 random(43);
  std::vector<double> values;
  while (values.size() < n) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

}  // namespace tarvek::bench
