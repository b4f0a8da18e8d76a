#pragma once
// Media files made by our own tools and at test time: MP3 files (libavcodec's
// MP3 encoder, which is libmp3lame) and FLV videos (libavformat's FLV muxer,
// FLV1 pictures and MP3 sound). Used by the stand-in case pack, the sound and
// video tests and the sound benchmark.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace media {

// Sample `frame` of channel `ch` (0 left, 1 right), in [-1, 1].
using ToneFn = std::function<float(std::int64_t frame, int ch)>;

// A sine wave: `hz`, amplitudes per side.
inline ToneFn sine(double hz, double rate, float left, float right) {
  return [=](std::int64_t frame, int ch) {
    return static_cast<float>((ch == 0 ? left : right) * std::sin(2 * M_PI * hz * static_cast<double>(frame) / rate));
  };
}

struct AudioSpec {
  int rate = 44100;
  int channels = 2;
  double seconds = 1;
  ToneFn tone = sine(441, 44100, 0.5f, 0.25f);
};

// Picture `frame` of a video: width × height ARGB pixels (0xAARRGGBB), rows
// packed, to fill in.
using PictureFn = std::function<void(std::int64_t frame, std::vector<std::uint32_t>& argb)>;

struct VideoSpec {
  int width = 64;
  int height = 48;
  int fps = 10;
  double seconds = 2;
  // Paints each picture; none: each picture one colour, fixtureColour(frame).
  PictureFn picture;
};

// The colour of picture `i` of a fixture video: far apart from one picture
// to the next so that a lossy codec keeps them apart.
inline std::uint32_t fixtureColour(int i) {
  const std::uint32_t r = 30 + static_cast<std::uint32_t>(i * 37) % 200;
  const std::uint32_t g = 220 - static_cast<std::uint32_t>(i * 53) % 180;
  const std::uint32_t b = 60;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

namespace detail {

struct Encoder {
  AVCodecContext* ctx = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  std::int64_t next = 0;  // pts of the next frame, in the codec's time base
  ~Encoder() {
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
  }
};

inline bool drain(AVFormatContext* oc, Encoder& e, AVFrame* f) {
  if (avcodec_send_frame(e.ctx, f) < 0) return false;
  AVPacket* pkt = av_packet_alloc();
  int r;
  while ((r = avcodec_receive_packet(e.ctx, pkt)) == 0) {
    av_packet_rescale_ts(pkt, e.ctx->time_base, e.stream->time_base);
    pkt->stream_index = e.stream->index;
    if (av_interleaved_write_frame(oc, pkt) < 0) {
      av_packet_free(&pkt);
      return false;
    }
  }
  av_packet_free(&pkt);
  return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
}

// A stream and an encoder context for `id`; the caller sets it up, then
// calls openEncoder.
inline const AVCodec* newEncoder(AVFormatContext* oc, Encoder& e, AVCodecID id) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return nullptr;
  e.stream = avformat_new_stream(oc, nullptr);
  e.ctx = avcodec_alloc_context3(codec);
  return e.stream && e.ctx ? codec : nullptr;
}

inline bool openEncoder(AVFormatContext* oc, Encoder& e, const AVCodec* codec) {
  if (oc->oformat->flags & AVFMT_GLOBALHEADER) e.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(e.ctx, codec, nullptr) < 0) return false;
  avcodec_parameters_from_context(e.stream->codecpar, e.ctx);
  e.stream->time_base = e.ctx->time_base;
  e.frame = av_frame_alloc();
  return e.frame != nullptr;
}

inline bool openAudio(AVFormatContext* oc, Encoder& e, const AudioSpec& a) {
  const AVCodec* codec = newEncoder(oc, e, AV_CODEC_ID_MP3);
  if (!codec) return false;
  e.ctx->sample_rate = a.rate;
  av_channel_layout_default(&e.ctx->ch_layout, a.channels);
  e.ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  e.ctx->bit_rate = 160000;
  e.ctx->time_base = AVRational{1, a.rate};
  if (!openEncoder(oc, e, codec)) return false;
  e.frame->format = e.ctx->sample_fmt;
  e.frame->sample_rate = a.rate;
  av_channel_layout_copy(&e.frame->ch_layout, &e.ctx->ch_layout);
  e.frame->nb_samples = e.ctx->frame_size > 0 ? e.ctx->frame_size : 1152;
  return av_frame_get_buffer(e.frame, 0) == 0;
}

