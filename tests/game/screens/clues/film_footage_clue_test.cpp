// The film clue's page: each button's sound and frame, and what create and
// destroy leave behind.
#include <gtest/gtest.h>

#include <span>

#include "runtime/display/movie_file.h"
#include "tests/game/screens/puzzle_fixture.h"

namespace {

using namespace zmtest;
using rt::display::EventType;

// A clue page: the clip "timeline" of eight stopped frames and the eight
// buttons of the film, each a named child of the page.
std::shared_ptr<rt::display::MovieClip> filmPage() {
  // The button names come from kSounds, the clue's own table, so a button added there is on this
  // page as well. The buttons get depths from 1 upwards, one each.
  std::string placements = R"({"symbol": "Timeline", "name": "timeline"})";
  int depth = 1;
  for (const auto& s : FilmFootageClue::kSounds)
    placements += std::string(R"(, {"symbol": "Button", "name": ")") + s.button + R"(", "depth": )" +
                  std::to_string(depth++) + "}";
  const std::string json = R"({"format": "zm-movie", "version": 1, "main": "Page", "symbols": {
      "Plate": {"type": "shape", "shapes": [{"kind": "rect", "width": 80, "height": 40, "fill": "#3a2e28"}]},
      "Button": {"type": "button", "up": [{"symbol": "Plate"}]},
      "Timeline": {"type": "clip", "frames": 8},
      "Page": {"type": "clip", "placements": [)" +
                           placements + "]}}}";
  // The span only points into json, which therefore has to live until parseMovie() has returned.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
  auto result = rt::display::parseMovie(std::span<const std::uint8_t>(bytes, json.size()), "page.json", {});
  // Null if the text did not parse or Page is not a clip; the first test asserts on this before it
  // uses the page.
  return result.library
             ? std::dynamic_pointer_cast<rt::display::MovieClip>(result.library->instantiate("Page"))
             : nullptr;
}

// Google Test builds a new fixture for each test, so every test starts with a fresh page and a
// clue that has not been created yet.
class FilmClueTest : public PuzzleTest {
 protected:
  FilmClueTest() : page(filmPage()) {}

  // Sends the event straight to the button, with no pointer position involved, so the page need
  // not be on a display. A missing button fails here but only leaves this helper; the calling test
  // runs on.
  void click(const std::string& button) {
    auto object = page->getChildByName(button);
    ASSERT_TRUE(object) << button;
    rt::display::Event e(EventType::Click, true);
    object->dispatchEvent(e);
  }
  int frame() const {
    const auto timeline = page->child<rt::display::MovieClip>(FilmFootageClue::kTimeline);
    // Frames count from 1, so 0 can only mean that the page has no timeline.
    return timeline ? timeline->currentFrame() : 0;
  }

  std::shared_ptr<rt::display::MovieClip> page;
  FilmFootageClue clue;
};

TEST_F(FilmClueTest, eachButtonPlaysItsSoundAndShowsItsFrame) {
  ASSERT_TRUE(page);
  clue.create(page);
  EXPECT_EQ(frame(), 1);
  // Written out by hand and not read from kSounds, so that a swapped sound or frame in that table
  // is noticed. The clicks run from frame 8 down to 1, which also proves that creakingBtn goes to
  // frame 1: the timeline stands on 2 just before it.
  const struct {
    const char* button;
    const char* file;
    int frame;
  } table[] = {
      {"creakingBtn", "audio/minigames/film/creaking.mp3", 1},
      {"outcry1Btn", "audio/minigames/film/outcry 1.mp3", 2},
      {"blastBtn", "audio/minigames/film/blast.mp3", 3},
      {"clang1Btn", "audio/minigames/film/clang 1.mp3", 4},
      {"outcry2Btn", "audio/minigames/film/outcry 2.mp3", 5},
      {"rippingBtn", "audio/minigames/film/ripping.mp3", 6},
      {"thudBtn", "audio/minigames/film/thud.mp3", 7},
      {"clang2Btn", "audio/minigames/film/clang 2.mp3", 8},
  };
  // Backwards, so that no frame is reached by playing on.
  for (int i = 7; i >= 0; --i) {
    SCOPED_TRACE(table[i].button);
    clearSounds();
    click(table[i].button);
    EXPECT_EQ(soundsUnder("audio/"), (std::vector<std::string>{table[i].file}));
    EXPECT_EQ(frame(), table[i].frame);
  }
}

TEST_F(FilmClueTest, theSameButtonAgainReplaysItsSoundAndKeepsTheFrame) {
  clue.create(page);
  click("thudBtn");
  clearSounds();
  click("thudBtn");
  EXPECT_EQ(soundsUnder("audio/").size(), 1u);
  // The thud is frame 7. A repeat that stepped on would show 8.
  EXPECT_EQ(frame(), 7);
}

TEST_F(FilmClueTest, theNextCreateStartsOnFrameOneAndDestroyLeavesNoListener) {
  clue.create(page);
  click("thudBtn");
  clue.destroy(page);
  EXPECT_FALSE(clue.timeline());
  for (const auto& s : FilmFootageClue::kSounds)
    EXPECT_FALSE(page->getChildByName(s.button)->hasEventListener(EventType::Click)) << s.button;
  clearSounds();
  click("blastBtn");
  EXPECT_TRUE(soundsUnder("audio/").empty());
  // Still the frame of the last click: destroy() does not rewind the timeline. It is the next
  // create() that puts it back to 1.
  EXPECT_EQ(frame(), 7);
  clue.create(page);
  EXPECT_EQ(frame(), 1);
}

TEST_F(FilmClueTest, aPageWithoutTheTimelineOrAButtonStillPlaysTheOthers) {
  // Both are removed before create(), so the clue never gets to see them. The destroy() at the end
  // has to cope with the same gaps.
  page->removeChild(page->getChildByName(FilmFootageClue::kTimeline));
  page->removeChild(page->getChildByName("blastBtn"));
  clue.create(page);
  EXPECT_FALSE(clue.timeline());
  clearSounds();
  click("thudBtn");
  EXPECT_EQ(soundsUnder("audio/"), (std::vector<std::string>{"audio/minigames/film/thud.mp3"}));
  clue.destroy(page);
}

}  // namespace
