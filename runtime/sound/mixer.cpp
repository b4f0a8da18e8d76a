#include "runtime/sound/mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/core/trace.h"
#include "runtime/sound/output_ring.h"
#include "runtime/sound/source.h"

namespace rt::sound {

// One channel: the public Channel plus the state the mixer works on. Every
// member is touched on the frame thread only.
class MixChannel final : public Channel {
 public:
  enum class State {
    Playing,   // producing audio
    Draining,  // produced its last sample; waiting for it to be played
    Ending,    // all played; the completion is due in this update
    Done,      // completion dispatched
    Stopped,
  };

  MixChannel(std::shared_ptr<SoundSource> sound, std::unique_ptr<SoundCursor> cursor,
             std::int64_t startFrame, int loops, double volume, double pan)
      : sound_(std::move(sound)),
        cursor_(std::move(cursor)),
        loopsLeft_(loops),
        endless_(loops == LOOP_FOREVER),
        seekable_(sound_->seekable()),
        length_(sound_->lengthFrames()),
        passFromStart_(startFrame == 0),
        volume_(volume),
        pan_(pan),
        pos_(startFrame) {}

  void stop() override {
    if (state_ == State::Done || state_ == State::Stopped) return;
    state_ = State::Stopped;
    release();
  }
  bool playing() const override { return state_ == State::Playing || state_ == State::Draining; }
  double volume() const override { return volume_; }
  void setVolume(double v) override { volume_ = v; }
  double pan() const override { return pan_; }
  void setPan(double p) override { pan_ = p; }
  double positionMs() const override { return static_cast<double>(pos_) * 1000.0 / SAMPLE_RATE; }
  double leftPeak() const override { return peakL_; }
  double rightPeak() const override { return peakR_; }

  State state() const { return state_; }
  bool free() const { return state_ == State::Done || state_ == State::Stopped; }

  // Reads up to `frames` frames, looping as asked. Fewer than asked: the
  // channel has produced its last sample (it is now Draining).
  std::size_t produce(float* out, std::size_t frames) {
    std::size_t done = 0;
    for (;;) {
      const std::size_t n = cursor_->read(out + 2 * done, frames - done);
      done += n;
      passFrames_ += static_cast<std::int64_t>(n);
      // The end of a pass shows as a short read, or (so that a sound ending
      // on a block boundary ends in that block) as the cursor at the length.
      const bool passEnded = done < frames || (seekable_ && cursor_->position() >= length_);
      if (!passEnded) break;
      // A pass from the start that gave nothing means the sound has no audio
      // at all: never loop on it.
      const bool empty = passFromStart_ && passFrames_ == 0;
      if (empty || !seekable_ || (!endless_ && --loopsLeft_ <= 0)) {
        state_ = State::Draining;
        break;
      }
      cursor_->seek(0);
      passFrames_ = 0;
      passFromStart_ = true;
      if (done == frames) break;
    }
    return done;
  }

  // The gains the channel asks for now: balance pan, negative or undefined
  // volume counts as 0.
  void targetGains(float& left, float& right) const {
    const double v = (std::isfinite(volume_) && volume_ > 0) ? volume_ : 0.0;
    const double p = std::isfinite(pan_) ? std::clamp(pan_, -1.0, 1.0) : 0.0;
    left = static_cast<float>(v * std::min(1.0, 1.0 - p));
    right = static_cast<float>(v * std::min(1.0, 1.0 + p));
  }

  // Notes what one mixed block held, to be read back once it is played.
  void mark(std::int64_t end, float peakL, float peakR) {
    const Mark m{end, std::min(peakL, 1.0f), std::min(peakR, 1.0f), cursor_->position()};
    if (state_ == State::Draining) endAt_ = end;
    if (marks_ == kMarks) {  // more in flight than expected: fold into the newest
      Mark& last = ring_[(head_ + marks_ - 1) % kMarks];
      last = Mark{m.end, std::max(last.peakL, m.peakL), std::max(last.peakR, m.peakR), m.pos};
      return;
    }
    ring_[(head_ + marks_) % kMarks] = m;
    ++marks_;
  }

  // Takes in the blocks played by `played`. True when the channel's last
  // sample has been played.
  bool resolve(std::int64_t played) {
    bool any = false;
    float l = 0, r = 0;
    while (marks_ > 0 && ring_[head_].end <= played) {
      const Mark& m = ring_[head_];
      l = std::max(l, m.peakL);
      r = std::max(r, m.peakR);
      pos_ = m.pos;
      head_ = (head_ + 1) % kMarks;
      --marks_;
      any = true;
    }
    if (any) {
      peakL_ = l;
      peakR_ = r;
    }
    return state_ == State::Draining && marks_ == 0 && endAt_ <= played;
  }

