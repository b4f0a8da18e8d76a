/*
 * Plays a video file or a byte buffer through FFmpeg, driven by the frame loop's advance signal.
 * Media owns the demuxer, decoders and converters: it queues video packets, decodes sound at once
 * into the StreamSound, and keeps one picture waiting and one on show. DecoderStream turns the
 * clock into a media time; update() delivers pending reports, decodes up to that time, presents a
 * new picture and checks for the end. Reports wait in pending_ until update() dispatches them, and
 * generation_ tells it when a listener has closed or replaced the stream.
 */
#include "runtime/video/decoder_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"
#include "runtime/core/trace.h"
#include "runtime/files/files.h"

namespace rt::video {
namespace {

// Sound decoded this far ahead of the picture.
constexpr double kSoundAheadSec = 0.5;
// Packets read in one frame at most: a damaged file cannot hold a frame up.
constexpr int kPacketBudget = 4000;
// Video packets waiting while sound is read ahead.
constexpr std::size_t kMaxQueuedVideo = 256;
constexpr int kIoBuffer = 32 * 1024;

std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// Where the demuxer reads from: a file or bytes in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Both calls keep FFmpeg's callback rules: read gives a byte count or a negative error, with
  // AVERROR_EOF and not 0 at the end; seek gives the new position or, for AVSEEK_SIZE, the total
  // size with the position unchanged.
  virtual int read(std::uint8_t* buf, int size) = 0;
  virtual std::int64_t seek(std::int64_t offset, int whence) = 0;  // whence may be AVSEEK_SIZE
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int read(std::uint8_t* buf, int size) override {
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(size), bytes_.size() - pos_);
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<int>(n);
  }
  std::int64_t seek(std::int64_t offset, int whence) override {
    const auto size = static_cast<std::int64_t>(bytes_.size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t base = 0;
    // AVSEEK_FORCE is a flag added to the origin, so it is masked off before the comparison. With
    // 100 bytes, SEEK_END and an offset of -10 lead to 90.
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: break;
      case SEEK_CUR: base = static_cast<std::int64_t>(pos_); break;
      case SEEK_END: base = size; break;
      default: return AVERROR(EINVAL);
    }
    const std::int64_t to = base + offset;
    if (to < 0 || to > size) return AVERROR(EINVAL);
    pos_ = static_cast<std::size_t>(to);
    return to;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::FILE* f) : f_(f) {}
  ~FileSource() override { std::fclose(f_); }
  int read(std::uint8_t* buf, int size) override {
    const std::size_t n = std::fread(buf, 1, static_cast<std::size_t>(size), f_);
    if (n > 0) return static_cast<int>(n);
    return std::ferror(f_) ? AVERROR(EIO) : AVERROR_EOF;
  }
  std::int64_t seek(std::int64_t offset, int whence) override {
    if (whence & AVSEEK_SIZE) {
      const auto here = ftello(f_);
      if (fseeko(f_, 0, SEEK_END) != 0) return AVERROR(EIO);
      const auto size = ftello(f_);
      fseeko(f_, here, SEEK_SET);
      return size;
    }
    if (fseeko(f_, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE) != 0) return AVERROR(EINVAL);
    std::clearerr(f_);
    return ftello(f_);
  }

 private:
  std::FILE* f_;
};

int ioRead(void* opaque, std::uint8_t* buf, int size) { return static_cast<ByteSource*>(opaque)->read(buf, size); }
std::int64_t ioSeek(void* opaque, std::int64_t offset, int whence) {
  return static_cast<ByteSource*>(opaque)->seek(offset, whence);
}
// Containers that name other files or URLs (playlists, references) get
// nothing: a stream reads its one file only.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char* url, int, AVDictionary**) {
  trace("[VideoStream.open]", "refusing to open a resource named by the file:", url ? url : "");
  return AVERROR(EPERM);
}

AVCodecContext* openDecoder(AVStream* st) {
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  if (!ctx) return nullptr;
  if (avcodec_parameters_to_context(ctx, st->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
    avcodec_free_context(&ctx);
    return nullptr;
  }
  ctx->pkt_timebase = st->time_base;
  return ctx;
}

}  // namespace

