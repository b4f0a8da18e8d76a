// The real game on the stand-in pack: a fresh case (the five tables built as
// a slot opening builds them), every place's own screen pushed through a
// screen manager on the headless stage, and a picture of each saved under
// build/shots/ for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "game/zm_environment.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/recording_mixer.h"
#include "tests/tools/standin/case_stage.h"
#include "tests/tools/standin/standin_fixture.h"
#include "tools/standin/fact_table.h"

namespace {

using namespace zmtest;

class StandinRun : public StandinFixture {
 protected:
  explicit StandinRun(int width = 1024, int height = 683) {
    clearCase();
    Audio::reset();
    // A fresh case, as opening an empty slot builds it.
    openCaseStage(clock, stage, areas, width, height);
  }
  ~StandinRun() override { closeCaseStage(stage); }

  // Frames until the swap under way has ended and the screen has drawn.
  void settle() {
    for (int i = 0; i < 30 && stage->manager->currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
    runFrames(3);
  }

  // The share of the picture's pixels that are not black.
  static double litShare(const rt::gpu::Bitmap& shot) {
    std::size_t lit = 0;
    for (std::uint32_t p : shot.pixels) lit += (p & 0x00FFFFFF) > 0x00101010 ? 1 : 0;
    return static_cast<double>(lit) / static_cast<double>(std::max<std::size_t>(1, shot.pixels.size()));
  }

  // Puts the place's own screen on the stage (replacing the one shown) and
  // checks that it opened from its files; saves its picture as shots/NAME.
  void open(const Area& area, const std::string& name) {
    auto screen = std::dynamic_pointer_cast<AreaScreen>(area.screen);
    ASSERT_TRUE(screen);
    rt::TraceCapture traces;
    if (stage->manager->screenStack().empty()) {
      stage->manager->pushScreen(screen);
    } else {
      stage->manager->replaceScreen(screen);
    }
    settle();
    EXPECT_FALSE(screen->loadFailed());
    EXPECT_EQ(stage->manager->screenStack().back(), screen) << "the place did not stay on the stack";
    EXPECT_TRUE(screen->isRunning);
    for (const auto& line : traces.lines()) {
      EXPECT_EQ(line.find("[AreaScreen.load]"), std::string::npos) << line;
      EXPECT_EQ(line.find("[VrimPlayer"), std::string::npos) << line;
    }
    const fs::path shots = fs::path(ZM_BINARY_DIR) / "shots";
    fs::create_directories(shots);
    std::string error;
    ASSERT_TRUE(stage->driver.saveScreenshot(shots / (name + ".png"), error)) << error;
    EXPECT_GT(litShare(stage->driver.screenshot()), 0.9) << "the scene does not cover the screen";
  }

  FakeSoundService sound;
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<ZMAreas> areas;
};

TEST_F(StandinRun, opensEveryPlaceOnAFreshCaseAndShowsItsScene) {
  for (std::size_t row = 0; row < areas->size(); ++row) {
    const auto area = areas->itemAt(row);
    SCOPED_TRACE(area->name);
    open(*area, area->name);
  }
}

// Every page the fact table marks, shown in its place's examine box on the
// place's own screen: the fact is found as the page shows (the box hands
// the page's first child to the registry), and a tap on the box's next
// button turns to the following page.
TEST_F(StandinRun, examineBoxesFindTheFactsTheirPagesCarry) {
  std::map<std::uint32_t, std::vector<std::pair<std::uint32_t, standin::Fact>>> byPlace;
  for (const auto& row : standin::factTable()) {
    if (const auto* at = std::get_if<standin::OnPage>(&row.source))
      byPlace[at->areaID].push_back({at->page, row.fact});
  }
  auto known = [](const standin::Fact& f) {
    std::shared_ptr<DataItem> record;
    if (f.list == standin::FactList::Clue) record = GameData::clueList->byID(f.id);
    if (f.list == standin::FactList::Char) record = GameData::charList->byID(f.id);
    if (f.list == standin::FactList::Note) record = GameData::areaList->byID(f.id);
    return record && record->info.get(f.number - 1);
  };
  for (const auto& [id, pages] : byPlace) {
    const auto area = areas->byID(id);
    SCOPED_TRACE(area->name);
    open(*area, area->name);
    auto screen = std::dynamic_pointer_cast<AreaScreen>(area->screen);
    std::vector<std::uint32_t> list;
    for (const auto& [page, fact] : pages) list.push_back(page);
    screen->showExamineBox(list);
    runFrames(2);
    const auto& view = stage->manager->display().vectorView;
    ASSERT_GT(view->numChildren(), 0);
    const auto box = std::dynamic_pointer_cast<rt::display::DisplayObjectContainer>(
        view->getChildAt(view->numChildren() - 1));
    ASSERT_TRUE(box && box->getChildByName("next")) << "no box on the screen";
    std::string error;
    ASSERT_TRUE(stage->driver.saveScreenshot(
        fs::path(ZM_BINARY_DIR) / "shots" / ("box-" + area->name + ".png"), error))
        << error;
    for (std::size_t k = 0; k < pages.size(); ++k) {
      EXPECT_TRUE(known(pages[k].second))
          << standin::markerName(pages[k].second) << " on page " << pages[k].first;
      // Its page read: the next place's story check opens no clue page.
      if (pages[k].second.list == standin::FactList::Clue)
        GameData::clueList->byID(pages[k].second.id)->hasLookedAt = true;
      if (k + 1 == pages.size()) break;
      const auto b = box->getChildByName("next")->getBounds(nullptr);
      const double x = b.x + b.width / 2, y = b.y + b.height / 2;
      stage->vectorStage->pointer({rt::PointerInput::Kind::Down, x, y});
      stage->vectorStage->pointer({rt::PointerInput::Kind::Up, x, y});
      runFrames(2);
    }
  }
}

// The tallest viewport shows all of the scenery the pack draws.
class StandinRunTall : public StandinRun {
 protected:
  StandinRunTall() : StandinRun(1024, 768) {}
};

TEST_F(StandinRunTall, coversTheTallestViewport) {
  for (std::uint32_t id : {ZMAreas::ID_AREA_A_Dock, ZMAreas::ID_CLOSEUP_Cart}) {
    const auto area = areas->byID(id);
    SCOPED_TRACE(area->name);
    open(*area, area->name + "-768");
  }
}

}  // namespace
