#include "tests/tools/standin/case_script.h"

#include <fstream>
#include <set>

#include "framework/screens/map/map_screen.h"
#include "tools/standin/pack.h"
#include "tools/standin/unused.h"

namespace zmtest {

std::shared_ptr<Area> CaseScript::travelTo(std::uint32_t areaID) {
  const auto area = GameData::areaList ? GameData::areaList->byID(areaID) : nullptr;
  if (!area) {
    ADD_FAILURE() << "no area " << areaID;
    return nullptr;
  }
  if (!play->tap("map")) return nullptr;
  const auto map = play->waitForScreen<MapScreen>();
  if (!map) return nullptr;
  play->wait(10);
  play->shot("map to " + area->name);
  if (!play->tap("locations." + area->name)) return nullptr;
  // The map fades out over the area it picked, or the area it was opened
  // from keeps the player (a locked or forced pick).
  if (!play->waitUntil(
          "the map gone", [&] { return play->settled() && play->top() != map; }, 120))
    return nullptr;
  play->wait(10);
  play->shot("by map: " + area->name);
  const auto top = play->top();
  for (const auto& item : GameData::areaList->items()) {
    auto candidate = std::static_pointer_cast<Area>(item);
    if (candidate && candidate->screen == top) return candidate;
  }
  return nullptr;
}

bool CaseScript::checkTheSlotAtTheTitle(int chapter, const std::string& step) {
  const auto title = quitToTheTitle(step);
  if (!title || !title->title()) return false;
  const auto disk = slotOnDisk(1);
  if (!disk) return false;
  EXPECT_EQ(disk->storyChapter, chapter) << step;
  VrimPlayer& drawn = *title->title()->player;
  if (!play->tap("playButton")) return false;
  play->wait(10);
  play->shot(step + " the slot");
  EXPECT_EQ(drawn.getCurrentFrame("saveSlot1.challenges"), static_cast<int>(disk->challenges) + 1) << step;
  EXPECT_EQ(drawn.getCurrentFrame("saveSlot1.percentage"), static_cast<int>(disk->percentage) + 1) << step;
  EXPECT_EQ(drawn.getCurrentFrame("saveSlot1.area"), disk->areaCurrent + 1) << step;
  const auto saved = GameData::areaList->byID(static_cast<std::uint32_t>(disk->areaCurrent));
  if (!play->tap("saveSlot1") || !play->waitForScreen<HeadphonesScreen>()) return false;
  if (!play->tap(HeadphonesScreen::BUTTON_PATH)) return false;
  // The slot's areas are built anew when it opens: wait for its area.
  if (!play->waitUntil(step + ": the saved area", [&] {
        const auto area = GameData::areaList->byID(static_cast<std::uint32_t>(disk->areaCurrent));
        return area && play->settled() && play->top() == area->screen;
      }))
    return false;
  play->wait(10);
  play->shot(step + " continued");
  return saved != nullptr;
}

void CaseScript::expectThePackWhole() const {
  EXPECT_TRUE(play->assetsMissed().empty()) << [&] {
    std::string list;
    for (const auto& file : play->assetsMissed()) list += "\n  " + file;
    return "the run asked for files the pack lacks:" + list;
  }();
  std::ifstream manifest(standinPack() / standin::Pack::kManifest);
  ASSERT_TRUE(manifest) << "no manifest in " << standinPack();
  std::set<std::string> unread;
  std::set<std::string> listedButRead;
  for (std::string file; std::getline(manifest, file);) {
    if (file.empty() || file.front() == '#' || file == standin::Pack::kManifest) continue;
    const bool read = play->assetsRead().count(file) > 0;
    const standin::UnusedFile* unused = standin::unusedFile(file);
    if (!read && !unused) unread.insert(file);
    // A folder's entry covers a set a run reads part of; a single file
    // listed as unused must not be read.
    if (read && unused && unused->path.back() != '/') listedButRead.insert(file);
  }
  std::string text;
  for (const auto& file : unread) text += "\n  " + file;
  EXPECT_TRUE(unread.empty()) << "pack files the whole case never read, listed nowhere as unused:" << text;
  text.clear();
  for (const auto& file : listedButRead) text += "\n  " + file;
  EXPECT_TRUE(listedButRead.empty()) << "pack files listed as unused that the case read:" << text;
}

}  // namespace zmtest