// Everything FFmpeg needs for one open stream. vs and as are null when the track is missing or has
// no working decoder, and the loops below test them for that. Picture and sound times are in
// seconds from the start of the media, with startSec already taken off.
struct DecoderStream::Media {
  std::unique_ptr<ByteSource> src;
  AVIOContext* io = nullptr;
  AVFormatContext* fmt = nullptr;
  AVStream* vs = nullptr;
  AVStream* as = nullptr;
  AVCodecContext* vdec = nullptr;
  AVCodecContext* adec = nullptr;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* next = nullptr;   // decoded, not yet due
  AVFrame* shown = nullptr;  // the picture on show
  AVFrame* audio = nullptr;
  std::deque<AVPacket*> videoPackets;
  bool haveNext = false;
  bool demuxEnd = false;
  bool videoFlushSent = false;
  bool videoDone = false;
  bool audioDone = false;
  bool decodedAny = false;
  bool shownChanged = false;
  bool pictureShown = false;  // since the play or the last seek
  double startSec = 0;
  double frameSec = 1.0 / 30;
  double lastVideoEnd = 0;
  double audioEnd = 0;
  double audioFrom = 0;  // sound before this (a seek target) is dropped
  std::string endNote;   // why the data ended before the container's end
  std::vector<float> audioOut;
  // Not owned: it points to the object in DecoderStream::sound_. Null when there is no sound track
  // or the converter failed.
  sound::StreamSound* sound = nullptr;

