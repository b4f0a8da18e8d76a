// MP3 sounds: the compressed bytes stay in memory and every channel decodes
// them as it plays, through its own decoder reading from that memory. MP3s
// not at 44.1 kHz are resampled; mono is played on both sides.
#include <mpg123.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/core/trace.h"
#include "runtime/sound/source.h"

namespace rt::sound {
namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The bytes as a file for mpg123's reader callbacks.
struct MemoryFile {
  // Holds a share of the compressed bytes, so they stay alive for as long as a decoder can read
  // them.
  Bytes bytes;
  // Stays within 0 to the byte count: memorySeek rejects targets outside that range and memoryRead
  // moves it only by what it copied.
  off_t pos = 0;
};

// Copies at most what is left and advances by that much. With 10 bytes left, a request for 64
// gives 10 and the next gives 0, which mpg123 takes as the end of the file.
mpg123_ssize_t memoryRead(void* handle, void* buf, size_t n) {
  auto* f = static_cast<MemoryFile*>(handle);
  const auto size = static_cast<off_t>(f->bytes->size());
  const auto take = static_cast<size_t>(std::max<off_t>(0, std::min<off_t>(static_cast<off_t>(n), size - f->pos)));
  if (take > 0) std::memcpy(buf, f->bytes->data() + f->pos, take);
  f->pos += static_cast<off_t>(take);
  return static_cast<mpg123_ssize_t>(take);
}

// Returns the new offset from the start, or -1 with the position unchanged. The exact end is a
// valid target: a seek of 0 from SEEK_END gives the size, and a read from there returns 0.
off_t memorySeek(void* handle, off_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  const auto size = static_cast<off_t>(f->bytes->size());
  off_t base = 0;
  if (whence == SEEK_CUR) base = f->pos;
  else if (whence == SEEK_END) base = size;
  else if (whence != SEEK_SET) return -1;
  const off_t to = base + offset;
  if (to < 0 || to > size) return -1;
  f->pos = to;
  return to;
}

struct HandleDeleter {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// One open mpg123 decoder over the bytes, decoding float stereo at the file's
// own rate.
struct Decoder {
  // Declared before the handle so that it is destroyed after it, since closing the handle may
  // still use the reader. It lives on the heap because mpg123 keeps its raw address, which has to
  // stay the same when the Decoder is moved.
  std::unique_ptr<MemoryFile> file;
  Handle h;
  long rate = 0;
};

// Fills `d` and returns true once the first frame's format is known. On false, `error` holds the
// reason and `d` may be half set up; its destructor cleans up either way.
bool openDecoder(const Bytes& bytes, Decoder& d, std::string& error) {
  // A function-local static runs the library's initialisation once, even if several threads arrive
  // here together.
  static const int initialised = mpg123_init();
  (void)initialised;
  int err = MPG123_OK;
  d.h.reset(mpg123_new(nullptr, &err));
  if (!d.h) {
    error = mpg123_plain_strerror(err);
    return false;
  }
  mpg123_handle* h = d.h.get();
  // Replaces every flag: no automatic resampling (swresample does it better),
  // gapless playback so loops and positions line up with the encoded audio.
  mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_STEREO, 0);
  // Clears the accepted formats, then allows just stereo float at each rate the library lists. The
  // decoder thus keeps the file's rate but can't pick another sample type, which the cursor's
  // float buffers depend on.
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);

  d.file = std::make_unique<MemoryFile>();
  d.file->bytes = bytes;
  int channels = 0, encoding = 0;
  if (mpg123_replace_reader_handle(h, memoryRead, memorySeek, nullptr) != MPG123_OK ||
      mpg123_open_handle(h, d.file.get()) != MPG123_OK ||
      mpg123_getformat(h, &d.rate, &channels, &encoding) != MPG123_OK) {
    error = mpg123_strerror(h);
    return false;
  }
  if (channels != 2 || encoding != MPG123_ENC_FLOAT_32 || d.rate <= 0) {
    error = "unsupported output format";
    return false;
  }
  return true;
}

