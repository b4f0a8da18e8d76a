#pragma once
// Examine-box movies made in memory, for the box's tests, the area screen's
// and the benchmarks: the main clip "Box" holds a plate, the page clip
// "centralBox" (one frame per page: on page n the marker named by page n's
// entry as the lowest child when it has one, then a text field "text") and
// the button "next" at (kNextX, kNextY), 80 x 40, drawn above the plate.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/display/movie_file.h"

namespace zmtest {

inline constexpr double kNextX = 300;
inline constexpr double kNextY = 200;

// One page: the fact marker's instance name ("" for none) and its text.
struct BoxPage {
  std::string marker;
  std::string text;
};

// Pages of nothing but text, as many as `count`.
inline std::vector<BoxPage> plainPages(int count) {
  std::vector<BoxPage> pages;
  for (int i = 1; i <= count; ++i) pages.push_back({"", "page " + std::to_string(i)});
  return pages;
}

inline std::string boxMovieJson(const std::vector<BoxPage>& pages) {
  std::string symbols =
      R"("Plate": {"type": "shape", "shapes": [{"kind": "rect", "x": -400, "y": -250, "width": 800, "height": 500, "fill": "#f4ecd8"}]},
         "Marker": {"type": "shape", "shapes": [{"kind": "rect", "width": 24, "height": 24, "fill": "#aa3311"}]},
         "NextPlate": {"type": "shape", "shapes": [{"kind": "rect", "width": 80, "height": 40, "fill": "#3a2e28"}]},
         "Next": {"type": "button", "up": [{"symbol": "NextPlate"}]},)";
  std::string placements;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    symbols += "\"Text" + n + R"(": {"type": "text", "width": 600, "height": 300, "text": ")" +
               pages[i].text + "\"},\n";
    if (!pages[i].marker.empty())
      placements += R"({"symbol": "Marker", "name": ")" + pages[i].marker + R"(", "from": )" + n +
                    R"(, "to": )" + n + R"(, "x": -380, "y": -230},)";
    placements += R"({"symbol": "Text)" + n + R"(", "name": "text", "depth": 1, "from": )" + n +
                  R"(, "to": )" + n + R"(, "x": -300, "y": -150},)";
  }
  if (!placements.empty()) placements.pop_back();
  const std::string frames = std::to_string(pages.empty() ? 1 : pages.size());
  symbols +=
      R"("Pages": {"type": "clip", "frames": )" + frames + R"(, "placements": [)" + placements + "]},\n";
  symbols += R"("Box": {"type": "clip", "placements": [
      {"symbol": "Plate"},
      {"symbol": "Pages", "name": "centralBox", "depth": 1},
      {"symbol": "Next", "name": "next", "depth": 2, "x": )" +
             std::to_string(kNextX) + R"(, "y": )" + std::to_string(kNextY) + "}]}";
  return R"({"format": "zm-movie", "version": 1, "main": "Box", "symbols": {)" + symbols + "}}";
}

// A fresh main clip of such a movie (none when the movie does not read).
inline rt::display::DisplayObjectPtr boxClip(const std::vector<BoxPage>& pages) {
  const std::string json = boxMovieJson(pages);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
  auto result = rt::display::parseMovie(std::span<const std::uint8_t>(bytes, json.size()), "box.json", {});
  return result.library ? result.library->instantiate("Box") : nullptr;
}

}  // namespace zmtest