  // The demuxer is closed before the io context it reads through, and src goes last, as a member.
  // The buffer is freed through io because FFmpeg may have replaced the one allocated in open().
  ~Media() {
    for (auto* p : videoPackets) av_packet_free(&p);
    av_frame_free(&next);
    av_frame_free(&shown);
    av_frame_free(&audio);
    av_packet_free(&pkt);
    sws_freeContext(sws);
    swr_free(&swr);
    avcodec_free_context(&vdec);
    avcodec_free_context(&adec);
    avformat_close_input(&fmt);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // On failure gives null and the reason; the destructor of m frees whatever was made so far,
  // which is why each pointer starts null.
  static std::unique_ptr<Media> open(std::unique_ptr<ByteSource> src, std::string& error) {
    // Our own traces say what went wrong; the libraries' warnings stay quiet.
    static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    auto m = std::make_unique<Media>();
    m->src = std::move(src);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBuffer));
    m->io = avio_alloc_context(buffer, kIoBuffer, 0, m->src.get(), ioRead, nullptr, ioSeek);
    m->fmt = avformat_alloc_context();
    if (!m->io || !m->fmt) {
      if (!m->io) av_free(buffer);
      error = "out of memory";
      return nullptr;
    }
    m->fmt->pb = m->io;
    m->fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    m->fmt->io_open = refuseNestedOpen;
    // No protocol at all (files, network) for anything the container names;
    // nested demuxers inherit the list.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    const int opened = avformat_open_input(&m->fmt, "", nullptr, &options);
    av_dict_free(&options);
    if (int r = opened; r < 0) {
      error = "not a video file (" + avError(r) + ")";
      return nullptr;  // avformat_open_input has freed fmt
    }
    if (int r = avformat_find_stream_info(m->fmt, nullptr); r < 0) {
      error = "unreadable streams (" + avError(r) + ")";
      return nullptr;
    }
    const int vi = av_find_best_stream(m->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int ai = av_find_best_stream(m->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (vi >= 0 && (m->vdec = openDecoder(m->fmt->streams[vi]))) m->vs = m->fmt->streams[vi];
    if (ai >= 0 && (m->adec = openDecoder(m->fmt->streams[ai]))) m->as = m->fmt->streams[ai];
    // One usable track is enough: a file whose sound has no decoder still plays its picture, and
    // the other way round.
    if (!m->vs && !m->as) {
      error = vi < 0 && ai < 0 ? "no picture or sound in the file" : "no decoder for its codecs";
      return nullptr;
    }
    for (unsigned i = 0; i < m->fmt->nb_streams; ++i) {
      AVStream* st = m->fmt->streams[i];
      if (st != m->vs && st != m->as) st->discard = AVDISCARD_ALL;
    }
    m->pkt = av_packet_alloc();
    m->next = av_frame_alloc();
    m->shown = av_frame_alloc();
    m->audio = av_frame_alloc();
    // Containers may start their timestamps above 0. With a start_time of 1400000, startSec is 1.4
    // and a picture stamped 1.4 s is shown at 0.
    if (m->fmt->start_time != AV_NOPTS_VALUE) m->startSec = static_cast<double>(m->fmt->start_time) / AV_TIME_BASE;
    if (m->vs) {
      // The average rate is preferred, with r_frame_rate as the fallback; 25/1 gives a frameSec of
      // 0.04. If neither is usable the default of 1/30 stays.
      AVRational rate = m->vs->avg_frame_rate.num > 0 ? m->vs->avg_frame_rate : m->vs->r_frame_rate;
      if (rate.num > 0 && rate.den > 0) m->frameSec = av_q2d(av_inv_q(rate));
    }
    return m;
  }

  Metadata metadata() const {
    Metadata md;
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
      md.duration = static_cast<double>(fmt->duration) / AV_TIME_BASE;
    if (vdec) {
      md.width = vdec->width;
      md.height = vdec->height;
      md.frameRate = frameSec > 0 ? 1.0 / frameSec : 0;
    }
    return md;
  }

  double seconds(std::int64_t ts, const AVStream* st) const {
    return static_cast<double>(ts) * av_q2d(st->time_base) - startSec;
  }

  double framePts(const AVFrame* f) const {
    std::int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = f->pts;
    return ts == AV_NOPTS_VALUE ? lastVideoEnd : seconds(ts, vs);
  }

  // Reads one packet: video waits in a queue, sound is decoded at once.
  // False at the end of the data.
  bool readPacket(int& budget) {
    // Also false when the budget is spent, so callers test demuxEnd to tell the real end apart.
    if (demuxEnd || budget <= 0) return false;
    --budget;
    const int r = av_read_frame(fmt, pkt);
    if (r < 0) {
      if (r != AVERROR_EOF) endNote = avError(r);
      demuxEnd = true;
      // The null packet drains the frames the decoder still holds and then finishes the sound, so
      // its channel can end.
      if (adec) decodeAudio(nullptr);
      return false;
    }
    if (vs && pkt->stream_index == vs->index) {
      // The data moves to a packet of its own because pkt is used again for the next read; whoever
      // takes it off the queue frees it.
      AVPacket* held = av_packet_alloc();
      av_packet_move_ref(held, pkt);
      videoPackets.push_back(held);
    } else if (as && pkt->stream_index == as->index) {
      decodeAudio(pkt);
    }
    av_packet_unref(pkt);
    return true;
  }

  // Decodes one sound packet (null: the end) into the stream sound.
  void decodeAudio(const AVPacket* p) {
    if (audioDone) return;
    if (avcodec_send_packet(adec, p) < 0 && p) return;  // a damaged packet is skipped
    for (;;) {
      const int r = avcodec_receive_frame(adec, audio);
      if (r == AVERROR(EAGAIN)) return;
      if (r < 0) break;  // drained, or the decoder gave up
      pushAudio(audio);
      av_frame_unref(audio);
    }
    audioDone = true;
    if (sound) sound->finish();
  }

  void pushAudio(AVFrame* f) {
    if (f->sample_rate <= 0 || f->nb_samples <= 0) return;
    std::int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = f->pts;
    const double start = ts == AV_NOPTS_VALUE ? audioEnd : seconds(ts, as);
    const double end = start + static_cast<double>(f->nb_samples) / f->sample_rate;
    decodedAny = true;
    audioEnd = std::max(audioEnd, end);
    // audioEnd has moved on even when the samples are not used, so read-ahead and the end test
    // keep working without a converter. After a seek to 10 s, a block from 9.95 to 9.98 is
    // dropped, and one that spans 10 is pushed whole.
    if (end <= audioFrom || !sound) return;
    // Made from the first block pushed, which tells the decoded format. seek() frees it, so it is
    // made again afterwards.
    if (!swr) {
      AVChannelLayout in{};
      if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&in, std::max(1, f->ch_layout.nb_channels));
      else
        av_channel_layout_copy(&in, &f->ch_layout);
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      const int r = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, sound::SAMPLE_RATE, &in,
                                        static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
      av_channel_layout_uninit(&in);
      if (r < 0 || swr_init(swr) < 0) {
        trace("[VideoStream.sound]", "cannot convert the sound; playing the picture only");
        swr_free(&swr);
        sound = nullptr;
        return;
      }
    }
    // An upper bound that counts samples still held in the converter: 1024 at 48000 Hz come out as
    // about 941 at 44100, and got tells the true count.
    const int room = swr_get_out_samples(swr, f->nb_samples);
    if (room <= 0) return;
    audioOut.resize(2 * static_cast<std::size_t>(room));
    auto* out = reinterpret_cast<std::uint8_t*>(audioOut.data());
    const int got = swr_convert(swr, &out, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
    if (got > 0) sound->push(audioOut.data(), static_cast<std::size_t>(got));
  }

  // Gives the video decoder more to work on. False when there is nothing.
  bool feedVideo(int& budget) {
    // Sound packets met on the way are decoded, so looking for a picture also feeds the sound.
    while (videoPackets.empty() && !demuxEnd) {
      if (!readPacket(budget)) break;
    }
    if (!videoPackets.empty()) {
      AVPacket* p = videoPackets.front();
      const int r = avcodec_send_packet(vdec, p);
      // The packet stays at the front and is sent again after a frame has been taken out.
      if (r == AVERROR(EAGAIN)) return true;  // the decoder has frames to give first
      videoPackets.pop_front();
      av_packet_free(&p);
      return true;  // a damaged packet is skipped
    }
    // Sent once: the null packet makes the decoder give its delayed pictures and then AVERROR_EOF,
    // which sets videoDone.
    if (demuxEnd && !videoFlushSent) {
      avcodec_send_packet(vdec, nullptr);
      videoFlushSent = true;
      return true;
    }
    return false;
  }

  // Decodes up to `target` seconds: the newest picture due goes on show, and
  // the sound is kept ahead of it.
  void decodeTo(double target) {
    // Shared by both loops. When it runs out, reading stops for this call and goes on in the next
    // frame.
    int budget = kPacketBudget;
    while (vs && !videoDone) {
      // The waiting picture is looked at before more is decoded, so one that is not due stays for
      // a later call. With pictures at 0, 0.033 and 0.067 and a target of 0.05, the first two pass
      // through shown and the third waits; only the second is presented.
      if (haveNext) {
        // The first picture after a play or a seek shows at once, even when
        // the picture track starts a little after the sound.
        if (pictureShown && framePts(next) > target + 1e-9) break;
        pictureShown = true;
        // The picture counts until the end of its own time, so the last one stays on show for
        // frameSec before the stream ends.
        lastVideoEnd = std::max(lastVideoEnd, framePts(next) + frameSec);
        av_frame_unref(shown);
        av_frame_move_ref(shown, next);
        haveNext = false;
        shownChanged = true;
        continue;
      }
      const int r = avcodec_receive_frame(vdec, next);
      if (r == 0) {
        haveNext = true;
        decodedAny = true;
      } else if (r == AVERROR(EAGAIN)) {
        if (!feedVideo(budget)) break;
      } else {
        if (r != AVERROR_EOF) endNote = avError(r);
        videoDone = true;
      }
    }
    // With a target of 2.0 s, reading goes on until the sound reaches 2.5 s. It also stops at 256
    // waiting video packets, so a long gap in the sound cannot pile up pictures without limit.
    while (as && !audioDone && audioEnd < target + kSoundAheadSec && videoPackets.size() < kMaxQueuedVideo &&
           readPacket(budget)) {
    }
  }

  // The data must be read out, the decoders drained and the clock past the last picture and sound;
  // otherwise the tail would be cut off.
  bool ended(double target) const {
    const bool videoOver = !vs || (videoDone && !haveNext);
    const bool audioOver = !as || audioDone;
    return demuxEnd && videoOver && audioOver && target >= endSec();
  }

  double endSec() const { return std::max(lastVideoEnd, audioEnd); }

  void seek(double to) {
    // The nearest keyframe at or before the target, or the first one after it
    // when there is none before (the picture track may start after 0).
    const auto ts = static_cast<std::int64_t>((to + startSec) * AV_TIME_BASE);
    if (int r = avformat_seek_file(fmt, -1, INT64_MIN, ts, ts, 0); r < 0) {
      r = avformat_seek_file(fmt, -1, INT64_MIN, ts, INT64_MAX, 0);
      if (r < 0) trace("[VideoStream.seek]", to, avError(r));
    }
    // Queued packets and decoder state belong to the old place. Flushing also lets a decoder that
    // was drained at the end take packets again.
    for (auto* p : videoPackets) av_packet_free(&p);
    videoPackets.clear();
    if (vdec) avcodec_flush_buffers(vdec);
    if (adec) avcodec_flush_buffers(adec);
    // The converter may still hold samples from before the jump; pushAudio() makes a new one.
    swr_free(&swr);
    av_frame_unref(next);
    haveNext = demuxEnd = videoFlushSent = videoDone = audioDone = pictureShown = false;
    endNote.clear();
    lastVideoEnd = 0;
    audioEnd = to;
    audioFrom = to;
  }
};

std::shared_ptr<DecoderStream> DecoderStream::create(std::string installDir) {
  std::shared_ptr<DecoderStream> s(new DecoderStream(std::move(installDir)));
  // The loop's listener holds only a weak pointer, so it does not keep the stream alive; the
  // destructor removes it by the same key.
  std::weak_ptr<DecoderStream> weak = s;
  frameLoop().advance.add(s.get(), [weak] {
    if (auto self = weak.lock()) self->update();  // held: a listener may let go of it
  });
  return s;
}

DecoderStream::DecoderStream(std::string installDir) : installDir_(std::move(installDir)) {}

DecoderStream::~DecoderStream() {
  frameLoop().advance.remove(this);
  stopSound();
}

void DecoderStream::play(const std::string& relativePath) {
  close();
  namespace fs = std::filesystem;
  const fs::path rel(relativePath);
  // A first test on the text alone: an empty path, an absolute one or one with a ".." part is
  // refused, even where the ".." would stay inside.
  bool inside = !relativePath.empty() && rel.is_relative() && !rel.has_root_name();
  for (const auto& part : rel)
    if (part == "..") inside = false;
  if (!inside) {
    open(nullptr, relativePath, Status::NotFound, "not a path inside the install directory");
    return;
  }
  // Opened once, beneath the install folder with links resolved there, and
  // read through that one descriptor: nothing can swap the file after the
  // check, and the demuxer never opens anything by name.
  files::Opened opened = files::openBeneath(installDir_, relativePath, files::capFor(files::Kind::Video));
  if (!opened) {
    const Status status = opened.fault == files::Fault::TooLarge ? Status::Unplayable : Status::NotFound;
    open(nullptr, relativePath, status, opened.error);
    return;
  }
  // fdopen takes the descriptor over only on success, so opened.file lets go of it after the test
  // and not before.
  std::FILE* f = ::fdopen(opened.file.fd(), "rb");
  if (!f) {
    open(nullptr, relativePath, Status::NotFound, std::strerror(errno));
    return;
  }
  opened.file.release();  // the stream closes it now
  std::string error;
  auto media = Media::open(std::make_unique<FileSource>(f), error);
  open(std::move(media), relativePath, Status::Unplayable, error);
}

void DecoderStream::playBytes(std::vector<std::uint8_t> bytes) {
  close();
  if (bytes.empty()) {
    open(nullptr, "(bytes)", Status::Unplayable, "no bytes");
    return;
  }
  std::string error;
  auto media = Media::open(std::make_unique<MemorySource>(std::move(bytes)), error);
  open(std::move(media), "(bytes)", Status::Unplayable, error);
}

// The failure status is used only when media is null. Nothing is dispatched here: the reports wait
// for update(), so a listener added right after play() still hears them.
void DecoderStream::open(std::unique_ptr<Media> media, const std::string& name, Status failure,
                         const std::string& error) {
  name_ = name;
  if (!media) {
    state_ = State::Failed;
    trace("[VideoStream.play]", name, statusCode(failure), error);
    report(failure, name + ": " + error);
    return;
  }
  media_ = std::move(media);
  if (media_->as) {
    sound_ = std::make_shared<sound::StreamSound>();
    media_->sound = sound_.get();
  }
  state_ = State::Playing;
  mediaAt_ = 0;
  clockRunning_ = false;
  report(Status::PlayStarted, name);
  const Metadata md = media_->metadata();
  if (md.duration > 0) {
    duration_ = md.duration;
    pending_.push_back(Pending{true, {}, md});
  }
}

void DecoderStream::report(Status s, std::string message) {
  pending_.push_back(Pending{false, Report{s, std::move(message)}, {}});
}

void DecoderStream::pause() {
  if (state_ != State::Playing) return;
  // time() depends on state_ and clockRunning_, so it is read before both change.
  mediaAt_ = time();
  clockRunning_ = false;
  state_ = State::Paused;
  stopSound();
}

void DecoderStream::resume() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;  // the clock starts again in the next frame
}

