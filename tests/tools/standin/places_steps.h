#pragma once
// The plays of four puzzles on the stand-in pack, by the pointer as a person
// plays them, each from its screen on top (however a script got it there) to
// the screen its win leads to: the museum's door, the hands display, the
// gear puzzle below the treehouse and the padlock on the protest's tent.
// The puzzle scripts and the whole case's stretch through the museum, the
// treehouse and the tent (case_places.cpp) both play them from here.
//
// Sections: reading pages; the door; the hands; the gear puzzle; the padlock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/central_box.h"
#include "game/screens/minigames/cogs/cogs_minigame.h"
#include "game/screens/minigames/door_minigame.h"
#include "game/screens/minigames/hands_minigame.h"
#include "game/screens/minigames/padlock/padlock_minigame.h"
#include "game/screens/minigames/padlock/padlock_number.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/text_field.h"
#include "tests/tools/standin/page_steps.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tools/standin/cogs_board.h"
#include "tools/standin/padlock_movie.h"

namespace zmtest {

// ---- Reading pages.

// Pages through the open box of that screen with "next" until it closes
// (the last page may leave the screen).
inline bool readPages(Playthrough& play, AreaScreen& screen, const std::string& step) {
  const std::shared_ptr<CentralBox> box = AreaBox::of(screen);  // held: the screen drops it on leaving
  if (!box || !play.waitUntil(
                  "the examine box", [&] { return box->isOpen(); }, 60))
    return false;
  play.wait(5);
  play.shot(step + " page " + std::to_string(box->currentPage()));
  for (int i = 0; i < 10 && box->isOpen() && play.top().get() == &screen; ++i)
    if (!play.tap("next")) return false;
  play.wait(5);  // touch comes back 100 ms after the box closes
  return !box->isOpen() || play.top().get() != &screen;
}

// Pages on to the examine box's next page.
inline bool nextPage(Playthrough& play, const std::string& step) {
  if (!play.tap("next")) return false;
  play.wait(8);
  play.shot(step);
  return true;
}

// The words of the page the examine box shows.
inline std::string pageText(Playthrough& play) {
  const auto pages = std::dynamic_pointer_cast<rt::display::MovieClip>(play.vectorObject("centralBox"));
  if (!pages) return {};
  std::string words;
  for (const auto& child : pages->children())
    if (const auto* field = dynamic_cast<const rt::display::TextField*>(child.get())) words += field->text();
  return words;
}

// ---- The door.

// The door puzzle's world and handles (the screen's own; read as a subclass
// may).
struct DoorParts : DoorMinigame {
  static rt::physics::World* world(DoorMinigame& d) { return (d.*&DoorParts::_space).get(); }
  static rt::physics::Body handle(DoorMinigame& d, const char* name) {
    return (d.*&DoorParts::_handles)[name];
  }
};

// The door puzzle on top (the path's way to the museum opened it): its
// pages, each handle taken near the end of its arm and turned along an arc
// into its goal (the first and second anticlockwise, the third clockwise),
// the door open, its page, the walk into the museum. True with the museum
// on top.
inline bool openTheMuseumDoor(PlaythroughScript& s) {
  Playthrough& play = *s.play;
  const auto record = ZMAreas::MINIGAME_Door;
  auto door = std::dynamic_pointer_cast<DoorMinigame>(record->screen);
  if (!door || !play.waitForScreen(door)) return false;
  if (!readPages(play, *door, "door intro")) return false;
  play.shot("door shut");
  auto* space = DoorParts::world(*door);
  if (!space) {
    ADD_FAILURE() << "the door has no world";
    return false;
  }
  const struct {
    const char* name;
    double to;  // degrees
  } turns[]{{"handle1", 80}, {"handle2", -95}, {"handle3", -95}};
  for (const auto& turn : turns) {
    const auto handle = DoorParts::handle(*door, turn.name);
    const rt::physics::Vec pivot = space->position(handle);
    const double at = space->angle(handle);
    play.dragAlong(Playthrough::arc({pivot.x, pivot.y}, 90, at, turn.to * M_PI / 180, 12), 2, 6);
    play.wait(3);
    play.shot(std::string("door ") + turn.name + " turned");
  }
  if (!play.waitUntil(
          "the door to open", [&] { return record->hasSolved; }, 60))
    return false;
  play.shot("door open");
  if (!readPages(play, *door, "door opened")) return false;
  return play.settleOn(ZMAreas::AREA_N_Museum->screen, "museum");
}

// ---- The hands.

// The hands display on top (the museum's page 8 opened it): its pages,
// hands 1 to 3 each dragged to the slot of its number (each swaps with the
// hand there, which leaves an accepted order), the win pages, whose marker
// finds the gloves. True once the gloves are found and the box is closed.
inline bool putTheHandsInOrder(PlaythroughScript& s) {
  using H = HandsMinigame;
  Playthrough& play = *s.play;
  const auto hands = std::dynamic_pointer_cast<H>(ZMAreas::MINIGAME_Hands->screen);
  if (!hands || !play.waitForScreen(hands)) return false;
  if (!readPages(play, *hands, "hands introduction")) return false;
  for (int n = 1; n <= 3; ++n) {
    if (!play.drag(H::handPath(n), rt::Point{H::posToX(n - 1), H::SLIDE_Y})) return false;
    waitMs(play, 1000 * H::SLIDE_SECONDS);
    play.shot("hand " + std::to_string(n) + " placed");
  }
  EXPECT_TRUE(H::isAccepted(hands->order())) << hands->order();
  waitMs(play, H::WIN_MS);
  if (!readPages(play, *hands, "hands solved")) return false;
  EXPECT_TRUE(ZMClues::GLOVES->hasFound) << "the win page's marker finds the gloves";
  play.shot("gloves taken");
  return ZMClues::GLOVES->hasFound;
}

// ---- The gear puzzle.

// The gear puzzle on top (the bridge's page 6 opened it): its three intro
// pages; each spare picked up where it waits and let go over its pin of the
// pack's solution (it stays there); the handle turned by a finger going
// round it clockwise from its spoke past the point where the latch meets
// its limit; the open door's page; next: the treehouse. True with the
// treehouse on top.
inline bool turnTheGears(PlaythroughScript& s) {
  Playthrough& play = *s.play;
  const auto puzzle = std::dynamic_pointer_cast<CogsMinigame>(ZMAreas::MINIGAME_Cogs->screen);
  if (!puzzle || !play.settleOn(puzzle, "gear puzzle")) return false;
  for (std::uint32_t page : CogsMinigame::kIntroPages) {
    if (!play.find("centralBox")) {
      ADD_FAILURE() << "no intro page " << page;
      return false;
    }
    if (!nextPage(play, "after intro page " + std::to_string(page))) return false;
  }
  EXPECT_FALSE(play.vectorObject("centralBox")) << "the intro pages did not close";

  for (const auto& seat : standin::cogsSolution()) {
    const char* spare = CogsMinigame::kCogs[seat.cog].path;
    const rt::Point pin = standin::pinCentre(seat.pin);
    if (!play.drag(spare, pin, 8)) return false;
    play.wait(3);
    play.shot(std::string(spare) + " on pin " + std::to_string(seat.pin + 1));
    const auto at = play.find(spare);
    if (!at) return false;
    EXPECT_NEAR(at->middle().x, pin.x, 1.5) << spare << " did not stay on its pin";
    EXPECT_NEAR(at->middle().y, pin.y, 1.5) << spare << " did not stay on its pin";
  }

  const rt::Point handle = standin::cogCentres()[8];
  EXPECT_EQ(std::string_view(CogsMinigame::kCogs[8].path), CogsMinigame::kHandlePath);
  const auto path = Playthrough::arc(handle, 60, 0, 0.8, 16);
  if (!play.find(CogsMinigame::kLatchPath)) return false;
  play.press(path.front());
  for (std::size_t i = 1; i < path.size(); ++i) {
    play.moveTo(path[i]);
    if (i == 4) play.shot("the handle a quarter round, the train turning");
  }
  play.wait(3);
  play.shot("the latch on its limit, the door open");
  play.release(path.back());
  play.wait(8);
  play.shot("page 4");
  const auto box = std::dynamic_pointer_cast<rt::display::MovieClip>(play.vectorObject("centralBox"));
  if (!box) {
    ADD_FAILURE() << "the open door's page did not show";
    return false;
  }
  EXPECT_EQ(box->currentFrame(), static_cast<int>(CogsMinigame::kOpenPage));

  const auto treehouse = ZMAreas::AREA_K_Treehouse->screen;
  if (!play.tap("next") || !play.settleOn(treehouse, "the treehouse")) return false;
  return ZMAreas::MINIGAME_Cogs->hasSolved;
}

// ---- The padlock.

// The padlock puzzle on top (the protest's page 4 opened it), the padlock
// not yet shown: the hotspot of page 6, whose words give the code; next:
// the padlock; each wheel dragged sideways the short way to its digit of
// the code, snapping onto it; the last snap opens the tent. True with the
// tent close-up on top.
inline bool openThePadlock(PlaythroughScript& s) {
  Playthrough& play = *s.play;
  const auto puzzle = std::dynamic_pointer_cast<PadlockMinigame>(ZMAreas::MINIGAME_Padlock->screen);
  if (!puzzle || !play.settleOn(puzzle, "padlock, hidden")) return false;
  EXPECT_FALSE(play.find(PadlockMinigame::kWheelNames[0])) << "the padlock shows before page 6";

  const auto spot = Playthrough::hotspotOf(ZMAreas::ID_MINIGAME_Padlock, {PadlockMinigame::kPadlockPage});
  if (!spot) return false;
  play.tapAt(*spot);
  play.wait(8);
  play.shot("page 6");
  std::smatch code;
  const std::string words = pageText(play);
  if (!std::regex_search(words, code, std::regex("(\\d)-(\\d)-(\\d)-(\\d)"))) {
    ADD_FAILURE() << "no code on page 6: " << words;
    return false;
  }
  if (!nextPage(play, "the padlock")) return false;

  for (std::size_t i = 0; i < PadlockMinigame::kWheelNames.size(); ++i) {
    const char* name = PadlockMinigame::kWheelNames[i];
    const int target = std::stoi(code[i + 1].str());
    const auto wheel = play.find(name);
    if (!wheel) return false;
    // The short way round: a drag to the left shows higher digits.
    int steps = ((target - puzzle->digits()[i]) % 10 + 10) % 10;
    if (steps > 5) steps -= 10;
    const rt::Point from = wheel->middle();
    const double scale = wheel->design.width / standin::kWheelWidth;
    play.drag(from, {from.x - steps * PadlockNumber::kPitch * scale, from.y}, 10);
    play.wait(6);
    if (i + 1 < PadlockMinigame::kWheelNames.size()) {
      play.shot(std::string(name) + " on " + std::to_string(target));
      EXPECT_EQ(puzzle->digits()[i], target) << name;
    }
  }
  const auto tent = ZMAreas::CLOSEUP_Tent->screen;
  if (!play.settleOn(tent, "the tent")) return false;
  return ZMAreas::MINIGAME_Padlock->hasSolved;
}

}  // namespace zmtest
