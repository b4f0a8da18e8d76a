#include "game/areas/area_content.h"

#include <string_view>

namespace {

// One place: its id, the word its placeholder stems begin with, and its
// number of pages.
struct ClipRow {
  std::uint32_t areaID;
  std::string_view tag;
  std::uint32_t pages;
};

constexpr ClipRow kRows[] = {
    // Main areas.
    {0, "dock", 17},
    {1, "entrance", 11},
    {2, "crossroads", 14},
    {3, "protest", 9},
    {4, "clearing", 10},
    {5, "path", 11},
    {6, "woods", 8},
    {7, "bridge", 6},
    {8, "cafe", 14},
    {9, "giftshop", 4},
    {10, "treehouse", 17},
    {11, "outside office", 15},
    {12, "office", 24},
    {13, "museum", 26},
    // Close-ups.
    {101, "cart", 15},
    {102, "tent", 7},
    {103, "desk", 23},
    {104, "poster", 9},
    // Minigames.
    {201, "bin", 3},
    {202, "chem", 18},
    {203, "cogs", 4},
    {204, "costume", 7},
    {205, "door", 5},
    {206, "footprint", 4},
    {207, "gate", 5},
    {208, "hands", 4},
    {209, "key", 3},
    {210, "lockpick", 6},
    {211, "padlock", 7},
    {212, "photo", 6},
    {213, "reeds", 2},
    {214, "sound", 6},
    // Challenge games (Sally's has no examine box).
    {301, "chal burle", 5},
    {302, "chal echo", 3},
    {304, "chal harper", 2},
    {306, "chal vandepeer", 5},
    {307, "chal weybridge", 3},
};

// The names already fixed, exactly as the speech files are called (two
// spaces in the chemistry line); "" is a page without speech.
struct FixedClip {
  std::uint32_t areaID;
  std::uint32_t page;
  std::string_view name;
};

constexpr FixedClip kFixed[] = {
    {0, 1, "itsourboat"},
    {6, 6, "Whats this WOODS examine"},
    {9, 1, "itsahumblegiftsgop"},
    {202, 10, ""},
    {202, 15, "chempuzzle 4a  that was definitely"},
};

}  // namespace

std::vector<std::string> examineClips(std::uint32_t areaID) {
  std::vector<std::string> clips;
  for (const auto& row : kRows) {
    if (row.areaID != areaID) continue;
    for (std::uint32_t page = 1; page <= row.pages; ++page)
      clips.push_back(std::string(row.tag) + " examine " + std::to_string(page));
  }
  for (const auto& fixed : kFixed)
    if (fixed.areaID == areaID && fixed.page <= clips.size()) clips[fixed.page - 1] = std::string(fixed.name);
  return clips;
}