// The channel is stopped and the queue emptied before the demuxer moves, so nothing queued from
// the old place is played later. A paused stream stays paused, and update() still shows the new
// picture; an ended one plays again.
void DecoderStream::seek(double seconds) {
  if (!media_ || state_ == State::Idle || state_ == State::Failed) return;
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  stopSound();
  if (sound_) sound_->clear();
  // Set again because a failed converter clears it; the next block then gets another try.
  media_->sound = sound_.get();
  media_->seek(seconds);
  mediaAt_ = seconds;
  clockRunning_ = false;
  if (state_ == State::Ended) state_ = State::Playing;
}

// Raising generation_ tells an update() or deliver() further up the call stack that its media_ and
// reports are gone.
void DecoderStream::close() {
  ++generation_;
  pending_.clear();
  stopSound();
  sound_.reset();
  media_.reset();
  state_ = State::Idle;
  clockRunning_ = false;
  mediaAt_ = 0;
  duration_ = 0;
  picture_.clear();
  picture_.shrink_to_fit();
  width_ = height_ = 0;
}

double DecoderStream::time() const {
  // At the start originMs_ may lie ahead of the clock: with a latency of 100 ms, a play from 0
  // would begin at -0.1, so the time is held at 0.
  if (state_ == State::Playing && clockRunning_)
    return std::max(0.0, originSec_ + (clock().nowMs() - originMs_) / 1000.0);
  return mediaAt_;
}

