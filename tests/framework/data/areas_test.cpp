// Areas: building rows and paths, the visit ring, notes and completion.
#include <gtest/gtest.h>

#include "framework/screens/area/area_screen.h"
#include "library/screens/screens/vector_screen.h"
#include "runtime/core/trace.h"
#include "tests/framework/data/case_tables.h"

namespace zmtest {
namespace {

// Expected neighbours, by area id. An area outside the ring also holds zeros, so {0, 0} alone does
// not prove that it is linked to area 0.
struct Ring {
  std::uint32_t prev;
  std::uint32_t next;
};

// A failed ASSERT leaves only this helper and the calling test goes on. The messages carry the id
// because the reported line is in here, not at the call.
void expectRing(const TestAreas& areas, std::uint32_t id, Ring ring) {
  auto area = areas.byID(id);
  ASSERT_TRUE(area);
  EXPECT_EQ(area->prevFound, ring.prev) << "prev of " << id;
  EXPECT_EQ(area->nextFound, ring.next) << "next of " << id;
}

TEST(AreaList, AddAreaStoresTheRowWithScaledMusicVolume) {
  TestAreas areas;
  auto area =
      areas.addArea(12, "areaM", "centralboxes/CentralBoxAreaM", 5, {9, 17, 14, 18}, 4, 0.5);
  EXPECT_EQ(areas.byID(12), area);
  EXPECT_EQ(areas.byName("areaM"), area);
  EXPECT_EQ(area->boxGraphicMovie, "centralboxes/CentralBoxAreaM");
  EXPECT_EQ(area->infoNum, 5u);
  // One flag list takes its length from the note count, the other from the number of hint ids,
  // four here.
  EXPECT_EQ(area->info, BoolList::filled(5));
  EXPECT_EQ(area->hints, BoolList::filled(4));
  EXPECT_EQ(area->hintsExamines, (std::vector<std::uint32_t>{9, 17, 14, 18}));
  EXPECT_EQ(area->musicID, 4u);
  // The stored volume is 0.7 of the one given: 0.5 becomes 0.35, and area 13, which gives none,
  // gets 0.7, as for a volume of 1.
  EXPECT_DOUBLE_EQ(area->musicVolume, 0.35);
  EXPECT_DOUBLE_EQ(areas.addArea(13, "areaN", std::nullopt, 0, {}, 6)->musicVolume, 0.7);
  // No parent is -1, since 0 is a usable area id.
  EXPECT_EQ(area->parentAreaID, -1);
  EXPECT_DOUBLE_EQ(area->snapshotBrightness, 1);

  areas.addExamineAudio(12, "audio/examine/Area M Office", {"a", "", "c"});
  // The closing slash is added to the folder, and the empty middle entry is kept so that "c" stays
  // at index 2.
  EXPECT_EQ(area->examineAudioPath, "audio/examine/Area M Office/");
  EXPECT_EQ(area->examineAudio, (std::vector<std::string>{"a", "", "c"}));
  areas.addCharacters(12, {"harper", "folder"});
  EXPECT_EQ(area->characterNames, (std::vector<std::string>{"harper", "folder"}));
}

TEST(AreaList, SetScreenHoldsTheScreenForTheRecord) {
  TestAreas areas;
  areas.main(3);
  auto screen = std::make_shared<AreaScreen>();
  // Watches without owning, so that after the local pointer is reset only the record can keep the
  // screen alive.
  std::weak_ptr<AreaScreen> watch = screen;
  EXPECT_EQ(areas.setScreen(3, screen, 5), areas.byID(3));
  EXPECT_EQ(areas.byID(3)->screen, screen);
  EXPECT_EQ(areas.byID(3)->screenType, 5);
  screen.reset();
  EXPECT_FALSE(watch.expired()) << "the record keeps its screen alive";

  // The capture starts before the call whose trace it has to see.
  rt::TraceCapture traces;
  EXPECT_EQ(areas.setScreen(99, nullptr, 1), nullptr);
  EXPECT_TRUE(traces.contains("[AreaList.setScreen] no area 99"));
}

// A screen that is no area screen: stored, told nothing.
class PlainScreen : public VectorScreen {};

TEST(AreaList, SetScreenGivesAnAreaScreenItsRecordWhateverPointerHoldsIt) {
  TestAreas areas;
  areas.main(1);
  areas.main(2);
  areas.minigame(201, 1);
  // The same kind of screen goes in through a base pointer and through its own type. Both must
  // learn their record, so the link cannot depend on the static type of the argument.
  auto byBase = std::make_shared<AreaScreen>();
  auto byOwnType = std::make_shared<AreaScreen>();
  auto plain = std::make_shared<PlainScreen>();
  areas.setScreen(1, std::shared_ptr<AbstractScreen>(byBase), AreaScreen::TYPE_ALL_IN_ONE);
  areas.setScreen(2, byOwnType, AreaScreen::TYPE_ANIM_IN_BACK);
  areas.setScreen(201, std::shared_ptr<AbstractScreen>(plain), AreaScreen::TYPE_ALL_IN_ONE);
  EXPECT_EQ(byBase->area.lock(), areas.byID(1)) << "through the base-class pointer";
  EXPECT_EQ(byOwnType->area.lock(), areas.byID(2)) << "through its own type";
  EXPECT_EQ(areas.byID(201)->screen, plain);

  // A screen set on another record follows it.
  areas.setScreen(201, std::shared_ptr<AbstractScreen>(byBase), AreaScreen::TYPE_ALL_IN_ONE);
  // The latest call decides the screen's link back. What record 1 holds afterwards is not checked
  // here.
  EXPECT_EQ(byBase->area.lock(), areas.byID(201));
}

TEST(AreaList, AnAreaAndItsScreenGoWithTheirList) {
  auto areas = std::make_shared<TestAreas>();
  areas->main(4);
  auto screen = std::make_shared<AreaScreen>();
  areas->setScreen(4, std::shared_ptr<AbstractScreen>(screen), AreaScreen::TYPE_ALL_IN_ONE);
  std::weak_ptr<AreaScreen> screenWatch = screen;
  std::weak_ptr<Area> recordWatch = areas->byID(4);
  // The local pointer has to go before the list does; otherwise it would keep the screen alive and
  // the check below would fail.
  screen.reset();
  areas.reset();
  EXPECT_TRUE(screenWatch.expired()) << "the screen holds its record weakly: no cycle";
  EXPECT_TRUE(recordWatch.expired());
}

TEST(AreaList, PathsByDirectionAndSound) {
  // The key maps lead from a key code to the name of the area it reaches, and the audio maps from
  // the neighbour's id to the sound. UP_DOWN gives the from side 38 and the to side 40. With two
  // sounds the first is for leaving the from side and the second for the way back; a single sound
  // serves both.
  struct Case {
    const char* what;
    std::uint32_t from, to;
    unsigned direction;
    std::vector<std::string> audio;
    std::map<unsigned, std::string> fromKeys, toKeys;
    std::map<std::uint32_t, std::string> fromAudio, toAudio;
  };
  const Case cases[] = {
      {"up", 0, 1, AreaList::UP_DOWN, {}, {{38, "area1"}}, {{40, "area0"}}, {}, {}},
      {"down", 0, 1, AreaList::DOWN_UP, {}, {{40, "area1"}}, {{38, "area0"}}, {}, {}},
      {"left", 0, 1, AreaList::LEFT_RIGHT, {}, {{37, "area1"}}, {{39, "area0"}}, {}, {}},
      {"right", 0, 1, AreaList::RIGHT_LEFT, {}, {{39, "area1"}}, {{37, "area0"}}, {}, {}},
      {"no direction", 0, 1, 7, {}, {}, {}, {}, {}},
      {"one sound both ways", 1, 0, 0, {"walk"}, {}, {}, {{0, "walk"}}, {{1, "walk"}}},
      {"a door pair",
       1,
       0,
       AreaList::UP_DOWN,
       {"open", "close"},
       {{38, "area0"}},
       {{40, "area1"}},
       {{0, "open"}},
       {{1, "close"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh list for each case, so that paths do not pile up from one to the next.
    TestAreas areas;
    areas.main(0);
    areas.main(1);
    areas.addPath(c.from, c.to, c.direction, c.audio);
    auto from = areas.byID(c.from);
    auto to = areas.byID(c.to);
    EXPECT_EQ(from->pathDirections, c.fromKeys);
    EXPECT_EQ(to->pathDirections, c.toKeys);
    EXPECT_EQ(from->pathAudio, c.fromAudio);
    EXPECT_EQ(to->pathAudio, c.toAudio);
    EXPECT_EQ(from->pathsAll, (std::vector<std::uint32_t>{c.to}));
    EXPECT_EQ(to->pathsAll, (std::vector<std::uint32_t>{c.from}));
    // The connection is kept once, on the lower id.
    EXPECT_EQ(areas.byID(0)->paths, (std::vector<std::uint32_t>{1}));
    // The last two cases add the path from 1 to 0, which shows that the lower id is chosen and not
    // the from side.
    EXPECT_TRUE(areas.byID(1)->paths.empty());
  }
}

TEST(AreaList, VisitRingOfMainAreas) {
  TestAreas areas;
  for (std::uint32_t id : {0, 1, 2}) areas.main(id);
  areas.minigame(201, 0);

  areas.visitArea(0);
  EXPECT_EQ(areas.firstVisitedID, 0);
  EXPECT_EQ(areas.lastVisitedID, 0);
  // A ring of one: the first area visited is its own neighbour on both sides.
  expectRing(areas, 0, {0, 0});

  areas.visitArea(1);
  expectRing(areas, 0, {1, 1});
  expectRing(areas, 1, {0, 0});
  EXPECT_EQ(areas.currentAreaID, 1);

  areas.visitArea(2);  // joins between the last and the first
  expectRing(areas, 0, {2, 1});
  expectRing(areas, 1, {0, 2});
  // Area 2 goes in after 1 and before 0, so 1's next and 0's prev change while 0's next stays 1.
  expectRing(areas, 2, {1, 0});
  EXPECT_EQ(areas.lastVisitedID, 2);

  areas.visitArea(201);  // only found
  EXPECT_TRUE(areas.byID(201)->hasFound);
  EXPECT_EQ(areas.currentAreaID, 2);
  EXPECT_EQ(areas.lastVisitedID, 2);
  expectRing(areas, 201, {0, 0});

  areas.visitArea(0);  // a revisit only makes it current
  EXPECT_EQ(areas.currentAreaID, 0);
  EXPECT_EQ(areas.firstVisitedID, 0);
  EXPECT_EQ(areas.lastVisitedID, 2);
  // Still the ring of three, so neither the attached area nor the revisit was linked in.
  expectRing(areas, 0, {2, 1});

  areas.visitArea(99);  // no such area
  EXPECT_EQ(areas.currentAreaID, 0);
}

TEST(AreaList, NotesAndCompletion) {
  TestAreas areas;
  // 36 notes over the main areas; notes of an attached area do not count.
  const std::uint32_t notes[] = {0, 3, 2, 3, 1, 2, 2, 1, 3, 3, 3, 3, 5, 5};
  // The position in the table is the area id, so area 0 has no notes and area 11 has three.
  for (std::uint32_t id = 0; id < 14; ++id) areas.main(id, notes[id]);
  areas.minigame(201, 8, 4);
  EXPECT_EQ(areas.getPercentage(), 0u);

  EXPECT_TRUE(areas.findInfo(11, 1));
  // Finding the same note again gives false, and it counts once.
  EXPECT_FALSE(areas.findInfo(11, 1));
  EXPECT_EQ(areas.getPercentage(), 2u) << "1 of 36 is 2.7, truncated";

  for (std::uint32_t n = 0; n < 4; ++n) areas.findInfo(201, n);
  // All four notes of the attached area are found, yet neither the found count nor the total of 36
  // moves.
  EXPECT_EQ(areas.getPercentage(), 2u);

  // A flag past the notes is kept but never counted.
  EXPECT_TRUE(areas.findInfo(4, 6));
  EXPECT_TRUE(areas.byID(4)->info.get(6));
  EXPECT_EQ(areas.getPercentage(), 2u);
  // Goes three past the notes of each area: 78 calls for 36 notes. The result is 100 only if the
  // extra flags stay out of the count.
  for (std::uint32_t id = 0; id < 14; ++id)
    for (std::uint32_t n = 0; n < notes[id] + 3; ++n) areas.findInfo(id, n);
  EXPECT_EQ(areas.getPercentage(), 100u);

  EXPECT_FALSE(areas.findInfo(99, 0));
  TestAreas none;
  none.minigame(201, 0, 3);
  none.findInfo(201, 0);
  // The total is 0 here, so the percentage has nothing to divide by and must come out as 0.
  EXPECT_EQ(none.getPercentage(), 0u) << "no notes in main areas";
}

}  // namespace
}  // namespace zmtest
