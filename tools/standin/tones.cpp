/*
 * Turns an index or a voice into a list of sine notes, and such a list into samples. The tune
 * functions take their pitches from scale(); sampleOf() adds up the notes sounding at one frame;
 * writeTune() hands it to the media writer as a callback. The same arguments give the same tune,
 * as nothing is kept between calls.
 */
#include "tools/standin/tones.h"

#include <algorithm>
#include <cmath>

#include "tools/common/media_writer.h"

namespace standin {

namespace {

constexpr double kRate = 44100;

// A pentatonic scale from `base`, step by step (wrapping into higher octaves).
double scale(double base, std::size_t step) {
  // Semitones above the octave's first note. Step 7 is octave 1, entry 2: base * 2^(1 + 4/12).
  static const int semitones[] = {0, 2, 4, 7, 9};
  const std::size_t octave = step / 5;
  return base * std::pow(2.0, static_cast<double>(octave) + semitones[step % 5] / 12.0);
}

}  // namespace

Tune musicTune(std::size_t index) {
  Tune t{4.0, {}};
  const double base = scale(130.8, index);
  for (int i = 0; i < 16; ++i) {
    // The stride of 1, 2 or 3 shares no factor with 5, so five notes in a row touch all five
    // steps. The second half plays two steps higher.
    const std::size_t step = static_cast<std::size_t>((i * (index % 3 + 1)) % 5 + (i / 8) * 2);
    t.notes.push_back({i * 0.25, 0.24, scale(base, step), 0.18});
  }
  t.notes.push_back({0, 4.0, base / 2, 0.08});
  return t;
}

Tune ambienceTune(std::size_t index) {
  const double base = scale(82.4, index);
  return {3.0, {{0, 3.0, base, 0.12}, {0, 3.0, base * 1.5, 0.06}, {0.5, 2.0, base * 3.01, 0.03}}};
}

Tune effectTune(std::size_t index) {
  // The wrap keeps pitches below half the sample rate: step 24 is about 14.1 kHz, its second note
  // about 17.7 kHz.
  const double hz = scale(523, index % 25);
  return {0.2, {{0, 0.09, hz, 0.35}, {0.09, 0.1, hz * 1.26, 0.25}}};
}

Tune walkingTune(std::size_t index) {
  const double hz = scale(110, index);
  Tune t{0.8, {}};
  for (int i = 0; i < 4; ++i) t.notes.push_back({i * 0.2, 0.07, hz * (i % 2 ? 1.12 : 1), 0.4});
  return t;
}

Tune examineTune(std::size_t index) {
  const double hz = scale(330, index % 20);
  return {0.5, {{0, 0.45, hz, 0.25}, {0.05, 0.4, hz * 2, 0.08}}};
}

Tune remarkTune(int index, bool marked) {
  const double hz = scale(196, static_cast<std::size_t>(index) % 10);
  const double second = marked ? hz * 0.84 : hz * 1.19;
  return {0.7, {{0, 0.3, hz, 0.3}, {0.32, 0.35, second, 0.3}}};
}

Tune voiceTune(std::size_t voice, double seconds) {
  const double base = scale(150, voice * 2 % 15);
  Tune t{seconds, {}};
  // Syllables of a fifth of a second with a short gap, the pitch moving
  // about the voice's note as speech does.
  static const int steps[] = {0, 2, 1, 3, 1, 0, 2, 4, 1, 2};
  int i = 0;
  // A last syllable with 0.12 seconds or less left is dropped: 0.5 seconds holds two, at 0 and
  // 0.22.
  for (double at = 0; at + 0.12 < seconds; at += 0.22, ++i) {
    const double length = std::min(0.18, seconds - at);
    t.notes.push_back({at, length, scale(base, static_cast<std::size_t>(steps[i % 10])), 0.22});
  }
  return t;
}

Tune surpriseTune(std::size_t voice, std::size_t index) {
  const double base = scale(196, voice * 2 % 15 + index);
  return {0.45, {{0, 0.15, base, 0.3}, {0.14, 0.28, base * 1.5, 0.3}}};
}

float sampleOf(const Tune& tune, std::int64_t frame, int ch) {
  const double t = static_cast<double>(frame) / kRate;
  double v = 0;
  for (const Note& n : tune.notes) {
    const double into = t - n.start;
    if (into < 0 || into >= n.length) continue;
    // Rises over 10 ms and falls over 30 ms, so a note starts and ends at silence instead of
    // clicking.
    const double fade = std::min({1.0, into / 0.01, (n.length - into) / 0.03});
    v += n.level * fade * std::sin(2 * M_PI * n.hz * into);
  }
  // A little apart on the two sides, so that the pan of a channel is heard.
  return static_cast<float>(std::clamp(v * (ch == 0 ? 1.0 : 0.85), -1.0, 1.0));
}

bool writeTune(const std::filesystem::path& path, const Tune& tune) {
  media::AudioSpec spec;
  spec.rate = static_cast<int>(kRate);
  spec.channels = 2;
  spec.seconds = tune.seconds;
  spec.tone = [&tune](std::int64_t frame, int ch) { return sampleOf(tune, frame, ch); };
  return media::writeMedia(path, "mp3", &spec, nullptr);
}

}  // namespace standin
