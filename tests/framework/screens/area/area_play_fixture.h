#pragma once
// The area screen at play: the fixture area "dock" (area_screen_fixture.h)
// with all of the screen's own behaviour, an examine grid, a box movie of
// fifteen pages, effects whose ids name their files ("sfx/28"), the shared
// screens with empty menu movies (the map's has a button per area), a
// deduction and a story.
//
// The grid (cells of 100 units from (-450, -300), ten columns of seven):
//   (0, 0)      pages [13, 14, 15]
//   (-150, 0)   pages [2]; page 2 of the box carries the marker "clue1_1"
//   (0, 100)    no hotspot
// Taps there reach the scenery: no other layer covers those points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/map/map_screen.h"
#include "framework/screens/options/options_screen.h"
#include "tests/framework/screens/area/area_screen_fixture.h"
#include "tests/framework/screens/box/box_movie.h"

namespace zmtest {

// An area screen that keeps the whole behaviour of its base and notes what
// reaches its page and end handlers.
class PlayArea : public AreaScreen {
 public:
  explicit PlayArea(std::string name = "dock") : name_(std::move(name)) {}

  using AreaScreen::_backPlayer;
  using AreaScreen::_charPlayer;
  using AreaScreen::_charsEnabled;
  using AreaScreen::_examineBox;
  using AreaScreen::_examineBoxGraphic;
  using AreaScreen::_examinesEnabled;
  using AreaScreen::_hintPlayer;
  using AreaScreen::_lastClueFound;
  using AreaScreen::_menuPlayer;
  using AreaScreen::_movePlayer;
  using AreaScreen::checkForStoryProgression;
  using AreaScreen::handleTalkToChar;
  using AreaScreen::handleTouchScreen;
  using AreaScreen::onClickBack;
  using AreaScreen::onClickCaseFiles;
  using AreaScreen::onClickMap;
  using AreaScreen::onClickOptions;
  using AreaScreen::onSelectMapLocation;

  std::string traceName() const override { return name_; }
  void unload() override {
    ++unloads;
    AreaScreen::unload();
  }
  void handleExamine(std::uint32_t page) override {
    log.push_back("page " + std::to_string(page) + (_menuPlayer->graphic->visible() ? ", menu shown" : ""));
    AreaScreen::handleExamine(page);
    if (afterExamine) afterExamine(page);
  }
  void handleExamineEnd() override {
    log.push_back("end");
    AreaScreen::handleExamineEnd();
  }

  std::vector<std::string> log;
  std::function<void(std::uint32_t)> afterExamine;
  int unloads = 0;

 private:
  std::string name_;
};

class AreaPlayTest : public AreaScreenTest {
 protected:
  static constexpr std::uint32_t kClueOnPage2 = 1;
  static constexpr std::uint32_t kDeduction = 2;

  AreaPlayTest() {
    GameScreens::reset();
    for (unsigned id = 1; id <= 46; ++id) {
      effects->addAudioFile(id, "sfx/" + std::to_string(id));
      files->add("sfx/" + std::to_string(id));
    }
    Audio::sfx = std::make_shared<AudioTrack>(effects);
    for (const char* stem :
         {MenuInfoScreen::MOVIE_STEM, OptionsScreen::MOVIE_STEM, MenuClueScreen::MOVIE_STEM})
      addMenuMovie(*files, std::string(AssetManager::kMovieFolder) + "menus/" + stem + ".json");
    files->files[std::string(AssetManager::kMovieFolder) + "menus/" + MapScreen::MOVIE_STEM + ".json"] =
        mapMovie();
    auto pages = plainPages(15);
    pages[1].marker = "clue" + std::to_string(kClueOnPage2) + "_1";
    files->files[std::string(AssetManager::kMovieFolder) + kBoxMovie] = boxMovieJson(pages);

    grid->examineFidelity = 100;
    grid->examineOffsetX = -450;
    grid->examineOffsetY = -300;
    grid->examineFrames = {std::nullopt, AreaExamineData::Pages{13, 14, 15}, AreaExamineData::Pages{2}};
    for (int column = 0; column < 10; ++column) {
      std::vector<std::uint8_t> rows(7, 0);
      if (column == 5) rows[3] = 1;
      if (column == 3) rows[3] = 2;
      grid->examineLookup.emplace_back(rows);
    }
    areas->byID(0)->examineData = grid;
    minds->addMind(kDeduction, std::make_shared<Mind>());
    GameData::mindList = minds;
    GameData::story = story;
  }
  ~AreaPlayTest() override { GameScreens::reset(); }

