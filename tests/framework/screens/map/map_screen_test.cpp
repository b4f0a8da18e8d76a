// The map: locations by visits, connection lines, the you-are-here marker,
// the hint picture, picking and what leaving undoes.
#include "framework/screens/map/map_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "library/screens/transitions/fade_out_in_cover.h"
#include "library/screens/transitions/slide_in.h"
#include "tests/framework/screens/menu/menu_fixture.h"

namespace zmtest {
namespace {

using rt::display::Event;
using rt::display::EventType;
using rt::display::MovieClip;

// Six main areas and a puzzle. The fixture map has buttons for the first
// five (none for the lake) and lines for every connection but church-woods.
// The mill-bridge connection is added from the bridge's side: its line is
// still named lower id first.
class MapAreas : public AreaList {
 public:
  MapAreas() {
    const char* names[] = {"harbour", "mill", "church", "bridge", "woods", "lake"};
    for (std::uint32_t id = 0; id < 6; ++id) addArea(id, names[id], std::nullopt, 0, {}, 0);
    addArea(201, "puzzle", std::nullopt, 0, {}, 0);
    addParentArea(201, 0);
    addPath(0, 1);
    addPath(1, 2);
    addPath(3, 1);
    addPath(0, 3);
    addPath(2, 4);
    addPath(3, 5);
  }
};

// A hint picture per chapter.
class HintStory : public Story {
 public:
  unsigned getMapHintFrame() override {
    switch (chapter) {
      case 1:
        return 2;
      case 2:
        return 3;
      case 3:
        return 6;
      default:
        return 5;
    }
  }
};

const std::vector<std::string> kButtons = {"harbour", "mill", "church", "bridge", "woods"};
const std::vector<std::string> kLines = {"harbourmill", "millchurch", "millbridge", "harbourbridge",
                                         "bridgelake"};

class MapScreenTest : public MenuFixture {
 protected:
  MapScreenTest() {
    addMovies(ZM_TEST_DATA_DIR);
    GameData::reset();
    GameData::areaList = areas;
    GameData::story = story;
    story->chapter = 1;
    showBase();
  }
  ~MapScreenTest() override { GameData::reset(); }

  // The map over a screen that is not a menu, as an area opens it.
  void open() {
    manager->pushScreen(map, std::make_shared<SlideIn>(0.5, false));
    settle();
    ASSERT_TRUE(map->locations());
  }
  void close() {
    manager->popScreen();
    settle();
  }
  void visit(std::initializer_list<std::uint32_t> ids) {
    for (auto id : ids) areas->visitArea(id);
  }
  std::shared_ptr<MovieClip> button(const std::string& name) const { return map->locationButton(name); }
  std::shared_ptr<MovieClip> here(const std::string& name) const {
    return button(name)->child<MovieClip>("here");
  }
  bool lineShown(const std::string& name) const { return map->locations()->getChildByName(name)->visible(); }
  bool wired(const std::string& name) const {
    auto b = button(name);
    return b->hasEventListener(EventType::Click) || b->hasEventListener(EventType::MouseDown) ||
           b->hasEventListener(EventType::MouseUp) || b->hasEventListener(EventType::RollOut);
  }
  // The buttons whose marker shows.
  std::set<std::string> markersShown() const {
    std::set<std::string> out;
    for (const auto& name : kButtons)
      if (here(name)->visible()) out.insert(name);
    return out;
  }
  bool onTop(const std::string& name) const {
    const auto& locations = map->locations();
    return locations->getChildIndex(button(name).get()) == locations->numChildren() - 1;
  }
  int mapSelects() const {
    int n = 0;
    for (unsigned id : effects()) n += id == Sfx::MAP_SELECT;
    return n;
  }
  // Records every pick.
  void recordPicks() {
    map->onSelect = [this](int id, ScreenManager& sm) {
      picks.push_back(id);
      pickManagers.push_back(&sm);
    };
  }