  void setEnding() {
    state_ = State::Ending;
    cursor_.reset();
    sound_.reset();
  }

  // Dispatches the completion unless the channel was stopped since it was
  // found complete. Listeners go afterwards: it never fires again.
  void complete() {
    if (state_ != State::Ending) return;
    state_ = State::Done;
    peakL_ = peakR_ = 0;
    onComplete.dispatch();
    onComplete.removeAll();
  }

  std::int64_t endAt() const { return endAt_; }

  // Gains applied at the end of the last block (ramps start there).
  float gainL = 0, gainR = 0;
  bool fresh = true;

 private:
  struct Mark {
    std::int64_t end;
    float peakL, peakR;
    std::int64_t pos;
  };
  static constexpr std::size_t kMarks = 64;

  void release() {
    cursor_.reset();
    sound_.reset();
    peakL_ = peakR_ = 0;
    marks_ = 0;
    onComplete.removeAll();
  }

  std::shared_ptr<SoundSource> sound_;
  std::unique_ptr<SoundCursor> cursor_;
  State state_ = State::Playing;
  int loopsLeft_;
  bool endless_;
  bool seekable_;
  std::int64_t length_;
  bool passFromStart_;
  std::int64_t passFrames_ = 0;
  double volume_;
  double pan_;
  std::int64_t pos_;
  double peakL_ = 0, peakR_ = 0;
  std::int64_t endAt_ = 0;
  std::array<Mark, kMarks> ring_{};
  std::size_t head_ = 0, marks_ = 0;
};

SoftMixer::SoftMixer(int channels)
    : slots_(static_cast<std::size_t>(std::clamp(channels, 1, MAX_CHANNELS))),
      bus_(2 * MIX_BLOCK_FRAMES),
      scratch_(2 * MIX_BLOCK_FRAMES),
      block_(2 * MIX_BLOCK_FRAMES) {}

SoftMixer::~SoftMixer() {
  for (auto& ch : slots_)
    if (ch) ch->stop();
}

std::shared_ptr<Channel> SoftMixer::play(const std::shared_ptr<Sound>& sound, double startMs,
                                         int loops, double volume, double pan) {
  auto source = std::dynamic_pointer_cast<SoundSource>(sound);
  if (!source) {
    trace("[Mixer.play]", sound ? "not a sound this mixer can play" : "no sound");
    return nullptr;
  }
  auto slot = std::find_if(slots_.begin(), slots_.end(), [](const auto& ch) { return !ch || ch->free(); });
  if (slot == slots_.end()) {
    trace("[Mixer.play]", "no free channel");
    return nullptr;
  }
  const std::int64_t length = source->lengthFrames();
  if (source->seekable() && length <= 0) {
    trace("[Mixer.play]", "empty sound");
    return nullptr;
  }
  auto cursor = source->open();
  if (!cursor) return nullptr;
  std::int64_t start = 0;
  if (source->seekable() && std::isfinite(startMs) && startMs > 0) {
    start = std::min(length, static_cast<std::int64_t>(std::llround(startMs * SAMPLE_RATE / 1000.0)));
    cursor->seek(start);
    start = cursor->position();
  }
  auto ch = std::make_shared<MixChannel>(std::move(source), std::move(cursor), start,
                                         std::max(loops, 1), volume, pan);
  *slot = ch;
  return ch;
}

void SoftMixer::mixBlock(float* out, std::size_t frames) {
  std::fill(bus_.begin(), bus_.begin() + static_cast<std::ptrdiff_t>(2 * frames), 0.0f);
  const float inv = 1.0f / static_cast<float>(frames);
  for (auto& ch : slots_) {
    if (!ch || ch->state() != MixChannel::State::Playing) continue;
    const std::size_t n = ch->produce(scratch_.data(), frames);
    float tl, tr;
    ch->targetGains(tl, tr);
    if (ch->fresh) {
      ch->gainL = tl;
      ch->gainR = tr;
      ch->fresh = false;
    }
    const float dl = (tl - ch->gainL) * inv, dr = (tr - ch->gainR) * inv;
    float gl = ch->gainL, gr = ch->gainR, pl = 0, pr = 0;
    for (std::size_t i = 0; i < n; ++i) {
      gl += dl;
      gr += dr;
      const float l = scratch_[2 * i] * gl, r = scratch_[2 * i + 1] * gr;
      bus_[2 * i] += l;
      bus_[2 * i + 1] += r;
      pl = std::max(pl, std::fabs(l));
      pr = std::max(pr, std::fabs(r));
    }
    ch->gainL = tl;
    ch->gainR = tr;
    ch->mark(mixed_ + static_cast<std::int64_t>(n), pl, pr);
  }
  for (std::size_t i = 0; i < 2 * frames; ++i) {
    const float s = bus_[i];
    out[i] = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f : (s == s ? s : 0.0f);
  }
  mixed_ += static_cast<std::int64_t>(frames);
}

void SoftMixer::render(std::span<float> stereo) {
  if (ring_) {
    trace("[Mixer.render]", "a device is attached; not mixing offline");
    return;
  }
  const std::size_t frames = stereo.size() / 2;
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(MIX_BLOCK_FRAMES, frames - done);
    mixBlock(stereo.data() + 2 * done, n);
    done += n;
  }
  played_ = mixed_;
}

