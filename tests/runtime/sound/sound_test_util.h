#pragma once
// Helpers shared by the sound tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/sound/mixer.h"
#include "runtime/sound/source.h"

namespace zmtest {

// Headerless float PCM bytes (little-endian) from interleaved stereo samples.
inline std::vector<std::uint8_t> pcmBytes(const std::vector<float>& stereo) {
  std::vector<std::uint8_t> out(stereo.size() * 4);
  for (std::size_t i = 0; i < stereo.size(); ++i) {
    const auto bits = std::bit_cast<std::uint32_t>(stereo[i]);
    for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
  }
  return out;
}

// `ms` of a square wave: left ±l, right ±r, the sign changing every frame.
inline std::shared_ptr<rt::sound::Sound> squarePcm(double ms, float l, float r) {
  const auto frames = static_cast<std::size_t>(ms * rt::sound::SAMPLE_RATE / 1000.0);
  std::vector<float> s(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const float sign = (i % 2) ? -1.0f : 1.0f;
    s[2 * i] = sign * l;
    s[2 * i + 1] = sign * r;
  }
  return rt::sound::makePcmSound(pcmBytes(s));
}

inline std::size_t framesOf(double ms) {
  return static_cast<std::size_t>(ms * rt::sound::SAMPLE_RATE / 1000.0);
}

// Mixes `ms` offline and returns the interleaved output.
inline std::vector<float> renderMs(rt::sound::SoftMixer& m, double ms) {
  std::vector<float> out(2 * framesOf(ms));
  m.render(out);
  return out;
}

// Largest |sample| of one side (0 left, 1 right) in [from, to) frames.
inline float maxAbs(const std::vector<float>& stereo, int side, std::size_t from = 0,
                    std::size_t to = SIZE_MAX) {
  float m = 0;
  for (std::size_t i = from; i < std::min(to, stereo.size() / 2); ++i)
    m = std::max(m, std::fabs(stereo[2 * i + side]));
  return m;
}

// A file name in the test temp folder that no other test process uses.
inline std::filesystem::path scratchFile(const std::string& ext) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("zm_") + info->test_suite_name() + "_" + info->name() + "_" +
                     std::to_string(::getpid()) + ext;
  for (auto& c : name)
    if (c == '/') c = '_';
  return std::filesystem::path(::testing::TempDir()) / name;
}

}  // namespace zmtest