  std::shared_ptr<MapAreas> areas = std::make_shared<MapAreas>();
  std::shared_ptr<HintStory> story = std::make_shared<HintStory>();
  std::shared_ptr<MapScreen> map = std::make_shared<MapScreen>();
  std::vector<int> picks;
  std::vector<ScreenManager*> pickManagers;
};

TEST_F(MapScreenTest, aFreshCaseHasNothingSelectableAndEveryLineHidden) {
  recordPicks();
  open();
  for (const auto& name : kButtons) {
    SCOPED_TRACE(name);
    EXPECT_EQ(button(name)->currentFrame(), MapScreen::FRAME_LOCKED);
    EXPECT_FALSE(wired(name));
    EXPECT_FALSE(here(name)->visible());
    tap(*button(name));
  }
  for (const auto& line : kLines) EXPECT_FALSE(lineShown(line)) << line;
  EXPECT_TRUE(picks.empty());
  EXPECT_EQ(mapSelects(), 0);
}

TEST_F(MapScreenTest, visitsSetTheFramesTheHandlersAndTheLines) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> visits;
    std::set<std::string> selectable;
    std::set<std::string> lines;
  };
  const Case cases[] = {
      // The mill is selectable, the church not: their line stays hidden.
      {"three areas",
       {0, 1, 3},
       {"harbour", "mill", "bridge"},
       {"harbourmill", "millbridge", "harbourbridge"}},
      // The lake has no button, but its line shows once both ends are visited.
      {"with the lake",
       {0, 1, 3, 5},
       {"harbour", "mill", "bridge"},
       {"harbourmill", "millbridge", "harbourbridge", "bridgelake"}},
      {"the far side", {2, 4}, {"church", "woods"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    areas = std::make_shared<MapAreas>();
    GameData::areaList = areas;
    for (auto id : c.visits) areas->visitArea(id);
    open();
    for (const auto& name : kButtons) {
      SCOPED_TRACE(name);
      const bool selectable = c.selectable.count(name) != 0;
      EXPECT_EQ(button(name)->currentFrame(),
                selectable ? MapScreen::FRAME_SELECTABLE : MapScreen::FRAME_LOCKED);
      EXPECT_EQ(wired(name), selectable);
      EXPECT_FALSE(button(name)->mouseChildren());
    }
    for (const auto& line : kLines) EXPECT_EQ(lineShown(line), c.lines.count(line) != 0) << line;
    close();
  }
}

TEST_F(MapScreenTest, showsTheMarkerOnlyOnTheCurrentAreaAndNoneWithShowHereOff) {
  struct Case {
    const char* what;
    bool showHere;
    std::set<std::string> shown;
  };
  visit({0, 1, 3, 1});  // back in the mill
  ASSERT_EQ(areas->currentAreaID, 1);
  for (const Case& c : {Case{"shown", true, {"mill"}}, Case{"not shown", false, {}}}) {
    SCOPED_TRACE(c.what);
    map->showHere = c.showHere;
    open();
    EXPECT_EQ(markersShown(), c.shown);
    EXPECT_EQ(onTop("mill"), c.showHere);
    for (const auto& name : kButtons) {
      if (c.shown.count(name)) continue;
      EXPECT_EQ(here(name)->currentFrame(), 1) << name;
      EXPECT_FALSE(here(name)->isPlaying()) << name;
    }
    close();
    EXPECT_TRUE(map->showHere);  // set back whenever the map is left
  }
}

TEST_F(MapScreenTest, showsTheStorysHintFrameOnEveryEntry) {
  for (const auto& [chapter, frame] : {std::pair{1, 2}, {2, 3}, {3, 6}, {4, 5}}) {
    SCOPED_TRACE(chapter);
    story->chapter = chapter;
    open();
    EXPECT_EQ(map->menuGraphic()->child<MovieClip>("hints")->currentFrame(), frame);
    close();
  }
}

TEST_F(MapScreenTest, skipsAMissingButtonOrLineAndWiresTheRest) {
  rt::TraceCapture traces;
  visit({0, 1, 2, 3, 4, 5, 201});
  recordPicks();
  open();
  EXPECT_TRUE(traces.contains("[MapScreen.enterStart] no location button for lake"));
  EXPECT_TRUE(traces.contains("[MapScreen.enterStart] no connection line churchwoods"));
  EXPECT_FALSE(traces.contains("puzzle"));  // a puzzle is never on the map
  for (const auto& name : kButtons) EXPECT_TRUE(wired(name)) << name;
  for (const auto& line : kLines) EXPECT_TRUE(lineShown(line)) << line;
  tap(*button("woods"));
  EXPECT_EQ(picks, std::vector<int>{4});
}

TEST_F(MapScreenTest, aMapWithoutLocationsOpensAndGoesBack) {
  rt::TraceCapture traces;
  assets->files["movies/menus/MapGraphic.json"] =
      R"({"format": "zm-movie", "version": 1, "main": "Map", "symbols": {"Map": {"type": "clip"}}})";
  manager->pushScreen(map, std::make_shared<SlideIn>(0.5, false));
  settle();
  EXPECT_FALSE(map->locations());
  EXPECT_TRUE(traces.contains("[MapScreen.enterStart] the map has no locations"));
  goBack();
  EXPECT_EQ(manager->currentScreen(), base);
}

TEST_F(MapScreenTest, pickingAVisitedAreaPlaysTheSoundThenCallsOnSelectWithTheIdAndTheManager) {
  visit({0, 1, 3});
  map->onSelect = [this](int id, ScreenManager& sm) {
    EXPECT_EQ(mapSelects(), 1);  // the sound comes first
    picks.push_back(id);
    pickManagers.push_back(&sm);
  };
  open();
  int heardOnStage = 0;
  stage->addEventListener(EventType::Click, this, [&](Event&) { ++heardOnStage; });
  const auto at = centreOf(*button("bridge"));
  press(at);
  EXPECT_EQ(button("bridge")->currentFrame(), MapScreen::FRAME_PRESSED);
  release(at);
  EXPECT_EQ(button("bridge")->currentFrame(), MapScreen::FRAME_SELECTABLE);
  EXPECT_EQ(picks, std::vector<int>{3});
  EXPECT_EQ(pickManagers, std::vector<ScreenManager*>{manager.get()});
  EXPECT_EQ(heardOnStage, 0);  // the click goes no further
  // Picking changes nothing by itself: the map stays open.
  EXPECT_EQ(manager->currentScreen(), map);
  stage->removeEventListener(EventType::Click, this);
}

TEST_F(MapScreenTest, aFingerMovedOffALocationLiftsItWithoutAPick) {
  visit({0, 1});
  recordPicks();
  open();
  press(centreOf(*button("mill")));
  EXPECT_EQ(button("mill")->currentFrame(), MapScreen::FRAME_PRESSED);
  pointer(rt::PointerInput::Kind::Move, stagePoint(-400, 300));
  EXPECT_EQ(button("mill")->currentFrame(), MapScreen::FRAME_SELECTABLE);
  release(stagePoint(-400, 300));
  EXPECT_TRUE(picks.empty());
  EXPECT_EQ(mapSelects(), 0);
}

TEST_F(MapScreenTest, aPickWithoutOnSelectOnlyPlaysTheSound) {
  visit({0});
  open();
  tap(*button("harbour"));
  EXPECT_EQ(mapSelects(), 1);
  EXPECT_EQ(manager->currentScreen(), map);
}

TEST_F(MapScreenTest, leavingForAPickUnwiresTheMapAndMarksTheDestination) {
  visit({0, 1, 3});  // in the bridge
  auto destination = std::make_shared<VScreen>("mill screen", log, std::vector<std::string>{});
  // What the area screen does with a pick: the destination replaces the
  // map through a cover fade, then the map marks the picked location.
  map->onSelect = [this, destination](int id, ScreenManager& sm) {
    sm.replaceScreen(destination,
                     std::make_shared<FadeOutInCover>(0.5, 0.5, rt::Ease::None, rt::Ease::None, 0.5));
    map->setHere(*areas->byID(static_cast<std::uint32_t>(id)));
  };
  open();
  ASSERT_EQ(markersShown(), std::set<std::string>{"bridge"});
  const auto mill = button("mill");
  const auto bridge = button("bridge");
  tap(*mill);

  // Leaving: no location takes a tap, the old marker is hidden at frame 1,
  // the picked one plays from the start above the others.
  for (const auto& name : kButtons) EXPECT_FALSE(wired(name)) << name;
  EXPECT_EQ(markersShown(), std::set<std::string>{"mill"});
  EXPECT_TRUE(here("mill")->isPlaying());
  EXPECT_EQ(here("mill")->currentFrame(), 1);
  EXPECT_TRUE(onTop("mill"));
  EXPECT_EQ(here("bridge")->currentFrame(), 1);
  runFrames(3);
  EXPECT_GT(here("mill")->currentFrame(), 1);  // it animates while the cover fades in

  settle();
  EXPECT_EQ(manager->currentScreen(), destination);
  EXPECT_FALSE(map->locations());
  map->setHere(*areas->byID(1));  // the clip is gone: nothing to mark
  EXPECT_FALSE(mill->hasEventListener(EventType::Click));
  EXPECT_FALSE(bridge->hasEventListener(EventType::Click));
}

}  // namespace
}  // namespace zmtest