// Fills the next audio frame; false at the end.
inline bool nextAudio(Encoder& e, const AudioSpec& a) {
  const auto total = static_cast<std::int64_t>(std::llround(a.seconds * a.rate));
  if (e.next >= total) return false;
  const int n = static_cast<int>(std::min<std::int64_t>(e.frame->nb_samples, total - e.next));
  av_frame_make_writable(e.frame);
  e.frame->nb_samples = n;
  const bool planar = av_sample_fmt_is_planar(e.ctx->sample_fmt);
  for (int i = 0; i < n; ++i) {
    for (int ch = 0; ch < a.channels; ++ch) {
      const float v = a.tone(e.next + i, ch);
      const int at = planar ? i : i * a.channels + ch;
      std::uint8_t* plane = e.frame->data[planar ? ch : 0];
      switch (e.ctx->sample_fmt) {
        case AV_SAMPLE_FMT_S16P:
        case AV_SAMPLE_FMT_S16:
          reinterpret_cast<std::int16_t*>(plane)[at] = static_cast<std::int16_t>(std::lrint(v * 32767));
          break;
        case AV_SAMPLE_FMT_S32P:
        case AV_SAMPLE_FMT_S32:
          reinterpret_cast<std::int32_t*>(plane)[at] = static_cast<std::int32_t>(std::lrint(v * 2147483392.0));
          break;
        default:
          reinterpret_cast<float*>(plane)[at] = v;
      }
    }
  }
  e.frame->pts = e.next;
  e.next += n;
  return true;
}

inline bool openVideo(AVFormatContext* oc, Encoder& e, const VideoSpec& v) {
  const AVCodec* codec = newEncoder(oc, e, AV_CODEC_ID_FLV1);
  if (!codec) return false;
  e.ctx->width = v.width;
  e.ctx->height = v.height;
  e.ctx->time_base = AVRational{1, v.fps};
  e.ctx->framerate = AVRational{v.fps, 1};
  e.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  e.ctx->gop_size = v.fps;
  e.ctx->bit_rate = 400000;
  if (!openEncoder(oc, e, codec)) return false;
  e.frame->format = e.ctx->pix_fmt;
  e.frame->width = v.width;
  e.frame->height = v.height;
  return av_frame_get_buffer(e.frame, 0) == 0;
}

inline bool nextVideo(Encoder& e, const VideoSpec& v) {
  const auto total = static_cast<std::int64_t>(std::llround(v.seconds * v.fps));
  if (e.next >= total) return false;
  av_frame_make_writable(e.frame);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(v.width * v.height),
                                  fixtureColour(static_cast<int>(e.next)));
  if (v.picture) v.picture(e.next, argb);
  SwsContext* sws = sws_getContext(v.width, v.height, AV_PIX_FMT_RGB32, v.width, v.height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  const std::uint8_t* src[1] = {reinterpret_cast<const std::uint8_t*>(argb.data())};
  const int srcStride[1] = {v.width * 4};
  sws_scale(sws, src, srcStride, 0, v.height, e.frame->data, e.frame->linesize);
  sws_freeContext(sws);
  e.frame->pts = e.next++;
  return true;
}

}  // namespace detail

// Writes a media file with the given streams; false when anything fails.
// `format`: "mp3" or "flv".
inline bool writeMedia(const std::filesystem::path& path, const char* format, const AudioSpec* audio,
                       const VideoSpec* video) {
  AVFormatContext* oc = nullptr;
  if (avformat_alloc_output_context2(&oc, nullptr, format, path.c_str()) < 0) return false;
  bool ok = true;
  {
    detail::Encoder a, v;
    if (video) ok = ok && detail::openVideo(oc, v, *video);
    if (audio) ok = ok && detail::openAudio(oc, a, *audio);
    ok = ok && avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(oc, nullptr) >= 0;
    bool moreA = ok && audio != nullptr, moreV = ok && video != nullptr;
    while (ok && (moreA || moreV)) {
      // Whichever stream is behind goes next, so the muxer interleaves.
      const bool pickVideo =
          moreV && (!moreA || av_compare_ts(v.next, v.ctx->time_base, a.next, a.ctx->time_base) <= 0);
      if (pickVideo) {
        moreV = detail::nextVideo(v, *video);
        ok = detail::drain(oc, v, moreV ? v.frame : nullptr);
      } else {
        moreA = detail::nextAudio(a, *audio);
        ok = detail::drain(oc, a, moreA ? a.frame : nullptr);
      }
    }
    if (ok) ok = av_write_trailer(oc) >= 0;
    if (oc->pb) avio_closep(&oc->pb);
  }
  avformat_free_context(oc);
  return ok;
}

inline std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An MP3 of the given audio, as bytes (empty on failure).
inline std::vector<std::uint8_t> makeMp3(const AudioSpec& a, const std::filesystem::path& scratch) {
  if (!writeMedia(scratch, "mp3", &a, nullptr)) return {};
  auto bytes = readAll(scratch);
  std::filesystem::remove(scratch);
  return bytes;
}

}  // namespace media