void SoftMixer::pump(double ms) {
  if (ring_) {
    trace("[Mixer.pump]", "a device is attached; not mixing offline");
    return;
  }
  if (!(ms > 0)) return;
  const double exact = ms * SAMPLE_RATE / 1000.0 + carry_;
  auto frames = static_cast<std::int64_t>(std::floor(exact));
  carry_ = exact - static_cast<double>(frames);
  while (frames > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(frames, MIX_BLOCK_FRAMES));
    mixBlock(block_.data(), n);
    frames -= static_cast<std::int64_t>(n);
  }
  played_ = mixed_;
}

void SoftMixer::attachOutput(std::shared_ptr<OutputRing> ring, std::size_t leadFrames,
                             std::size_t deviceFrames) {
  ring_ = std::move(ring);
  ringBase_ = mixed_ - static_cast<std::int64_t>(ring_ ? ring_->written() : 0);
  lead_ = ring_ ? std::min(leadFrames, ring_->capacity()) : 0;
  deviceFrames_ = deviceFrames;
}

void SoftMixer::detachOutput() {
  ring_.reset();
  played_ = mixed_;
}

std::int64_t SoftMixer::framesPlayed() const {
  return ring_ ? ringBase_ + static_cast<std::int64_t>(ring_->consumed()) : played_;
}

double SoftMixer::latencyMs() const {
  return ring_ ? static_cast<double>(lead_ + deviceFrames_) * 1000.0 / SAMPLE_RATE : 0.0;
}

void SoftMixer::fillOutput() {
  for (;;) {
    const std::int64_t ahead = mixed_ - framesPlayed();
    if (ahead >= static_cast<std::int64_t>(lead_)) break;
    const std::size_t n = std::min({MIX_BLOCK_FRAMES, ring_->writable(),
                                    static_cast<std::size_t>(static_cast<std::int64_t>(lead_) - ahead)});
    if (n == 0) break;
    mixBlock(block_.data(), n);
    ring_->write(block_.data(), n);
  }
}

int SoftMixer::playingCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& ch) { return ch && ch->playing(); }));
}

void SoftMixer::update() {
  if (updating_) return;  // called again from a completion listener
  updating_ = true;
  const std::int64_t played = framesPlayed();
  // Completions are collected first and dispatched last, from a local list:
  // listeners may play, stop, or even drop this mixer.
  std::array<std::shared_ptr<MixChannel>, MAX_CHANNELS> ending;
  std::size_t count = 0;
  for (auto& ch : slots_) {
    if (!ch) continue;
    if (ch->free()) {
      ch.reset();
    } else if (ch->resolve(played)) {
      ch->setEnding();
      ending[count++] = std::move(ch);
    }
  }
  if (ring_) fillOutput();
  // In the order their audio ended (ties: channel order). An insertion sort:
  // stable and allocation-free.
  for (std::size_t i = 1; i < count; ++i)
    for (std::size_t j = i; j > 0 && ending[j]->endAt() < ending[j - 1]->endAt(); --j)
      std::swap(ending[j], ending[j - 1]);
  updating_ = false;
  for (std::size_t i = 0; i < count; ++i) ending[i]->complete();
}

std::shared_ptr<SoftMixer> installDefaultServices(int channels) {
  auto m = std::make_shared<SoftMixer>(channels);
  setSoundFactory(decodeSound);
  setMixer(m);
  return m;
}

}  // namespace rt::sound
