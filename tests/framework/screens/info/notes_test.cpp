// The notes selection and the notes page: visited areas on the small map,
// path lines, the here marker, the picker, note lines and browsing the
// first-visit ring.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/audio/sfx.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "tests/framework/screens/info/info_fixture.h"

namespace zmtest {
namespace {

using rt::display::MovieClip;

// Drives the notes selection and the notes page with taps over the fixture's small case, then
// reads the outcome from clip frames, the screen stack and the effects. Both screens are shared
// objects, so a test sets their public fields (showHere, onSelect, area) before open(). A tap on a
// visited area leads to the page or, when onSelect is set, to the caller instead.
class NotesTest : public InfoFixture {
 protected:
  const std::shared_ptr<MenuNotesSelectScreen>& select() const { return GameScreens::NOTES_SELECT(); }
  const std::shared_ptr<MenuNotesScreen>& page() const { return GameScreens::NOTES(); }
  MovieClip& locations() const { return *clipAt(*select()->menuGraphic(), "locations"); }
  MovieClip& pageClip() const { return *page()->menuGraphic(); }
  // A missing clip gives -1, so a movie frame that lacks one of its n note clips fails the
  // comparison.
  std::vector<int> noteFrames(int n) const {
    std::vector<int> out;
    for (int i = 1; i <= n; ++i) out.push_back(frameOf(pageClip(), "note" + std::to_string(i)));
    return out;
  }
};

TEST_F(NotesTest, showsVisitedAreasTheirPathsAndWhereTheDetectiveIs) {
  for (const bool here : {true, false}) {
    SCOPED_TRACE(here ? "from the case file" : "for a conversation");
    manager->clear();
    select()->showHere = here;
    open(select());
    struct Area {
      const char* name;
      int frame;
      bool marked;
    };
    // Frame 2 is a visited area and 1 an unvisited one; the marker can show only on area 1, the
    // last one visited.
    for (const Area a : {Area{"area1", 2, here}, Area{"area2", 2, false}, Area{"area3", 1, false},
                         Area{"area4", 2, false}}) {
      EXPECT_EQ(frameOf(locations(), a.name), a.frame) << a.name;
      EXPECT_EQ(clipAt(locations(), std::string(a.name) + ".here")->visible(), a.marked) << a.name;
    }
    // A path shows when both its ends were visited: 1 and 2 were, while the unvisited area 3 hides
    // 2-3 and 3-4 although 2 and 4 were visited.
    EXPECT_TRUE(locations().getChildByName("area1area2")->visible());
    EXPECT_FALSE(locations().getChildByName("area2area3")->visible()) << "area 3 is not visited";
    EXPECT_FALSE(locations().getChildByName("area3area4")->visible());
    goBack();
    EXPECT_TRUE(select()->showHere) << "set back once the menu has left";
  }
}

TEST_F(NotesTest, aVisitedAreaPressesAndOpensItsNotesWhileAnUnvisitedOneDoesNothing) {
  open(select());
  tap(*locations().getChildByName("area3"));
  settle();
  EXPECT_EQ(manager->currentScreen(), select());
  EXPECT_TRUE(effects().empty());

  auto area2 = clipAt(locations(), "area2");
  press(centreOf(*area2));
  EXPECT_EQ(area2->currentFrame(), 3);
  release(centreOf(*area2));
  EXPECT_EQ(area2->currentFrame(), 2);
  EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::MAP_SELECT}));
  EXPECT_EQ(manager->lastTransition(), select()->menuTransition());
  settle();
  EXPECT_EQ(manager->currentScreen(), page());
  EXPECT_EQ(page()->area, areas->byID(2));
}

TEST_F(NotesTest, aPickerReportsTheAreaToItsCaller) {
  std::vector<int> picked;
  showBase();
  select()->showHere = false;
  // The caller closes the picker itself; the notes page must not come up, so after the pop just
  // the base is left.
  select()->onSelect = [&](int id, ScreenManager& sm) {
    picked.push_back(id);
    sm.popScreen();
  };
  open(select());
  tap(*locations().getChildByName("area4"));
  settle();
  EXPECT_EQ(picked, (std::vector<int>{4}));
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
  EXPECT_FALSE(select()->onSelect);
}

TEST_F(NotesTest, thePageShowsTheAreasFrameWithFoundAndUnfoundNotes) {
  areas->findInfo(4, 0);
  areas->findInfo(4, 2);
  page()->area = areas->byID(4);
  open(page());
  EXPECT_EQ(pageClip().currentFrame(), 4) << "the frame labelled area4";
  // Found notes show frame 1 and unfound ones 2. Notes count from 0 but clips from 1, so finding 0
  // and 2 changes note1 and note3.
  EXPECT_EQ(noteFrames(3), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(page()->nextButton()->currentFrame(), 134);
  EXPECT_EQ(page()->prevButton()->currentFrame(), 136);
}

TEST_F(NotesTest, browsingFollowsTheOrderOfFirstVisitsAndSavesNothing) {
  areas->findInfo(1, 1);
  page()->area = areas->byID(2);
  open(page());
  struct Step {
    bool next;
    std::uint32_t area;
    int frame;
    std::vector<int> notes;
  };
  // Visited 2, 4, then 1.
  for (const Step& s : {Step{true, 4, 4, {2, 2, 2}}, Step{true, 1, 1, {2, 1}}, Step{true, 2, 2, {2}},
                        Step{false, 1, 1, {2, 1}}}) {
    SCOPED_TRACE(s.area);
    tap(s.next ? *page()->nextButton() : *page()->prevButton());
    EXPECT_EQ(page()->area->id, s.area);
    EXPECT_EQ(pageClip().currentFrame(), s.frame);
    EXPECT_EQ(noteFrames(static_cast<int>(s.notes.size())), s.notes);
    // The arrow just tapped stands one frame further on: next shows 135 after a tap on it and 134
    // after a tap on previous.
    EXPECT_EQ(page()->nextButton()->currentFrame(), 134 + (s.next ? 1 : 0)) << "the plain arrows";
  }
  goBack();
  // Looks at the whole store folder, so a file of any name left by the visit fails the test.
  EXPECT_TRUE(std::filesystem::is_empty(storeDir));
}

}  // namespace
}  // namespace zmtest