void DecoderStream::startClock() {
  // Runs at the first frame after a play, a resume or a seek. When the mixer has no free channel,
  // channel_ stays null and the picture plays on without waiting for the latency.
  if (sound_ && !channel_) channel_ = sound::mixer().play(sound_, 0, 1, 1.0, 0);
  // The sound is heard latencyMs after it is mixed; the picture waits as long.
  originMs_ = clock().nowMs() + (channel_ ? sound::mixer().latencyMs() : 0.0);
  originSec_ = mediaAt_;
  clockRunning_ = true;
}

void DecoderStream::stopSound() {
  if (channel_) channel_->stop();
  channel_.reset();
}

void DecoderStream::present() {
  AVFrame* f = media_->shown;
  media_->shownChanged = false;
  if (f->width <= 0 || f->height <= 0) return;
  if (f->width != width_ || f->height != height_) {
    width_ = f->width;
    height_ = f->height;
    picture_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFF000000u);
  }
  // AV_PIX_FMT_RGB32 is ARGB in native byte order; video is opaque, so it is
  // premultiplied as it stands.
  media_->sws = sws_getCachedContext(media_->sws, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                     width_, height_, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!media_->sws) return;
  std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(picture_.data()), nullptr, nullptr, nullptr};
  const int dstStride[4] = {4 * width_, 0, 0, 0};
  sws_scale(media_->sws, f->data, f->linesize, 0, f->height, dst, dstStride);
  // Dispatched last, because a listener may close the stream, which frees media_ and empties
  // picture_.
  onFrame.dispatch();
}

