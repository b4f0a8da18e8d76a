// A game a conversation opened, left without reporting back: by its menu
// bar's back button, because its files cannot be read, or by a journey on
// the map. The stack then holds no screen twice, the game's onComplete is
// empty and the conversation is left as by its own back button (or dropped
// with the screens under the map), so the next conversation, with anyone,
// arrives fresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/screens/game_screens.h"
#include "framework/screens/map/map_screen.h"
#include "framework/screens/minigames/minigame_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "library/screens/screens/vector_screen.h"
#include "tests/framework/screens/area/area_play_fixture.h"
#include "tests/framework/screens/talking/talking_fixture.h"

namespace zmtest {
namespace {

// A game with the fixture area's menu bar; its buttons' handlers are open.
class BarGame : public MinigameScreen {
 public:
  using AreaScreen::onClickMap;
  using MinigameScreen::endMinigame;
  using MinigameScreen::onClickBack;
  std::string traceName() const override { return "game"; }
};

// Stands for the talk menu under the conversation.
class TalkMenu : public VectorScreen {
 public:
  std::string traceName() const override { return "talk menu"; }
};

class ConversationGame : public AreaPlayTest {
 protected:
  static constexpr std::uint32_t kGame = 301;
  static constexpr std::uint32_t kTopic = 11;

  ConversationGame() {
    areas->minigame(kGame, 0);
    writeArea("game301", dockLayers());
    areas->setScreen(kGame, game, AreaScreen::TYPE_SEPARATE);
    sally = chars->byID(0);
    tom = chars->byID(1);
    // Sally's topic stops on the game at frame 10; Tom's has other labels.
    Clip withGame;
    withGame.frames = 60;
    withGame.labels = {{"speech1", 1}, {"minigame301", 10}, {"speech2", 11}};
    Clip plain;
    plain.frames = 60;
    plain.labels = {{"speech1", 1}, {"speech7", 30}};
    files->files[TalkingScreen::moviePath("sally")] = talkMovie({withGame});
    files->files[TalkingScreen::moviePath("tom")] = talkMovie({plain});
    sally->conversations[kTopic] = 1u;
    tom->conversations[kTopic] = 1u;
  }
  ~ConversationGame() override { TalkingScreen::resetStatics(); }

  void talkTo(const std::shared_ptr<Char>& who) {
    const auto& talk = GameScreens::TALKING();
    talk->setChar(who);
    talk->conversation = kTopic;
    push(talk);
  }
  // [dock, talk menu, conversation] and the conversation plays into its
  // game's frame.
  void openTheGame() {
    enterDock();
    push(menu);
    talkTo(sally);
    for (int i = 0; i < 40 && manager().currentScreen() == GameScreens::TALKING(); ++i) runFrames(1);
    settle();
  }
  bool noScreenTwice() const {
    std::set<const AbstractScreen*> seen;
    for (const auto& s : stage->manager->screenStack())
      if (!seen.insert(s.get()).second) return false;
    return true;
  }

  std::shared_ptr<BarGame> game = std::make_shared<BarGame>();
  std::shared_ptr<TalkMenu> menu = std::make_shared<TalkMenu>();
  std::shared_ptr<Char> sally, tom;
};

TEST_F(ConversationGame, theGameOpensOverTheConversationWithItsReportAwaited) {
  openTheGame();
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock", "talk menu", "TalkingScreen", "game"}));
  EXPECT_TRUE(game->isRunning);
  EXPECT_TRUE(game->onComplete);
  EXPECT_TRUE(GameScreens::TALKING()->runInBackground);
}

TEST_F(ConversationGame, aGameLeftWithoutReportingLeavesTheConversationAndTheNextOneArrivesFresh) {
  struct Case {
    const char* way;
    std::function<void()> before;  // ahead of the conversation
    std::function<void()> leave;   // once the game shows (or failed)
    std::vector<std::string> stack;
    const char* traced;
    bool backOut;
  };
  const Case cases[] = {
      {"the back button",
       {},
       [this] { game->onClickBack(); },
       {"dock", "talk menu"},
       "[TalkingScreen.enterStart] the conversation is back while the game it opened has not reported game",
       true},
      {"files it cannot read",
       [this] { files->files.erase("img/areas/game301/game301Fore.png"); },
       {},
       {"dock", "talk menu"},
       "[TalkingScreen.enterStart] the conversation is back while the game it opened has not reported game",
       true},
      {"a map pick",
       {},
       [this] {
         game->onClickMap();
         settle();
         GameScreens::MAP()->onSelect(2, manager());
       },
       {"area2"},
       "[TalkingScreen.unload] the conversation was dropped from under the game game",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    writeArea("game301", dockLayers());
    playArea(2);
    if (c.before) c.before();
    rt::TraceCapture traces;
    openTheGame();
    if (c.leave) c.leave();
    for (int i = 0; i < 120 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);

    const auto& talk = GameScreens::TALKING();
    EXPECT_EQ(stackNames(), c.stack);
    EXPECT_TRUE(noScreenTwice());
    EXPECT_TRUE(manager().currentScreen()->isRunning);
    EXPECT_FALSE(game->onComplete) << "opened from its own area, the game takes its own way out";
    EXPECT_FALSE(talk->runInBackground);
    EXPECT_FALSE(talk->convo()) << "the clip went back to its movie";
    EXPECT_EQ(talk->backOut, c.backOut);
    EXPECT_TRUE(traces.contains(c.traced)) << testing::PrintToString(traces.lines());

    // A conversation with someone else: Tom's clip, playing.
    talkTo(tom);
    ASSERT_EQ(manager().currentScreen(), talk);
    ASSERT_TRUE(talk->convo());
    EXPECT_EQ(talk->labels().text(30), "speech7");
    const int at = talk->convo()->currentFrame();
    runFrames(3);
    EXPECT_EQ(talk->convo()->currentFrame(), at + 3) << "the clip plays";
    clearStage();
  }
}

// A game that nobody waits for but that was opened over other screens (the
// chemistry test over the talk menu) goes back to them by its back button
// and by its end, never to a second copy of its area.
TEST_F(ConversationGame, aGameOpenedOverTheTalkMenuGoesBackToItByItsBackButtonAndItsEnd) {
  for (const bool byEnd : {false, true}) {
    SCOPED_TRACE(byEnd ? "its end" : "its back button");
    enterDock();
    push(menu);
    push(game);
    ASSERT_TRUE(game->isRunning);
    clearSounds();
    if (byEnd)
      game->endMinigame();
    else
      game->onClickBack();
    settle();
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock", "talk menu"}));
    EXPECT_TRUE(menu->isRunning);
    EXPECT_EQ(effectsPlayed(),
              byEnd ? std::vector<unsigned>{} : std::vector<unsigned>{Sfx::MOVE_DIRECTION_SELECT});
    clearStage();
  }
  // In its area's place the back button goes to the parent area.
  enterDock();
  replace(game);
  game->onClickBack();
  settle();
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"}));
}

}  // namespace
}  // namespace zmtest
