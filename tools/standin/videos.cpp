// The cutscenes of the pack: FLV files (FLV1 pictures, MP3 sound) under the
// pack's assets-vid-flv/. The game plays videos from its install directory,
// not from the asset tree, so whoever installs the pack puts that folder
// beside the program (scripts/play links it; docs/standin-pack.md).
//
// The intro: a night sky panning down to the hills under the video's name,
// with a soft chord, four seconds long.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/screens/title/title_screen.h"
#include "game/zm_game_and.h"
#include "tools/common/media_writer.h"
#include "tools/standin/pack.h"
#include "tools/standin/painter.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

// Small and slow, so it costs little to make; the player stretches it over
// the stage.
constexpr int kWidth = 640, kHeight = 360, kFps = 10;
constexpr double kSeconds = 4;

// The picture the video pans down over: twice the video's height.
std::vector<std::uint32_t> panorama(const std::string& title) {
  auto sky = paintBackdrop(kWidth, kHeight * 2);
  auto caption = paintCard(440, 110, hsv(0.62, 0.35, 0.28, 0.9), {title, "stand-in cutscene"});
  cairo_set_source_surface(sky->cr(), caption->surface(), (kWidth - 440) / 2.0, kHeight * 0.9);
  cairo_paint(sky->cr());
  cairo_surface_flush(sky->surface());
  // Opaque pixels: premultiplied and straight are the same.
  const auto* data = cairo_image_surface_get_data(sky->surface());
  const int stride = cairo_image_surface_get_stride(sky->surface());
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight * 2);
  for (int y = 0; y < kHeight * 2; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * kWidth], data + static_cast<std::ptrdiff_t>(y) * stride,
                static_cast<std::size_t>(kWidth) * 4);
  return out;
}

}  // namespace

void writeVideo(Pack& pack, const std::string& name) {
  const std::string path = std::string(ZMGameAnd::VIDEO_FOLDER) + name + ZMGameAnd::VIDEO_EXTENSION;
  const auto file = pack.claim(path);
  const auto pan = panorama(name);
  media::VideoSpec video;
  video.width = kWidth;
  video.height = kHeight;
  video.fps = kFps;
  video.seconds = kSeconds;
  const auto last = static_cast<std::int64_t>(kSeconds * kFps) - 1;
  video.picture = [&pan, last](std::int64_t frame, std::vector<std::uint32_t>& argb) {
    const auto top = static_cast<std::size_t>(kHeight * frame / last);
    std::memcpy(argb.data(), &pan[top * kWidth], argb.size() * 4);
  };
  const Tune tune = ambienceTune(0);
  media::AudioSpec audio;
  audio.seconds = kSeconds;
  audio.tone = [&tune](std::int64_t frame, int ch) { return sampleOf(tune, frame, ch); };
  if (!media::writeMedia(file, "flv", &audio, &video))
    throw PackError(file.string() + ": cannot encode the video");
}

void writeVideos(Pack& pack) { writeVideo(pack, TitleScreen::INTRO_VIDEO); }

}  // namespace standin
