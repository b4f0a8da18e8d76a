#pragma once
// The winning plays of the six challenge games on the stand-in pack, as a
// player plays them, each from the game on top (its challenge conversation
// opened it) to the end of the game, which hands back to the conversation.
// The challenge playthrough and the whole case's script share them.
//
//   winChallengeGame(script, ZMAreas::ID_CHALGAME_Harper);   // any of the six
//
// The pieces after each game's introduction are separate, so a script can
// try a wrong play first and then win.
#include <cstdint>
#include <string>

#include "game/screens/chalgames/chalgame_screens.h"
#include "game/zm_areas.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tools/standin/chal_games.h"

namespace zmtest {

// A picture's middle dragged to a point.
inline bool dropPictureOn(PlaythroughScript& s, const char* picture, rt::Point at) {
  return s.play->drag(picture, at, 6);
}

// Harper: the poison poured on the hot dog; the game ends 2.4 s later.
inline bool pourThePoison(PlaythroughScript& s) {
  if (!dropPictureOn(s, ChalHarperMinigame::kRightPicture, ChalHarperMinigame::kTarget)) return false;
  s.play->wait(20);
  s.play->shot("harper poison poured");
  return true;
}

// Van De Peer: the money drawn, and the right remark read, which ends it.
inline bool drawTheMoney(PlaythroughScript& s) {
  if (!dropPictureOn(s, ChalVanDePeerMinigame::kRightPicture, ChalVanDePeerMinigame::kTarget)) return false;
  s.play->wait(40);
  s.play->shot("van de peer money drawn");
  s.play->wait(40);
  return s.readTheBox("van de peer right remark");
}

// Echo: an idea drawn; the layer takes touches again 1.8 s after the drop.
inline bool drawEchoIdea(PlaythroughScript& s, const char* picture) {
  if (!dropPictureOn(s, picture, ChalEchoMinigame::kTarget)) return false;
  s.play->wait(60);
  s.play->shot(std::string("echo ") + picture + " drawn");
  return true;
}

// Sally: the toy held until wound, then let go; it walks off and the game
// ends.
inline void windTheToy(PlaythroughScript& s) {
  s.play->press({0, 0});
  s.play->wait(ChalSallyMinigame::kWindFrames);
  s.play->shot("sally wound");
  s.play->release({0, 0});
  s.play->wait(30);
  s.play->shot("sally walking off");
}

// Weybridge: the page dragged right on past its back; it settles and the
// finding is read, which ends it.
inline bool turnThePage(PlaythroughScript& s) {
  s.play->press({-200, 0});
  for (int x = -190; x <= -80; x += 10) s.play->moveTo({double(x), 0});
  s.play->shot("weybridge the back shows");
  for (int x = -70; x <= 0; x += 10) s.play->moveTo({double(x), 0});
  s.play->release({0, 0});
  s.play->wait(15);
  s.play->shot("weybridge settling");
  s.play->wait(60);
  return s.readTheBox("weybridge finding");
}

// Burle: the cover brushed row by row until the photo shows.
inline bool brushThePhoto(PlaythroughScript& s) {
  const auto* burle = dynamic_cast<ChalBurleMinigame*>(s.play->top().get());
  if (!burle) {
    ADD_FAILURE() << "Burle's game is not on top";
    return false;
  }
  const double left = standin::kBurleCoverX, top = standin::kBurleCoverY;
  const double w = standin::kBurleCoverWidth * standin::kBurleCoverScale,
               h = standin::kBurleCoverHeight * standin::kBurleCoverScale;
  for (double y = top + 10; y < top + h && !burle->uncovered(); y += 40) {
    s.play->press({left + 5, y});
    for (double x = left + 5; x < left + w && !burle->uncovered(); x += 10) s.play->moveTo({x, y});
    s.play->release({left + w - 5, y});
    if (y < top + 60) s.play->shot("burle first stroke");
  }
  EXPECT_TRUE(burle->uncovered());
  s.play->wait(30);
  s.play->shot("burle photo showing");
  return burle->uncovered();
}

// The game of that challenge-game area on top, won from its start: its
// introduction read, then its winning play.
inline bool winChallengeGame(PlaythroughScript& s, std::uint32_t gameID) {
  using Z = ZMAreas;
  const auto intro = [&](const std::string& step) { return !s.readTheBoxWhenItOpens(step).empty(); };
  switch (gameID) {
    case Z::ID_CHALGAME_Harper:
      return intro("harper question") && pourThePoison(s);
    case Z::ID_CHALGAME_VanDePeer:
      return intro("van de peer intro") && drawTheMoney(s);
    case Z::ID_CHALGAME_Echo:
      return intro("echo intro") && drawEchoIdea(s, "rain") && s.play->tap(ChalEchoMinigame::kConfirm);
    case Z::ID_CHALGAME_Sally:
      windTheToy(s);
      return true;
    case Z::ID_CHALGAME_Weybridge:
      return intro("weybridge intro") && turnThePage(s);
    case Z::ID_CHALGAME_Burle:
      return intro("burle intro") && brushThePhoto(s);
    default:
      ADD_FAILURE() << "no challenge game " << gameID;
      return false;
  }
}

}  // namespace zmtest