void DecoderStream::finish() {
  mediaAt_ = media_->endSec();
  clockRunning_ = false;
  // A file can open and still give no frame, when its packets are damaged; that is reported as a
  // failure and not as a normal end.
  if (!media_->decodedAny) {
    state_ = State::Failed;
    trace("[VideoStream.update]", name_, "nothing could be decoded");
    report(Status::Unplayable, name_ + ": nothing could be decoded");
    return;
  }
  state_ = State::Ended;
  const std::string why = media_->endNote.empty() ? "end of stream" : "stream ended early: " + media_->endNote;
  report(Status::PlayStopped, name_ + ": " + why);
  report(Status::BufferEmpty, name_ + ": " + why);
}

// An entry is taken off the queue before its dispatch, since a listener may call close() and clear
// pending_. When it does, or starts another play, the generation differs and the loop ends; new
// reports wait for the next frame.
void DecoderStream::deliver(std::uint64_t generation) {
  while (!pending_.empty() && generation == generation_) {
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    if (p.metadata)
      onMetadata.dispatch(p.meta);
    else
      onStatus.dispatch(p.report);
  }
}

void DecoderStream::update() {
  // A different value after a dispatch means that a listener closed or replaced the media, and the
  // rest of this frame would work on the wrong one.
  const std::uint64_t generation = generation_;
  deliver(generation);
  if (generation != generation_ || !media_) return;
  // A paused stream goes on too: its target stands still, but a seek during the pause gets its
  // picture and the sound is read ahead.
  if (state_ != State::Playing && state_ != State::Paused) return;
  if (state_ == State::Playing && !clockRunning_) startClock();
  const double target = time();
  media_->decodeTo(target);
  if (media_->shownChanged) {
    present();
    if (generation != generation_ || !media_) return;
  }
  if (state_ == State::Playing && media_->ended(target)) {
    finish();
    deliver(generation);
  }
}

}  // namespace rt::video
