#pragma once
// The floor of a frame: one full-stage over-composite done with cairo (a
// stage of soft-edged premultiplied pixels painted over another), measured
// in the same run as the benchmark that reports against it. Frame
// benchmarks report their multiple of it as the counter "x_floor", so their
// numbers stay comparable on a busy machine.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace zmbench {

// The median of 41 composites of a width x height stage, in milliseconds
// (measured once per size and run).
inline double floorMs(int width, int height) {
  static std::map<std::pair<int, int>, double> measured;
  auto found = measured.find({width, height});
  if (found != measured.end()) return found->second;
  cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(src));
  const int stride = cairo_image_surface_get_stride(src) / 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * stride + x] = (x + y) % 5 == 0 ? 0x80402010u : 0xFF804020u;
  cairo_surface_mark_dirty(src);
  cairo_t* cr = cairo_create(dst);
  std::vector<double> times;
  for (int i = 0; i < 41; ++i) {
    const auto t = std::chrono::steady_clock::now();
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_surface_flush(dst);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
  }
  cairo_destroy(cr);
  cairo_surface_destroy(src);
  cairo_surface_destroy(dst);
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return measured[{width, height}] = times[times.size() / 2];
}

// Times a frame benchmark's loop by hand and reports, beside Google
// Benchmark's own time, the frame's multiple of the floor for the pixels it
// composes ("x_floor": the floor times the frame's pixel load, the pixels
// it composited over the stage's, at least 1), the load ("load") and the
// floor itself ("floor_ms").
class FloorReport {
 public:
  FloorReport(benchmark::State& state, int width, int height)
      : state_(state),
        floor_(floorMs(width, height)),
        pixels_(double(width) * height),
        began_(std::chrono::steady_clock::now()) {}
  // The pixels a frame composites (the renderer's or application's count).
  void setComposed(double pixels) { load_ = std::max(1.0, pixels / pixels_); }
  // Time spent outside the frames (between PauseTiming and ResumeTiming).
  void pause() { paused_ = std::chrono::steady_clock::now(); }
  void resume() { skipped_ += std::chrono::steady_clock::now() - paused_; }
  ~FloorReport() {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began_ - skipped_)
            .count();
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
    state_.counters["x_floor"] = ms / frames / (floor_ * load_);
    state_.counters["load"] = load_;
    state_.counters["floor_ms"] = floor_;
  }

 private:
  benchmark::State& state_;
  double floor_, pixels_, load_ = 1;
  std::chrono::steady_clock::time_point began_, paused_;
  std::chrono::steady_clock::duration skipped_{};
};

}  // namespace zmbench
