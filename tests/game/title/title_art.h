#pragma once
// The title's three animations built in code (the background, the title with
// its six pages and three slots, and the headphones notice), as the asset
// files a VrimSolo reads: path + ".png", ".xml" and ".amf".
//
// Title, in design units around the centre (textures "i"):
//   page 1   playButton (-300, 0), mwdButton (-100, 0), stavrinButton (100, 0),
//            creditsButton (300, 0)
//   2-5      backButton (-300, 200), moreButton (300, 200), a page picture
//   6        backButton (-300, 200); saveSlot1..3 at x -350, -50, 250, y -100;
//            delete1..3 under them at y 0
// Every button's looks are one 60 × 30 picture, so a tap at its corner + (30,
// 15) presses it. A slot's face is 120 × 60 from its place.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "library/vrim/export/vrim_formatter.h"
#include "runtime/gpu/bitmap.h"
#include "tests/support/vrim_fixtures.h"

namespace titletest {

using vrimtest::button;
using vrimtest::frame;
using vrimtest::image;
using vrimtest::timeline;

struct Texture {
  std::string name;
  int width, height;
  std::uint32_t colour;
};

// One PNG with the textures side by side and its atlas description.
inline void atlasFiles(const std::string& path, const std::vector<Texture>& textures,
                       std::map<std::string, std::string>& files) {
  int width = 0, height = 1;
  for (const auto& t : textures) {
    width += t.width;
    height = std::max(height, t.height);
  }
  rt::gpu::Bitmap picture(width, height, 0);
  std::string xml = "<atlas>\n";
  int x = 0;
  for (const auto& t : textures) {
    for (int py = 0; py < t.height; ++py)
      for (int px = 0; px < t.width; ++px) {
        // A darker frame round each picture, so that it reads on a screenshot.
        const bool edge = px < 2 || py < 2 || px >= t.width - 2 || py >= t.height - 2;
        picture.at(x + px, py) = edge ? (t.colour & 0xFF7F7F7F) : t.colour;
      }
    xml += "  <texture name=\"" + t.name + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
           std::to_string(t.width) + "\" height=\"" + std::to_string(t.height) + "\"/>\n";
    x += t.width;
  }
  xml += "</atlas>\n";
  std::vector<std::uint8_t> png;
  std::string error;
  rt::gpu::encodePng(picture, png, error);
  files[path + ".png"] = std::string(png.begin(), png.end());
  files[path + ".xml"] = xml;
}

inline void clipFile(const std::string& path, const VrimClip& clip,
                     std::map<std::string, std::string>& files) {
  const auto amf = VrimFormatter::getAmfFile(clip);
  files[path + ".amf"] = std::string(amf.begin(), amf.end());
}

inline rt::Matrix at(double x, double y) { return rt::Matrix::translation(x, y); }

// Library ids of the title clip.
enum TitleImage { kButtonLook = 1, kSlotFace = 2, kDigit = 3, kPagePicture = 4 };
enum TitleTimeline { kMain = 0, kSlot = 1, kSlotNum = 2, kChallenges = 3, kPercentage = 4, kArea = 5 };

inline constexpr double kSlotX[] = {-350, -50, 250};
inline constexpr double kSlotY = -100;
inline constexpr double kDeleteY = 0;

inline std::shared_ptr<VrimClip> titleClip() {
  using vrimtest::buttonOf;
  using vrimtest::repeated;
  using vrimtest::timelineOf;
  auto look = [](const char* name) { return image(kButtonLook, name); };
  auto buttons = std::vector<std::shared_ptr<VrimButton>>{buttonOf(look("up"), look("over"), look("down"))};

  std::vector<vrimtest::FramePtr> pages;
  pages.push_back(frame({button(0, "playButton", at(-300, 0)), button(0, "mwdButton", at(-100, 0)),
                         button(0, "stavrinButton", at(100, 0)), button(0, "creditsButton", at(300, 0))}));
  for (int page = 2; page <= 5; ++page)
    pages.push_back(frame({image(kPagePicture, "credits", at(-400 + 40 * page, -300)),
                           button(0, "backButton", at(-300, 200)), button(0, "moreButton", at(300, 200))}));
  std::vector<vrimtest::LayerPtr> slots{button(0, "backButton", at(-300, 200))};
  for (int n = 1; n <= 3; ++n) {
    slots.push_back(timeline(kSlot, "saveSlot" + std::to_string(n), at(kSlotX[n - 1], kSlotY)));
    slots.push_back(button(0, "delete" + std::to_string(n), at(kSlotX[n - 1], kDeleteY)));
  }
  pages.push_back(frame(slots));

  // The slot: 1 "empty", 2-20 "create", 21 "newSaveUp", 22 "saveUp".
  std::vector<vrimtest::FramePtr> slotFrames;
  auto face = [](double dy) { return image(kSlotFace, "face", at(0, dy)); };
  auto number = timeline(kSlotNum, "slotNum", at(4, 4));
  for (int f = 1; f <= 21; ++f) slotFrames.push_back(frame({face(f >= 2 && f <= 20 ? 20 - f : 0), number}));
  slotFrames.push_back(
      frame({face(0), number, timeline(kChallenges, "challenges", at(30, 20)),
             timeline(kPercentage, "percentage", at(60, 20)), timeline(kArea, "area", at(90, 20))}));
  auto slot = timelineOf(slotFrames, 0, {{"empty", 1}, {"create", 2}, {"newSaveUp", 21}, {"saveUp", 22}});

  auto digits = [](int n) { return repeated(n, {image(kDigit, "digit")}); };
  auto clip =
      vrimtest::clipOf({timelineOf(pages), slot, digits(3), digits(8), digits(101), digits(14)}, buttons);
  clip->timelineLibrary[kMain]->maxImages = 20;
  return clip;
}

inline std::shared_ptr<VrimClip> backgroundClip() {
  using vrimtest::repeated;
  using vrimtest::timelineOf;
  auto main = timelineOf(
      {frame({image(1, "sky", rt::Matrix{4, 0, 0, 4, -512, -384}), timeline(1, "fog1", at(-512, 200)),
              timeline(2, "fog2", at(-512, 260)), image(3, "title", at(-200, -300))})},
      8);
  return vrimtest::clipOf({main, repeated(240, {image(2, "mist")}), repeated(240, {image(2, "mist")})});
}

inline std::shared_ptr<VrimClip> headphonesClip() {
  using vrimtest::buttonOf;
  using vrimtest::timelineOf;
  auto main =
      timelineOf({frame({image(1, "notice", at(-200, -150)), button(0, "quitButton", at(-30, 100))})}, 4);
  return vrimtest::clipOf({main}, {buttonOf(image(2, "up"), image(2, "over"), image(2, "down"))});
}

// The nine files of the three animations, by asset path.
inline std::map<std::string, std::string> titleFiles() {
  std::map<std::string, std::string> files;
  const std::string title = "img/menus/title/title", background = "img/menus/titleBG/titleBG",
                    headphones = "img/menus/headphones/headphones";
  atlasFiles(title,
             {{"i0", 2, 2, 0xFF000000},
              {"i1", 60, 30, 0xFFE0C040},
              {"i2", 120, 60, 0xFF4080C0},
              {"i3", 10, 10, 0xFFFFFFFF},
              {"i4", 300, 200, 0xFF806040}},
             files);
  clipFile(title, *titleClip(), files);
  atlasFiles(background,
             {{"t0", 2, 2, 0xFF000000},
              {"t1", 256, 192, 0xFF203040},
              {"t2", 512, 40, 0xFF8090A0},
              {"t3", 400, 120, 0xFFC0A060}},
             files);
  clipFile(background, *backgroundClip(), files);
  atlasFiles(headphones, {{"h0", 2, 2, 0xFF000000}, {"h1", 400, 240, 0xFF305030}, {"h2", 60, 30, 0xFFE0E0E0}},
             files);
  clipFile(headphones, *headphonesClip(), files);
  return files;
}

// The title's files and the menu movies of the widget tests (the dialogue
// box and the options) written into an asset tree.
inline void writeTree(const std::filesystem::path& dir) {
  auto files = titleFiles();
  const std::filesystem::path movies = ZM_SOURCE_DIR "/tests/framework/ui/data/movies/menus";
  for (const auto& entry : std::filesystem::directory_iterator(movies)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    files["movies/menus/" + entry.path().filename().string()] = text.str();
  }
  for (const auto& [path, bytes] : files) {
    std::filesystem::create_directories((dir / path).parent_path());
    std::ofstream(dir / path, std::ios::binary) << bytes;
  }
}

}  // namespace titletest