// Converts a frame count at `rate` to the mixer's rate, rounded to nearest: 1000 frames at 22050
// Hz become 2000. Equal rates skip the floating-point step and stay exact.
std::int64_t toOutputFrames(std::int64_t nativeFrames, long rate) {
  if (rate == SAMPLE_RATE) return nativeFrames;
  return static_cast<std::int64_t>(std::llround(static_cast<double>(nativeFrames) * SAMPLE_RATE / rate));
}

struct SwrDeleter {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

// One playback position in an MP3. Frames go straight from mpg123 to the caller when the rates
// match, otherwise through native_ and the resampler. Positions are in output frames in both
// cases.
class Mp3Cursor final : public SoundCursor {
 public:
  explicit Mp3Cursor(Decoder d) : d_(std::move(d)) {
    if (d_.rate != SAMPLE_RATE) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      SwrContext* s = nullptr;
      swr_alloc_set_opts2(&s, &stereo, AV_SAMPLE_FMT_FLT, SAMPLE_RATE, &stereo, AV_SAMPLE_FMT_FLT,
                          static_cast<int>(d_.rate), 0, nullptr);
      swr_.reset(s);
      if (swr_ && swr_init(swr_.get()) < 0) swr_.reset();
    }
  }

  // Has to be checked before reading: without a resampler, read() takes the native path and would
  // hand out frames at the file's own rate.
  bool ok() const { return d_.rate == SAMPLE_RATE || swr_ != nullptr; }

  void seek(std::int64_t frame) override {
    frame = std::max<std::int64_t>(0, frame);
    // Truncates to a native frame: at 22050 Hz, output frame 101 maps to 50.
    const auto native = d_.rate == SAMPLE_RATE
                            ? frame
                            : static_cast<std::int64_t>(static_cast<double>(frame) * d_.rate / SAMPLE_RATE);
    const off_t got = mpg123_seek(d_.h.get(), static_cast<off_t>(native), SEEK_SET);
    // If mpg123 lands where asked, the requested frame is kept as the position, since converting
    // back would turn 101 into 100. If it lands elsewhere, the position comes from where it really
    // is.
    pos_ = got < 0 ? 0 : (native == static_cast<std::int64_t>(got) ? frame : toOutputFrames(got, d_.rate));
    // A failed seek makes later reads return nothing, so a channel that loops back to 0 sees an
    // empty pass and ends instead of looping forever.
    done_ = got < 0;
    if (swr_) {
      // Closing and reopening drops the samples buffered from before the seek, which would
      // otherwise be heard at the new place. The tail may then be flushed again at the next end.
      swr_close(swr_.get());
      swr_init(swr_.get());
      flushed_ = false;
    }
  }

  std::size_t read(float* out, std::size_t frames) override {
    const std::size_t n = swr_ ? readResampled(out, frames) : readNative(out, frames);
    pos_ += static_cast<std::int64_t>(n);
    return n;
  }

  std::int64_t position() const override { return pos_; }

