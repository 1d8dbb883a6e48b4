#pragma once
// The zoom steps of a timing view and what one row reads at each, for the
// row benchmarks and their baselines. Zoom index 0-5 shows 50, 20, 10, 5, 2
// and 1 pixels per sample, index 6-12 shows 2, 5, 10, 20, 50, 100 and 200
// samples per pixel ("Magnify 1/200").

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zoom {

inline constexpr int Steps = 13;
inline constexpr int Factor[Steps] = {50, 20, 10, 5, 2, 1, 2, 5, 10, 20, 50, 100, 200};

inline bool zoomedIn(int step) { return step <= 5; }

// Samples one plane of a channel row of `columns` pixels reads: zoomed out Z
// per column from the sample before the first shown, plus the first of the
// next column; zoomed in one per Z columns, plus the one a column offset
// brings in from the left.
inline std::int64_t channelRowSamples(int step, int columns) {
  const int z = Factor[step];
  return zoomedIn(step) ? (columns + z - 1) / z + 1 : std::int64_t(columns) * z + 1;
}

// A bus row runs 150 columns past the row and reads one sample per step from
// each plane of its group: a step is one column zoomed out (samples Z apart)
// and Z columns zoomed in (samples side by side); one step more than the
// columns need.
inline std::int64_t busRowSteps(int step, int columns) {
  const int end = columns + 150;
  return zoomedIn(step) ? (end + Factor[step] - 1) / Factor[step] + 1 : end + 1;
}
inline std::int64_t busRowStride(int step) { return zoomedIn(step) ? 1 : Factor[step]; }

// memchr over the samples a bus row reads on one plane: `count` bytes, one
// every `stride` bytes. The baseline of a bus row, whose bytes are not
// contiguous once the view is zoomed out.
inline const std::uint8_t* stridedMemchr(const std::uint8_t* p, std::int64_t stride, std::int64_t count,
                                         std::uint8_t byte) {
  if (stride == 1) return static_cast<const std::uint8_t*>(std::memchr(p, byte, std::size_t(count)));
  for (std::int64_t i = 0; i < count; ++i)
    if (p[i * stride] == byte) return p + i * stride;
  return nullptr;
}

// Every zoom index, for ArgsProduct.
inline std::vector<std::int64_t> everyStep() { return benchmark::CreateDenseRange(0, Steps - 1, 1); }

}  // namespace zoom
