// The gear puzzle and the padlock played through on the stand-in pack, each
// opened from its area as the area's script opens it (the area's screen
// replaced by the puzzle's, from the puzzle's record) and solved by hand:
// the spares dragged onto their pins and the handle turned round until the
// door opens into the treehouse; the padlock's code read off its page 6 and
// the four wheels dragged to it until the tent opens. A picture of every
// step under build/shots/<script>/ (docs/playthrough.md).
//
// Sections: the script's fixture; the gear puzzle; the padlock.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "game/screens/minigames/cogs/cogs_minigame.h"
#include "game/screens/minigames/padlock/padlock_minigame.h"
#include "game/screens/minigames/padlock/padlock_number.h"
#include "game/zm_areas.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/text_field.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tools/standin/cogs_board.h"
#include "tools/standin/padlock_movie.h"

namespace {

using namespace zmtest;

// ---- The script's fixture.

class PlaythroughPuzzles : public PlaythroughScript {
 protected:
  // Walks along the places of those record names.
  bool walkAlong(std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (!walkTo(name)) return false;
    return true;
  }
  // The puzzle's screen in place of the area shown, as the area's script
  // opens it.
  std::shared_ptr<AbstractScreen> openPuzzle(std::uint32_t id, const std::string& step) {
    const auto screen = GameData::areaList->byID(id)->screen;
    play->manager().replaceScreen(screen);
    if (!play->waitForScreen(screen)) return nullptr;
    play->wait(10);
    play->shot(step);
    return screen;
  }
  // Pages through the examine box shown with its next button.
  bool nextPage(const std::string& step) {
    if (!play->tap("next")) return false;
    play->wait(8);
    play->shot(step);
    return true;
  }
  // The words of the page the examine box shows.
  std::string pageText() const {
    const auto pages = std::dynamic_pointer_cast<rt::display::MovieClip>(play->vectorObject("centralBox"));
    if (!pages) return {};
    std::string words;
    for (const auto& child : pages->children())
      if (const auto* field = dynamic_cast<const rt::display::TextField*>(child.get()))
        words += field->text();
    return words;
  }
};

// ---- The gear puzzle.

TEST_F(PlaythroughPuzzles, seatsTheSparesTurnsTheHandleAndGoesUpIntoTheTreehouse) {
  // To the bridge the way a player goes: by the clearing, the path and the
  // woods (the first crossing plays the bridge video).
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(toTheClearing());
  ASSERT_TRUE(walkAlong({"areaF", "areaG", "areaH"}));
  const auto puzzle =
      std::dynamic_pointer_cast<CogsMinigame>(openPuzzle(ZMAreas::ID_MINIGAME_Cogs, "gear puzzle"));
  ASSERT_TRUE(puzzle);
  for (std::uint32_t page : CogsMinigame::kIntroPages) {
    ASSERT_TRUE(play->find("centralBox")) << "no intro page " << page;
    ASSERT_TRUE(nextPage("after intro page " + std::to_string(page)));
  }
  ASSERT_FALSE(play->vectorObject("centralBox")) << "the intro pages did not close";

  // The spares, each picked up where it waits and let go over its pin.
  for (const auto& seat : standin::cogsSolution()) {
    const char* spare = CogsMinigame::kCogs[seat.cog].path;
    const rt::Point pin = standin::pinCentre(seat.pin);
    ASSERT_TRUE(play->drag(spare, pin, 8));
    play->wait(3);
    play->shot(std::string(spare) + " on pin " + std::to_string(seat.pin + 1));
    const auto at = play->find(spare);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->middle().x, pin.x, 1.5) << spare << " did not stay on its pin";
    EXPECT_NEAR(at->middle().y, pin.y, 1.5) << spare << " did not stay on its pin";
  }