 private:
  // Reads native frames; stops early only at the end (or a fatal error).
  std::size_t readNative(float* out, std::size_t frames) {
    std::size_t filled = 0;
    while (filled < frames && !done_) {
      size_t bytes = 0;
      const int r = mpg123_read(d_.h.get(), reinterpret_cast<unsigned char*>(out + 2 * filled),
                                (frames - filled) * 2 * sizeof(float), &bytes);
      // Counted before the status is looked at, so samples that arrive together with the end or an
      // error are kept. A new-format status may bring no bytes and just goes round again.
      filled += bytes / (2 * sizeof(float));
      if (r == MPG123_DONE) {
        done_ = true;
      } else if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
        trace("[Sound.mp3]", "decoding stopped:", mpg123_strerror(d_.h.get()));
        done_ = true;
      }
    }
    return filled;
  }

  // Fills `out` from the resampler, feeding it one native_ buffer at a time when it has nothing
  // ready. It returns short only at the end of the sound or on a resampler error, which the mixer
  // reads as the end of a pass.
  std::size_t readResampled(float* out, std::size_t frames) {
    std::size_t filled = 0;
    while (filled < frames) {
      auto* o = reinterpret_cast<std::uint8_t*>(out + 2 * filled);
      const int want = static_cast<int>(frames - filled);
      // Output the resampler still holds, before feeding it more. (A null
      // input would flush it instead.)
      const auto* held = reinterpret_cast<const std::uint8_t*>(native_.data());
      int got = swr_convert(swr_.get(), &o, want, &held, 0);
      if (got > 0) {
        filled += static_cast<std::size_t>(got);
        continue;
      }
      const std::size_t in = done_ ? 0 : readNative(native_.data(), native_.size() / 2);
      if (in == 0) {
        // Nothing is left to decode and the tail was already requested, so the read ends here.
        // Without this flag the loop would flush forever.
        if (flushed_) break;
        flushed_ = true;  // the end: let the resampler give out its tail
        got = swr_convert(swr_.get(), &o, want, nullptr, 0);
      } else {
        const auto* inp = reinterpret_cast<const std::uint8_t*>(native_.data());
        // May give 0 frames while the resampler fills its filter; the loop then feeds it more.
        got = swr_convert(swr_.get(), &o, want, &inp, static_cast<int>(in));
      }
      if (got < 0) break;
      filled += static_cast<std::size_t>(got);
    }
    return filled;
  }

  Decoder d_;
  std::unique_ptr<SwrContext, SwrDeleter> swr_;
  // Interleaved stereo, 1152 frames at the file's rate.
  std::array<float, 2 * 1152> native_{};
  std::int64_t pos_ = 0;
  bool done_ = false;
  bool flushed_ = false;
};

class Mp3Sound final : public SoundSource {
 public:
  Mp3Sound(Bytes bytes, std::int64_t frames) : bytes_(std::move(bytes)), frames_(frames) {}

  std::int64_t lengthFrames() const override { return frames_; }

  // Each call builds a separate decoder over the shared bytes, so channels playing the same sound
  // don't disturb each other's position. Returns null on failure, and play() then returns null as
  // well.
  std::unique_ptr<SoundCursor> open() const override {
    Decoder d;
    std::string error;
    if (!openDecoder(bytes_, d, error)) {
      trace("[Sound.mp3]", "cannot open:", error);
      return nullptr;
    }
    auto c = std::make_unique<Mp3Cursor>(std::move(d));
    if (!c->ok()) {
      trace("[Sound.mp3]", "cannot resample");
      return nullptr;
    }
    return c;
  }

 private:
  Bytes bytes_;
  std::int64_t frames_;
};

}  // namespace

// Opens a decoder just to check the data and measure it; it is closed on return, and playback
// opens its own.
std::shared_ptr<SoundSource> makeMp3Sound(std::vector<std::uint8_t> bytes) {
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  Decoder d;
  std::string error;
  if (shared->empty() || !openDecoder(shared, d, error)) {
    trace("[Sound.mp3]", "not an MP3:", shared->empty() ? std::string("no bytes") : error);
    return nullptr;
  }
  // Reads every frame header (no decoding) for the exact length.
  if (mpg123_scan(d.h.get()) != MPG123_OK) {
    trace("[Sound.mp3]", "not an MP3:", mpg123_strerror(d.h.get()));
    return nullptr;
  }
  const off_t native = mpg123_length(d.h.get());
  // Zero means no audio and a negative value is mpg123's error result; both are refused.
  if (native <= 0) {
    trace("[Sound.mp3]", "not an MP3:", "no audio frames");
    return nullptr;
  }
  return std::make_shared<Mp3Sound>(std::move(shared), toOutputFrames(native, d.rate));
}

}  // namespace rt::sound
