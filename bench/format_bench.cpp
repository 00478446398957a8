// Per-number cost of tarvek's renderers against the C library's snprintf of the same conversion.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "io/number_format.hpp"
#include "value_sets.hpp"

namespace {

constexpr tarvek::NumberFormat kFixed{'f', 0, 6, false, false};
constexpr tarvek::NumberFormat kScientific{'E', 15, 7, true, true};

template <typename Format>
void run(benchmark::State& state, const std::vector<double>& values, Format format) {
  char buffer[512];
  std::size_t i = 0;
  for (auto _ : state) {
    format(buffer, values[i++ & (values.size() - 1)]);
    benchmark::DoNotOptimize(buffer);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

const std::vector<double> kCam = tarvek::bench::cam_values();
const std::vector<double> kAll = tarvek::bench::every_magnitude();

void tarvek_fixed(char* b, double v) {
  tarvek::format_fixed(b, v, kFixed);
}
void tarvek_scientific(char* b, double v) {
  tarvek::format_scientific(b, v, kScientific);
}
void snprintf_fixed(char* b, double v) {
  std::snprintf(b, 512, "%lf", v);
}
void snprintf_scientific(char* b, double v) {
  std::snprintf(b, 512, "%+#15.7lE", v);
}

void BM_Fixed_Cam_Tarvek(benchmark::State& s) {
  run(s, kCam, tarvek_fixed);
}
void BM_Fixed_Cam_Snprintf(benchmark::State& s) {
  run(s, kCam, snprintf_fixed);
}
void BM_Scientific_Cam_Tarvek(benchmark::State& s) {
  run(s, kCam, tarvek_scientific);
}
void BM_Scientific_Cam_Snprintf(benchmark::State& s) {
  run(s, kCam, snprintf_scientific);
}
void BM_Fixed_AllMagnitudes_Tarvek(benchmark::State& s) {
  run(s, kAll, tarvek_fixed);
}
void BM_Fixed_AllMagnitudes_Snprintf(benchmark::State& s) {
  run(s, kAll, snprintf_fixed);
}
void BM_Scientific_AllMagnitudes_Tarvek(benchmark::State& s) {
  run(s, kAll, tarvek_scientific);
}
void BM_Scientific_AllMagnitudes_Snprintf(benchmark::State& s) {
  run(s, kAll, snprintf_scientific);
}

BENCHMARK(BM_Fixed_Cam_Tarvek);
BENCHMARK(BM_Fixed_Cam_Snprintf);
BENCHMARK(BM_Scientific_Cam_Tarvek);
BENCHMARK(BM_Scientific_Cam_Snprintf);
BENCHMARK(BM_Fixed_AllMagnitudes_Tarvek);
BENCHMARK(BM_Fixed_AllMagnitudes_Snprintf);
BENCHMARK(BM_Scientific_AllMagnitudes_Tarvek);
BENCHMARK(BM_Scientific_AllMagnitudes_Snprintf);

}  // namespace

BENCHMARK_MAIN();