  // The handle turned by a finger going round it clockwise, from its spoke
  // (angle 0) past the point where the latch meets its limit.
  const rt::Point handle = standin::cogCentres()[8];
  ASSERT_EQ(std::string_view(CogsMinigame::kCogs[8].path), CogsMinigame::kHandlePath);
  const auto path = Playthrough::arc(handle, 60, 0, 0.8, 16);
  const auto latchBefore = play->find(CogsMinigame::kLatchPath);
  ASSERT_TRUE(latchBefore);
  play->press(path.front());
  for (std::size_t i = 1; i < path.size(); ++i) {
    play->moveTo(path[i]);
    if (i == 4) play->shot("the handle a quarter round, the train turning");
  }
  play->wait(3);
  play->shot("the latch on its limit, the door open");
  play->release(path.back());
  play->wait(8);
  play->shot("page 4");
  const auto box = std::dynamic_pointer_cast<rt::display::MovieClip>(play->vectorObject("centralBox"));
  ASSERT_TRUE(box) << "the open door's page did not show";
  EXPECT_EQ(box->currentFrame(), static_cast<int>(CogsMinigame::kOpenPage));

  const auto treehouse = GameData::areaList->byID(ZMAreas::ID_AREA_K_Treehouse)->screen;
  ASSERT_TRUE(play->tap("next"));
  ASSERT_TRUE(play->waitForScreen(treehouse));
  play->wait(10);
  play->shot("the treehouse");
  EXPECT_TRUE(GameData::areaList->byID(ZMAreas::ID_MINIGAME_Cogs)->hasSolved);
}

// ---- The padlock.

TEST_F(PlaythroughPuzzles, readsTheCodeOnPageSixAndTurnsTheWheelsToOpenTheTent) {
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(toTheCrossroads());
  ASSERT_TRUE(crossroadsTutorial());
  ASSERT_TRUE(walkAlong({"areaD"}));
  const auto puzzle =
      std::dynamic_pointer_cast<PadlockMinigame>(openPuzzle(ZMAreas::ID_MINIGAME_Padlock, "padlock, hidden"));
  ASSERT_TRUE(puzzle);
  ASSERT_FALSE(play->find(PadlockMinigame::kWheelNames[0])) << "the padlock shows before page 6";

  const auto spot = Playthrough::hotspotOf(ZMAreas::ID_MINIGAME_Padlock, {PadlockMinigame::kPadlockPage});
  ASSERT_TRUE(spot);
  play->tapAt(*spot);
  play->wait(8);
  play->shot("page 6");
  std::smatch code;
  const std::string words = pageText();
  ASSERT_TRUE(std::regex_search(words, code, std::regex("(\\d)-(\\d)-(\\d)-(\\d)"))) << words;
  ASSERT_TRUE(nextPage("the padlock"));

  for (std::size_t i = 0; i < PadlockMinigame::kWheelNames.size(); ++i) {
    const char* name = PadlockMinigame::kWheelNames[i];
    const int target = std::stoi(code[i + 1].str());
    const auto wheel = play->find(name);
    ASSERT_TRUE(wheel) << name;
    // The short way round: a drag to the left shows higher digits.
    int steps = ((target - puzzle->digits()[i]) % 10 + 10) % 10;
    if (steps > 5) steps -= 10;
    const rt::Point from = wheel->middle();
    const double scale = wheel->design.width / standin::kWheelWidth;
    play->drag(from, {from.x - steps * PadlockNumber::kPitch * scale, from.y}, 10);
    play->wait(6);
    if (i + 1 < PadlockMinigame::kWheelNames.size()) {
      play->shot(std::string(name) + " on " + std::to_string(target));
      EXPECT_EQ(puzzle->digits()[i], target) << name;
    }
  }
  const auto tent = GameData::areaList->byID(ZMAreas::ID_CLOSEUP_Tent)->screen;
  ASSERT_TRUE(play->waitForScreen(tent));
  play->wait(10);
  play->shot("the tent");
  EXPECT_TRUE(GameData::areaList->byID(ZMAreas::ID_MINIGAME_Padlock)->hasSolved);
}

}  // namespace
