// The cutscenes of the pack: FLV files (FLV1 pictures, MP3 sound) under the
// pack's assets-vid-flv/. The game plays videos from its install directory,
// not from the asset tree, so whoever installs the pack puts that folder
// beside the program (scripts/play links it; docs/standin-pack.md).
//
// The intro: a night sky panning down to the hills under the video's name,
// with a soft chord, four seconds long. Every other cutscene the game names:
// a card of its own colour with its name, a bar that fills as it plays and a
// chord; the chapter-1 video lasts past the time its start button comes.
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/screens/cutscenes/chapter1_video_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_game_and.h"
#include "game/zm_videos.h"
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
// The cards: long enough to see, and past the player's one-second guard.
constexpr double kCardSeconds = 3;

std::vector<std::uint32_t> pixelsOf(const Picture& picture);

// The picture the video pans down over: twice the video's height.
std::vector<std::uint32_t> panorama(const std::string& title) {
  auto sky = paintBackdrop(kWidth, kHeight * 2);
  auto caption = paintCard(440, 110, hsv(0.62, 0.35, 0.28, 0.9), {title, "stand-in cutscene"});
  cairo_set_source_surface(sky->cr(), caption->surface(), (kWidth - 440) / 2.0, kHeight * 0.9);
  cairo_paint(sky->cr());
  // Opaque pixels: premultiplied and straight are the same.
  return pixelsOf(*sky);
}

// The opaque pixels of a picture, row after row.
std::vector<std::uint32_t> pixelsOf(const Picture& picture) {
  cairo_surface_flush(picture.surface());
  const auto* data = cairo_image_surface_get_data(picture.surface());
  const int stride = cairo_image_surface_get_stride(picture.surface());
  const auto width = static_cast<std::size_t>(picture.width());
  std::vector<std::uint32_t> out(width * static_cast<std::size_t>(picture.height()));
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * width], data + static_cast<std::ptrdiff_t>(y) * stride,
                width * 4);
  return out;
}

// Encodes the pictures `picture` gives, kFps a second, `height` high under
// the chord of `tune`, as the video of that name.
void encodeVideo(Pack& pack, const std::string& name, double seconds, int height, std::size_t tune,
                 media::PictureFn picture) {
  const std::string path = std::string(ZMGameAnd::VIDEO_FOLDER) + name + ZMGameAnd::VIDEO_EXTENSION;
  const auto file = pack.claim(path);
  media::VideoSpec video;
  video.width = kWidth;
  video.height = height;
  video.fps = kFps;
  video.seconds = seconds;
  video.picture = std::move(picture);
  const Tune chord = ambienceTune(tune);
  media::AudioSpec audio;
  audio.seconds = seconds;
  audio.tone = [&chord](std::int64_t frame, int ch) { return sampleOf(chord, frame, ch); };
  if (!media::writeMedia(file, "flv", &audio, &video))
    throw PackError(file.string() + ": cannot encode the video");
}

void writeIntro(Pack& pack) {
  const std::string name = TitleScreen::INTRO_VIDEO;
  const auto pan = panorama(name);
  const auto last = static_cast<std::int64_t>(kSeconds * kFps) - 1;
  encodeVideo(pack, name, kSeconds, kHeight, 0,
              [&pan, last](std::int64_t frame, std::vector<std::uint32_t>& argb) {
                const auto top = static_cast<std::size_t>(kHeight * frame / last);
                std::memcpy(argb.data(), &pan[top * kWidth], argb.size() * 4);
              });
}

// A cutscene as a card: its name and what it stands for in the top part of
// a picture of its own colour (the lower part is left to what a screen puts
// over the video), and a bar along the bottom that fills as it plays. As
// high as the screen that plays it shows it, so the player does not stretch
// the text.
void writeCard(Pack& pack, const std::string& name, double seconds, int height, std::size_t index,
               const std::vector<std::string>& lines) {
  const double hue = 0.09 + 0.13 * static_cast<double>(index);
  const Colour colour = hsv(hue, 0.45, 0.42);
  Picture picture(kWidth, height);
  cairo_set_source_rgb(picture.cr(), colour.r, colour.g, colour.b);
  cairo_paint(picture.cr());
  const auto card = paintCard(kWidth - 40, 200, colour.shade(0.15), lines);
  cairo_set_source_surface(picture.cr(), card->surface(), 20, 24);
  cairo_paint(picture.cr());
  const auto still = pixelsOf(picture);
  const int barY = height - 34;
  constexpr int kBarHeight = 10, kBarX = 40, kBarWidth = kWidth - 80;
  const auto frames = static_cast<std::int64_t>(std::ceil(seconds * kFps));
  encodeVideo(pack, name, seconds, height, index + 1,
              [&still, frames, barY](std::int64_t frame, std::vector<std::uint32_t>& argb) {
                argb = still;
                const int filled = static_cast<int>(kBarWidth * (frame + 1) / frames);
                for (int y = barY; y < barY + kBarHeight; ++y)
                  for (int x = kBarX; x < kBarX + kBarWidth; ++x)
                    argb[static_cast<std::size_t>(y * kWidth + x)] =
                        x - kBarX < filled ? 0xFFF2E6C8u : 0xFF403830u;
              });
}

}  // namespace

void writeVideos(Pack& pack) {
  writeIntro(pack);
  // The chapter video goes on a while after its button has come, as the
  // case's does; it ends on its last picture. Its screen shows it 1280 ×
  // VIDEO_HEIGHT.
  const double chapterSeconds = std::ceil(Chapter1VideoScreen::BUTTON_TIME) + 1;
  const int chapterHeight = static_cast<int>(kWidth * Chapter1VideoScreen::VIDEO_HEIGHT / 1280);
  writeCard(
      pack, Chapter1VideoScreen::VIDEO, chapterSeconds, chapterHeight, 0,
      {Chapter1VideoScreen::VIDEO, "stand-in cutscene",
       "its start button comes at " + std::to_string(Chapter1VideoScreen::BUTTON_TIME).substr(0, 4) + " s"});
  for (std::size_t i = 0; i < ZMVideos::ALL.size(); ++i)
    writeCard(pack, ZMVideos::ALL[i], kCardSeconds, kHeight, i + 1, {ZMVideos::ALL[i], "stand-in cutscene"});
}

}  // namespace standin
