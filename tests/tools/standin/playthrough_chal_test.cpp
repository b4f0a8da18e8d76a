// The six challenge games played from their conversations on the stand-in
// pack, as a player plays them: from a new game to the Dock, each suspect's
// talk menu, the challenge conversation to its "minigame" label, then the
// game: one failure (a wrong picture, a hold too short, a drag too short,
// brushing off the photo, or the bar's back button, which leaves the
// conversation as its own back does), then the win, which the conversation
// takes up and ends with the challenge solved. A picture of every step under
// build/shots/<script>/ (docs/playthrough.md).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/data/chars/char.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/screens/chalgames/chalgame_screens.h"
#include "game/zm_chars.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tools/standin/chal_games.h"

namespace {

using namespace zmtest;

class ChalPlaythrough : public PlaythroughScript {
 protected:
  static std::shared_ptr<TalkingScreen> talk() { return GameScreens::TALKING(); }
  static std::shared_ptr<TalkingOptionsScreen> menu() { return GameScreens::TALKING_OPTIONS(); }
  static std::shared_ptr<AbstractScreen> gameOf(std::uint32_t id) {
    return GameData::areaList->byID(id)->screen;
  }

  // STAND-IN STEP, until the whole-case script reaches each challenge: the
  // suspect met and the challenge unlocked directly, and the talk menu
  // opened over the area shown, as a tap on the suspect there opens it.
  bool openTalkMenuUnlocked(std::uint32_t charID, const std::string& step) {
    const auto suspect = GameData::charList->byID(charID);
    if (!suspect) return false;
    suspect->hasFound = true;
    suspect->challengeStatus = Char::CHAL_FOUND;
    menu()->char_ = suspect;
    play->manager().pushScreen(menu());
    if (!play->waitForScreen(menu())) return false;
    play->wait(5);
    play->shot(step + " talk menu");
    return true;
  }
  // The challenge button, the conversation played up to its game.
  bool challengeToTheGame(std::uint32_t gameID, const std::string& step) {
    if (!play->tap("challenge")) return false;
    if (!play->waitForScreen(talk())) return false;
    EXPECT_EQ(talk()->conversation, Conversations::CHALLENGE);
    play->wait(10);
    play->shot(step + " challenge");
    const auto game = gameOf(gameID);
    if (!playConversation([&] { return play->settled() && play->top() == game; })) return false;
    play->wait(5);
    play->shot(step + " game");
    return true;
  }
  // The conversation after the game's report, to the talk menu; the
  // challenge solved. Then back to the area.
  void conversationSolves(std::uint32_t charID, const std::string& step) {
    ASSERT_TRUE(play->waitForScreen(talk()));
    play->wait(5);
    play->shot(step + " the conversation goes on");
    ASSERT_TRUE(playConversation([&] { return play->settled() && play->top() == menu(); }));
    play->wait(5);
    play->shot(step + " solved");
    EXPECT_EQ(GameData::charList->byID(charID)->challengeStatus, Char::CHAL_SOLVED);
    ASSERT_TRUE(play->tap("back"));
    ASSERT_TRUE(play->waitForScreen(dock()));
    play->wait(5);
  }
  // The game's back button: the game and the conversation leave, the talk
  // menu shows, the challenge still open.
  void backOutOfTheGame(std::uint32_t charID, const std::string& step) {
    ASSERT_TRUE(play->tap("backButton"));
    ASSERT_TRUE(play->waitForScreen(menu()));
    play->wait(5);
    play->shot(step + " back out: the talk menu");
    EXPECT_EQ(GameData::charList->byID(charID)->challengeStatus, Char::CHAL_FOUND);
  }
  // The picture's middle to a point.
  bool dropOn(const char* picture, rt::Point at) { return play->drag(picture, at, 6); }
};

TEST_F(ChalPlaythrough, eachChallengeGameFromItsConversationOneFailureThenTheWin) {
  using C = ZMChars;
  using Z = ZMAreas;
  ASSERT_TRUE(newGameToTheDock());

  // Harper: the jam (wrong, the remark, the hot dog plain again), then the poison.
  {
    using H = ChalHarperMinigame;
    ASSERT_TRUE(openTalkMenuUnlocked(C::ID_HARPER, "harper"));
    ASSERT_TRUE(challengeToTheGame(Z::ID_CHALGAME_Harper, "harper"));
    readTheBox("harper question");
    ASSERT_TRUE(dropOn("jam", H::kTarget));
    play->wait(20);
    play->shot("harper jam poured");
    play->wait(60);
    play->shot("harper wrong remark");
    readTheBox("harper wrong remark");
    play->shot("harper plain again");
    EXPECT_EQ(play->top(), gameOf(Z::ID_CHALGAME_Harper)) << "a wrong topping keeps the game";
    ASSERT_TRUE(dropOn("poison", H::kTarget));
    play->wait(20);
    play->shot("harper poison poured");
    conversationSolves(C::ID_HARPER, "harper");
  }

  // Van De Peer: the sword (wrong), then the money and its remark.
  {
    using V = ChalVanDePeerMinigame;
    ASSERT_TRUE(openTalkMenuUnlocked(C::ID_VANDEPEER, "van de peer"));
    ASSERT_TRUE(challengeToTheGame(Z::ID_CHALGAME_VanDePeer, "van de peer"));
    readTheBox("van de peer intro");
    ASSERT_TRUE(dropOn("sword", V::kTarget));
    play->wait(10);
    play->shot("van de peer drawing the sword");
    play->wait(30);
    play->shot("van de peer sword drawn");
    play->wait(40);
    readTheBox("van de peer wrong remark");
    EXPECT_EQ(play->top(), gameOf(Z::ID_CHALGAME_VanDePeer)) << "a wrong idea keeps the game";
    ASSERT_TRUE(dropOn("money", V::kTarget));
    play->wait(40);
    play->shot("van de peer money drawn");
    play->wait(40);
    readTheBox("van de peer right remark");
    conversationSolves(C::ID_VANDEPEER, "van de peer");
  }

  // Echo: backed out once while drawing (the conversation gives up), then
  // the rain and the ghost, and the ghost confirmed.
  {
    using E = ChalEchoMinigame;
    ASSERT_TRUE(openTalkMenuUnlocked(C::ID_ECHO, "echo"));
    ASSERT_TRUE(challengeToTheGame(Z::ID_CHALGAME_Echo, "echo"));
    readTheBox("echo intro");
    ASSERT_TRUE(dropOn("tax", E::kTarget));
    play->wait(5);
    backOutOfTheGame(C::ID_ECHO, "echo");
    play->wait(60);  // the drop's late steps fall due over the talk menu
    EXPECT_EQ(play->top(), menu());
    ASSERT_TRUE(challengeToTheGame(Z::ID_CHALGAME_Echo, "echo again"));
    readTheBox("echo intro again");
    EXPECT_FALSE(play->find(E::kConfirm)) << "no confirm before an idea";
    ASSERT_TRUE(dropOn("rain", E::kTarget));
    play->wait(60);
    play->shot("echo rain drawn");
    ASSERT_TRUE(dropOn("ghost", E::kTarget));
    play->wait(60);  // the layer takes no touches from 1 s to 1.8 s after a drop
    play->shot("echo ghost drawn");
    ASSERT_TRUE(play->tap(E::kConfirm));
    EXPECT_EQ(talk()->currentChoice(), E::choiceOf(2));
    conversationSolves(C::ID_ECHO, "echo");
  }

  // Sally: a hold too short (the toy unwinds), then long enough.
  {
    ASSERT_TRUE(openTalkMenuUnlocked(C::ID_SALLY, "sally"));
    ASSERT_TRUE(challengeToTheGame(Z::ID_CHALGAME_Sally, "sally"));
    play->press({0, 0});
    play->wait(30);
    play->shot("sally winding");
    play->release({0, 0});
    play->shot("sally let go too soon");
    EXPECT_EQ(play->top(), gameOf(Z::ID_CHALGAME_Sally));
    play->press({0, 0});
    play->wait(ChalSallyMinigame::kWindFrames);
    play->shot("sally wound");
    play->release({0, 0});
    play->wait(30);
    play->shot("sally walking off");
    conversationSolves(C::ID_SALLY, "sally");
  }

  // Weybridge: a drag too short (the front still shows), then on past the
  // back, and the finding.
  {
    ASSERT_TRUE(openTalkMenuUnlocked(C::ID_WEYBRIDGE, "weybridge"));
    ASSERT_TRUE(challengeToTheGame(Z::ID_CHALGAME_Weybridge, "weybridge"));
    readTheBox("weybridge intro");
    play->dragAlong({{-100, 0}, {-40, 0}, {-20, 0}}, 3);
    play->shot("weybridge turned a little");
    EXPECT_FALSE(dynamic_cast<ChalWeybridgeMinigame&>(*gameOf(Z::ID_CHALGAME_Weybridge)).backFound());
    play->press({-200, 0});
    for (int x = -190; x <= -80; x += 10) play->moveTo({double(x), 0});
    play->shot("weybridge the back shows");
    for (int x = -70; x <= 0; x += 10) play->moveTo({double(x), 0});
    play->release({0, 0});
    play->wait(15);
    play->shot("weybridge settling");
    play->wait(60);
    readTheBox("weybridge finding");
    conversationSolves(C::ID_WEYBRIDGE, "weybridge");
  }

  // Burle: brushing off the photo does nothing, then over it until it shows.
  {
    ASSERT_TRUE(openTalkMenuUnlocked(C::ID_BURLE, "burle"));
    ASSERT_TRUE(challengeToTheGame(Z::ID_CHALGAME_Burle, "burle"));
    readTheBox("burle intro");
    play->dragAlong({{-450, 250}, {0, 250}, {450, 250}}, 10);
    play->shot("burle brushed beside the photo");
    EXPECT_DOUBLE_EQ(dynamic_cast<ChalBurleMinigame&>(*gameOf(Z::ID_CHALGAME_Burle)).wornShare(), 0);
    const double left = standin::kBurleCoverX, top = standin::kBurleCoverY;
    const double w = standin::kBurleCoverWidth * standin::kBurleCoverScale,
                 h = standin::kBurleCoverHeight * standin::kBurleCoverScale;
    const auto& burle = dynamic_cast<ChalBurleMinigame&>(*gameOf(Z::ID_CHALGAME_Burle));
    for (double y = top + 10; y < top + h && !burle.uncovered(); y += 40) {
      play->press({left + 5, y});
      for (double x = left + 5; x < left + w && !burle.uncovered(); x += 10) play->moveTo({x, y});
      play->release({left + w - 5, y});
      if (y < top + 60) play->shot("burle first stroke");
    }
    ASSERT_TRUE(burle.uncovered());
    play->wait(30);
    play->shot("burle photo showing");
    conversationSolves(C::ID_BURLE, "burle");
  }
}

}  // namespace
