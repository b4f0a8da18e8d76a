// The close-ups and the photo and sound puzzles played through on the
// stand-in pack from a new game in the Dock, with a picture of every step
// under build/shots/<script>/ (docs/playthrough.md). Each screen is opened
// as its area's page opens it (the area replaced by the screen of the
// record), and the sound puzzle is pushed over the Dock as the ending
// pushes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/data/game_data.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/closeups/closeup_screens.h"
#include "game/screens/clues/film_footage_clue.h"
#include "game/screens/minigames/photo_minigame.h"
#include "game/screens/minigames/sound_minigame.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "runtime/display/movie_clip.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tools/standin/closeup_art.h"

namespace {

using namespace zmtest;

class CloseupsPlaythrough : public PlaythroughScript {
 protected:
  static std::shared_ptr<AbstractScreen> screenOf(std::uint32_t id) {
    return GameData::areaList->byID(id)->screen;
  }
  static std::shared_ptr<Clue> clue(std::uint32_t id) { return GameData::clueList->byID(id); }
  // What the area's page does: the close-up or puzzle replaces the screen on
  // top.
  std::shared_ptr<AbstractScreen> openFromTheArea(std::uint32_t id, const std::string& step) {
    const auto screen = screenOf(id);
    play->manager().replaceScreen(screen);
    if (!play->waitForScreen(screen)) return nullptr;
    play->wait(10);
    play->shot(step);
    return screen;
  }
  // The examine box's next button `times` times, a picture after each.
  bool next(int times, const std::string& step) {
    for (int i = 1; i <= times; ++i) {
      if (!play->tap("next")) return false;
      play->wait(3);
      play->shot(step + " " + std::to_string(i));
    }
    return true;
  }
  // Frames until the box has closed and touch is back.
  void afterTheBox() { play->wait(8); }
  int frameOf(std::string_view path) const {
    auto clip = std::dynamic_pointer_cast<rt::display::MovieClip>(play->vectorObject(path));
    return clip ? clip->currentFrame() : 0;
  }
  // Back buttons until an area screen is on top (none: it is already).
  bool backToAnArea() {
    for (int i = 0; i < 6; ++i) {
      play->wait(30);
      if (play->settled() && std::dynamic_pointer_cast<AreaScreen>(play->top())) return true;
      if (!play->tap("backButton")) return false;
    }
    return false;
  }
  // The middle of a piece of the pack's photo on its solved place.
  static rt::Point solvedMiddle(int n) {
    const rt::Rectangle r = standin::photoPieceRect(n);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // The middle of the card in slot s.
  static rt::Point slotMiddle(int s) {
    const rt::Rectangle r = standin::soundCardRect(s);
    return {r.x + r.width / 2, SoundMinigame::posToY(s)};
  }
};

TEST_F(CloseupsPlaythrough, cartDeskFilmCluePhotoAndSoundPuzzle) {
  ASSERT_TRUE(newGameToTheDock());

  // ---- The cart, from the giftshop's page 1: page 12, the video, 13 to 15.
  ASSERT_TRUE(openFromTheArea(ZMAreas::ID_AREA_J_Giftshop, "giftshop"));
  const auto cart = openFromTheArea(ZMAreas::ID_CLOSEUP_Cart, "cart");
  ASSERT_TRUE(cart);
  const auto page12 = Playthrough::hotspotOf(ZMAreas::ID_CLOSEUP_Cart, {CartCloseup::kVideoPage});
  ASSERT_TRUE(page12);
  play->tapAt(*page12);
  play->wait(12);
  play->shot("cart page 12");
  ASSERT_TRUE(play->tap("next"));
  ASSERT_TRUE(play->waitForScreen<VideoScreen>());
  play->wait(45);
  play->shot("costume head video");
  ASSERT_TRUE(play->waitForScreen(cart, 400));
  play->wait(5);
  play->shot("cart after the video: page 13");
  EXPECT_TRUE(clue(ZMClues::ID_HEAD_PIECE)->hasFound) << "the marker of page 13";
  ASSERT_TRUE(next(3, "cart pages 13 to 15"));
  afterTheBox();
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen<MenuClueScreen>());
  play->wait(20);
  play->shot("back in the giftshop: the head piece's page");
  ASSERT_TRUE(backToAnArea());
  EXPECT_EQ(play->top(), screenOf(ZMAreas::ID_AREA_J_Giftshop));
  play->shot("back in the giftshop");

  // ---- The desk, from the office's page 14: the papers pushed aside, the
  // letter read.
  const auto desk = openFromTheArea(ZMAreas::ID_CLOSEUP_Desk, "desk: pages 1 and 2");
  ASSERT_TRUE(desk);
  ASSERT_TRUE(next(2, "desk entry page"));
  afterTheBox();
  for (int n : {4, 1}) {
    ASSERT_TRUE(play->drag(DeskCloseup::paperPath(n), rt::Point{-300 + 120.0 * n, 280}, 6));
    play->wait(3);
    play->shot("paper " + std::to_string(n) + " pushed aside");
  }
  ASSERT_TRUE(play->tap("letter"));
  play->wait(3);
  play->shot("the letter: page 3");
  ASSERT_TRUE(next(8, "letter page"));
  afterTheBox();
  EXPECT_EQ(play->top(), desk);

