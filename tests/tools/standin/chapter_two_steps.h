#pragma once
// Steps of chapter 2 on the stand-in pack for every script that meets them:
// settling on an area after what comes over it (a conversation, a challenge
// deduction, a clue's page), and the plays of chapter 2's two puzzles by the
// pointer as a person plays them, the keys of the office door and the torn
// photo in the office. Each puzzle's play starts with its screen on top (its
// area's page opened it) and ends when it has handed over to the office.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "game/screens/minigames/minigame_screens.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tools/standin/closeup_art.h"

namespace zmtest {

// A clue's page is on top.
inline bool cluePageOnTop(PlaythroughScript& s) {
  return std::dynamic_pointer_cast<MenuClueScreen>(s.play->top()) != nullptr;
}

// A clue's page on top, read and left by its back button.
inline bool leaveTheCluePage(PlaythroughScript& s, const std::string& step) {
  s.play->wait(15);
  s.play->shot(step + ": " + GameScreens::CLUE()->clue->name + "'s page");
  return s.play->tap("backButton");
}

// Until the area is on top and settled, playing what comes over it first: a
// conversation to its end (a challenge deduction its end may bring is
// solved), a clue's page the story check opens (left by its back button).
inline bool settleOn(PlaythroughScript& s, const std::shared_ptr<AbstractScreen>& area,
                     const std::string& step) {
  Playthrough& play = *s.play;
  for (int round = 0; round < 8; ++round) {
    if (!play.waitUntil(
            step + ": the area or what comes over it",
            [&] {
              const auto top = play.top();
              return play.settled() && (top == area || top == GameScreens::TALKING() ||
                                        top == GameScreens::MIND() || cluePageOnTop(s));
            },
            120))
      return false;
    // The story check runs a frame after the arrival: give it the frame.
    play.wait(2);
    if (!play.settled()) continue;
    const auto top = play.top();
    if (top == area) {
      play.wait(8);  // as a player looks before the next tap
      return true;
    }
    if (top == GameScreens::TALKING()) {
      if (!s.playConversation([&] {
            return play.settled() && play.top() != GameScreens::TALKING() &&
                   (play.top() == area || play.top() == GameScreens::MIND() || cluePageOnTop(s));
          }))
        return false;
    } else if (top == GameScreens::MIND()) {
      if (!s.solveDeduction(step + " challenge")) return false;
    } else if (cluePageOnTop(s)) {
      if (!leaveTheCluePage(s, step)) return false;
    }
  }
  ADD_FAILURE() << step << ": the area never came back";
  return false;
}

// The key puzzle: its pages [2, 3] (every entry), the lower door's key into
// the upper hole first (the wrong one), taken out and moved down into the
// lower, the upper key into the upper hole: solved, and the walk into the
// office. True once the office is on top.
inline bool openTheOfficeDoor(PlaythroughScript& s) {
  Playthrough& play = *s.play;
  const auto key = ZMAreas::MINIGAME_Key;
  if (!play.waitForScreen(key->screen)) return false;
  EXPECT_EQ(s.readTheBoxWhenItOpens("key instructions"), (std::vector<std::uint32_t>{2, 3}));
  play.shot("keys");
  if (!play.drag(KeyMinigame::kLowerKey, KeyMinigame::kHole1Point)) return false;
  play.wait(3);
  play.shot("key in the wrong hole");
  EXPECT_FALSE(key->hasSolved);
  if (!play.drag(KeyMinigame::kHole1, rt::Point{KeyMinigame::kHole2Point})) return false;  // out and down
  play.wait(3);
  if (!play.drag(KeyMinigame::kUpperKey, KeyMinigame::kHole1Point)) return false;
  EXPECT_TRUE(key->hasSolved);
  play.wait(12);
  play.shot("key door opening");
  return play.settleOn(ZMAreas::AREA_M_Office->screen, "office");
}

// The middle of a piece of the pack's photo on its solved place.
inline rt::Point photoPieceSolvedMiddle(int n) {
  const rt::Rectangle r = standin::photoPieceRect(n);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The photo puzzle: its pages [1, 2, 3], the ten pieces dragged one by one
// to their solved places, where each joins the pieces beside it (each piece
// before the one whose solved place covers its scattered one); two seconds
// after the last, pages [4, 5, 6] read to the end: leaving 5 finds the
// hunting photo, leaving 6 ends the puzzle. True once the puzzle has
// left for the office.
inline bool solveThePhoto(PlaythroughScript& s) {
  Playthrough& play = *s.play;
  const auto photo = ZMAreas::MINIGAME_Photo;
  if (!play.waitForScreen(photo->screen)) return false;
  EXPECT_EQ(s.readTheBoxWhenItOpens("photo instructions"), (std::vector<std::uint32_t>{1, 2, 3}));
  play.shot("photo: scattered");
  for (int n : {4, 1, 2, 3, 5, 6, 9, 7, 8, 10}) {
    if (!play.drag(PhotoMinigame::piecePath(n), photoPieceSolvedMiddle(n), 6)) return false;
    play.wait(3);
    play.shot("piece " + std::to_string(n) + " joined");
  }
  // The result pages come 2 s after the last join.
  std::vector<std::uint32_t> pages;
  if (!play.waitUntil(
          "the photo's result pages", [&] { return play.settled() && play.find("next"); }, 90))
    return false;
  play.wait(3);
  play.shot("photo whole");
  EXPECT_TRUE(s.readTheBox("photo result", &pages));
  EXPECT_EQ(pages, (std::vector<std::uint32_t>{4, 5, 6}));
  EXPECT_TRUE(ZMClues::HUNTING_PHOTO->hasFound) << "the hunting photo, on leaving page 5";
  // The office's arrival may open the photo's page at once.
  return play.waitUntil(
      "the photo gone", [&] { return play.settled() && play.top() != photo->screen; }, 60);
}

}  // namespace zmtest