  // A map of the three areas: "locations" holds a button per area (three
  // frames) with its marker "here".
  static std::string mapMovie() {
    std::string places;
    int x = 0;
    for (const char* name : {"dock", "area1", "area2"}) {
      places += std::string(places.empty() ? "" : ",") + R"({"symbol": "Place", "name": ")" + name +
                R"(", "x": )" + std::to_string(x += 100) + "}";
    }
    return R"({"format": "zm-movie", "version": 1, "main": "Map", "symbols": {
        "Dot": {"type": "shape", "shapes": [{"kind": "circle", "x": 0, "y": 0, "radius": 20, "fill": "#4f8a3c"}]},
        "Here": {"type": "clip", "frames": 4, "placements": [{"symbol": "Dot", "scaleX": 0.5, "scaleY": 0.5}]},
        "Place": {"type": "clip", "frames": 3, "stops": [1, 2, 3],
                  "placements": [{"symbol": "Dot"}, {"symbol": "Here", "name": "here", "depth": 1}]},
        "Locations": {"type": "clip", "placements": [)" +
           places + R"(]},
        "Map": {"type": "clip", "placements": [{"symbol": "Locations", "name": "locations", "x": -400}]}}})";
  }

  std::shared_ptr<PlayArea> playArea(std::uint32_t areaID = 0) {
    auto screen = std::make_shared<PlayArea>(areas->byID(areaID)->name);
    areas->setScreen(areaID, screen, AreaScreen::TYPE_SEPARATE);
    return screen;
  }
  // The dock, shown and running.
  std::shared_ptr<PlayArea> enterDock() {
    auto screen = playArea();
    push(screen);
    runFrames(1);  // the story check after arrival
    return screen;
  }

  // The effects played since the last clear, in order.
  std::vector<unsigned> effectsPlayed() const {
    std::vector<unsigned> out;
    for (const auto& p : sound.mixer->plays) {
      const std::string text = p->soundText();
      if (text.rfind("sfx/", 0) == 0) out.push_back(static_cast<unsigned>(std::stoul(text.substr(4))));
    }
    return out;
  }
  // Every sound played since the last clear whose file lies under a folder.
  std::vector<std::string> soundsUnder(const std::string& folder) const {
    std::vector<std::string> out;
    for (const auto& p : sound.mixer->plays)
      if (p->soundText().rfind(folder, 0) == 0) out.push_back(p->soundText());
    return out;
  }
  void clearSounds() { sound.mixer->plays.clear(); }

  // A press on the open box's next button.
  void pressNext(const PlayArea& screen) {
    ASSERT_TRUE(screen._examineBox && screen._examineBox->isOpen());
    tap(kNextX + 40, kNextY + 20);
  }
  // The time for a deferred step, in frames of the manual clock.
  void waitMs(double ms) { runFrames(static_cast<int>(ms / rt::FRAME_MS) + 1); }
  bool boxShown(const PlayArea& screen) const {
    return screen._examineBoxGraphic &&
           screen._examineBoxGraphic->parent() == stage->manager->display().vectorView.get();
  }
  std::vector<std::string> stackNames() const {
    std::vector<std::string> out;
    for (const auto& s : stage->manager->screenStack()) out.push_back(s->traceName());
    return out;
  }

  std::shared_ptr<TestAudioList> effects = std::make_shared<TestAudioList>();
  std::shared_ptr<AreaExamineData> grid = std::make_shared<AreaExamineData>();
  std::shared_ptr<TestMinds> minds = std::make_shared<TestMinds>();
  std::shared_ptr<TestStory> story = std::make_shared<TestStory>();
};

}  // namespace zmtest