  // ---- The film clue from the case file (the clearing's page 4 finds it:
  // a direct step here).
  ASSERT_TRUE(GameData::clueList->findClue(ZMClues::ID_FILM_FOOTAGE));  // direct step
  ASSERT_TRUE(play->tap("caseFiles"));
  ASSERT_TRUE(play->waitForScreen<MenuInfoScreen>());
  play->wait(20);
  ASSERT_TRUE(play->tap("clues"));
  ASSERT_TRUE(play->waitForScreen<MenuClueSelectScreen>());
  play->wait(20);
  play->shot("clues");
  ASSERT_TRUE(play->tap("clue" + std::to_string(ZMClues::ID_FILM_FOOTAGE)));
  ASSERT_TRUE(play->waitForScreen<MenuClueScreen>());
  play->wait(20);
  play->shot("film footage: frame 1");
  EXPECT_EQ(frameOf(FilmFootageClue::kTimeline), FilmFootageClue::kFirstFrame);
  for (const char* button : {"thudBtn", "outcry1Btn", "clang2Btn"}) {
    ASSERT_TRUE(play->tap(button));
    play->wait(3);
    play->shot(std::string("film: ") + button);
    EXPECT_EQ(frameOf(FilmFootageClue::kTimeline), FilmFootageClue::soundOf(button)->frame);
  }

  // ---- The sound puzzle, pushed over the Dock as the ending pushes it.
  ASSERT_TRUE(backToAnArea());
  EXPECT_EQ(play->top(), desk);
  const auto sound = std::dynamic_pointer_cast<SoundMinigame>(screenOf(ZMAreas::ID_MINIGAME_Sound));
  ASSERT_TRUE(sound);
  ASSERT_TRUE(openFromTheArea(ZMAreas::ID_AREA_A_Dock, "the dock"));
  play->manager().pushScreen(sound);
  ASSERT_TRUE(play->waitForScreen(sound));
  play->wait(10);
  play->shot("sound puzzle");
  ASSERT_TRUE(next(5, "sound puzzle page"));
  afterTheBox();
  ASSERT_TRUE(play->tap("thudBtn"));
  for (int n = 1; n <= SoundMinigame::kCards; ++n) {
    if (sound->slotOf(SoundMinigame::cardPath(n)) == n - 1) continue;
    ASSERT_TRUE(play->drag(SoundMinigame::cardPath(n), slotMiddle(n - 1), 6));
    play->wait(12);
    play->shot("card " + std::to_string(n) + " in slot " + std::to_string(n - 1));
  }
  play->wait(35);
  play->shot("sound puzzle solved: page 6");
  ASSERT_TRUE(play->tap("next"));
  ASSERT_TRUE(play->waitForScreen(dock()));
  play->wait(10);
  play->shot("popped: the dock");

  // ---- The photo, from the office's page 20: joined piece by piece.
  GameData::story->chapter = 2;                                     // direct step: the chapter-1 gate
  GameData::clueList->findClue(ZMClues::ID_FIREPLACE_POKER, true);  // direct step: office page 9
  GameData::clueList->findClue(ZMClues::ID_HUNTING_RIFLE, true);    // direct step: office page 17
  ASSERT_TRUE(openFromTheArea(ZMAreas::ID_AREA_M_Office, "office"));
  ASSERT_TRUE(backToAnArea());  // from a clue page the office's story check may open
  const auto photo = openFromTheArea(ZMAreas::ID_MINIGAME_Photo, "photo: scattered");
  ASSERT_TRUE(photo);
  ASSERT_TRUE(next(3, "photo page"));
  afterTheBox();
  // Each piece before the one whose solved place covers its scattered one.
  for (int n : {4, 1, 2, 3, 5, 6, 9, 7, 8, 10}) {
    ASSERT_TRUE(play->drag(PhotoMinigame::piecePath(n), solvedMiddle(n), 6));
    play->wait(3);
    play->shot("piece " + std::to_string(n) + " joined");
  }
  play->wait(65);
  play->shot("photo whole: page 4");
  ASSERT_TRUE(next(2, "photo result page"));
  EXPECT_TRUE(clue(ZMClues::ID_HUNTING_PHOTO)->hasFound);
  // Back in the office, its story check shows the new clue, then the
  // chapter-2 gate opens its deduction.
  ASSERT_TRUE(play->tap("next"));
  ASSERT_TRUE(play->waitForScreen<MenuClueScreen>());
  play->wait(20);
  play->shot("the hunting photo's page");
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen<MindsScreen>());
  play->wait(20);
  play->shot("chapter 2 gate: the deduction");
}

}  // namespace
