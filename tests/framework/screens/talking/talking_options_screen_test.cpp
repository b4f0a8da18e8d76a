// The talk menu: the button states from the case state, the topics, the
// challenge, presenting clues and profiles (with the screens that answer a
// clue), back, the portrait and hint, and the save on arrival.
#include "framework/screens/talking/talking_options_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/talking/presented_clue_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "library/screens/transitions/slide_in.h"
#include "tests/framework/screens/menu/menu_fixture.h"
#include "tests/framework/screens/talking/talking_fixture.h"
#include "tests/support/scratch_store.h"

namespace zmtest {
namespace {

using rt::display::MovieClip;
using T = TalkingOptionsScreen;

constexpr std::uint32_t kRarad = 1;  // no challenge
constexpr std::uint32_t kSally = 3;
// These ids fit the tables of TalkChars below only. TalkingFixture gives Harper id 5, so its clips
// with markers such as "char5_1" do not match the character numbered 4 here.
constexpr std::uint32_t kHarper = 4;
constexpr std::uint32_t kWeybridge = 9;

// A screen that answers a shown clue, as the chemistry test does.
class ClueTakingScreen : public VScreen, public PresentedClueScreen {
 public:
  using VScreen::VScreen;
};

// Topics 1 and 2 always open, 3 from chapter 2, 4 from chapter 3.
class TalkStory : public Story {
 public:
  // Topics count from 1 here, while hasTalkedOptions counts the same topics from 0: topic 4 is
  // option4 on the menu and index 3 in the heard list. In chapter 2 this opens topics 1 to 3.
  bool isTalkOptionUnlocked(unsigned topic) override {
    return topic <= 2 || (topic == 3 && chapter >= 2) || (topic == 4 && chapter >= 3);
  }
};

// Each clue has a different answer in TalkChars: 5 has Sally's own reply, 13 and 14 bring up a
// screen when shown to Weybridge, and 7 has no entry for anyone, so it falls to the generic
// replies. Shown to Sally, 13 is generic as well.
class TalkClues : public ClueList {
 public:
  TalkClues() {
    for (std::uint32_t id : {5u, 7u, 13u, 14u}) addClue(id, "clue" + std::to_string(id), 1, {id}, 1);
  }
};

// The characters' conversations, each mapped to the frame of the talk movie that holds its clip.
// The order of the addChar calls matters too: the save test finds Sally by her position in the
// saved rows, not by her id.
class TalkChars : public CharList {
 public:
  TalkChars(const std::shared_ptr<AbstractScreen>& clueTaker, const std::shared_ptr<AbstractScreen>& plain) {
    addChar(0, "quorvell");
    addChar(kRarad, "rarad");
    // The two hint frames differ for each of the three suspects, so the hint test can tell whose
    // frame was chosen and which of the two.
    addChar(kSally, "sally", 0, /*chalHintFrame=*/7, /*allDoneFrame=*/9);
    addChar(kHarper, "harper", 0, 8, 10);
    addChar(kWeybridge, "weybridge", 0, 11, 15);
    for (auto id : {kSally, kHarper, kWeybridge}) addChallenge(id, 4);
    // Rarad is in neither the challenge loop nor this list. That makes him the character whose
    // challenge stays locked and whose topics have nothing to play, whatever the chapter.
    const std::vector<std::uint32_t> suspects = {kSally, kHarper, kWeybridge};
    using V = Conversations;
    addCommonConversation(suspects, V::CHALLENGE, 11);
    // Topics 0 to 3 land on frames 3, 5, 7 and 9. With the generic replies on 13 to 15 and 17 to
    // 19, and Sally's own ones on 30 and 32, no two conversations of a character share a frame.
    for (std::uint32_t topic = 0; topic < 4; ++topic)
      addCommonConversation(suspects, V::OPTION_1 + topic, 3 + 2 * topic);
    for (std::uint32_t k = 0; k < 3; ++k) {
      addCommonConversation(suspects, V::clueGeneric(k), 13 + k);
      addCommonConversation(suspects, V::profileGeneric(k), 17 + k);
    }
    addConversation(kSally, V::clue(5), 30);
    addConversation(kSally, V::profile(kHarper), 32);
    // For these two clues Weybridge answers with a screen in place of a clip. One of them
    // implements PresentedClueScreen and the other does not, which covers both outcomes of handing
    // over the clue.
    addSpecialConversationScreen(kWeybridge, V::clue(14), clueTaker);
    addSpecialConversationScreen(kWeybridge, V::clue(13), plain);
    for (auto id : {kRarad, kSally, kHarper, kWeybridge}) meetChar(id);
  }
};

// Drives the real menu and pickers over small tables. Each test sets the case state, opens the
// menu for a character, taps, and then looks at the screen stack, the effects and the list of
// conversations started. The menu, the pickers and the conversation screen come from GameScreens,
// so they are shared by all cases of a test, and the character marks last just as long.
class TalkingOptionsScreenTest : public MenuFixture {
 protected:
  TalkingOptionsScreenTest() {
    addMovies(ZM_TEST_DATA_DIR);
    Audio::music = std::make_shared<AudioTrack>();
    Audio::speech = std::make_shared<AudioTrack>();
    Audio::ambient = std::make_shared<AudioTrack>();
    GameScreens::reset();
    GameData::reset();
    SaveData::reset();
    Conversations::reset();
    // The number of generic replies in each rotation. It has to match the loop in TalkChars, which
    // adds replies 0 to 2; a higher number could choose a reply with no frame.
    Conversations::clueGenericNum = 3;
    Conversations::profileGenericNum = 3;
    GameData::charList = chars;
    GameData::clueList = clues;
    GameData::story = story;
    // The arrival of the menu saves into this slot, and the save test reads slots[1]. The scratch
    // store is a member, so it already exists when this body runs.
    GameData::setSaveSlotID(1);
    story->chapter = 1;
    // Sally and Harper have talk movies, so that their conversations play
    // (long enough to be still playing when a test looks); Weybridge has
    // none: his conversations cannot be played.
    const std::vector<Clip> clips(32, Clip{.frames = 300, .labels = {{"speech1", 1}}});
    for (auto id : {kSally, kHarper})
      assets->files[TalkingScreen::moviePath(character(id)->name)] = talkMovie(clips);
    // The conversation screen as it was set when the swap to it began, so
    // that what it does once shown does not blur what the menu asked for.
    manager->onSwapStart.add(&started, [this] {
      const auto& t = talking();
      if (manager->screenStack().empty() || manager->screenStack().back() != t) return;
      started.push_back({t->getChar(), t->conversation, t->isReplaying, t->challenge, stackNames()});
    });
    showBase();
  }
  ~TalkingOptionsScreenTest() override {
    // The stack is emptied first, while the screens, the tables and the list the swap listener
    // writes to are all still alive. The shared statics are reset after that, so the next test
    // starts from nothing.
    manager->clear();
    GameScreens::reset();
    GameData::reset();
    SaveData::reset();
    Conversations::reset();
  }

  const std::shared_ptr<TalkingOptionsScreen>& menu() const { return GameScreens::TALKING_OPTIONS(); }
  const std::shared_ptr<TalkingScreen>& talking() const { return GameScreens::TALKING(); }
  std::shared_ptr<Char> character(std::uint32_t id) const { return chars->byID(id); }

  // The menu for a character, pushed as an area pushes it.
  void open(std::uint32_t charID) {
    // The character is set before the push because the arrival builds the buttons, the portrait
    // and the hint from it. For the same reason a test changes the case state before calling this,
    // not after.
    menu()->char_ = character(charID);
    manager->pushScreen(menu());
    settle();
    ASSERT_EQ(manager->currentScreen(), menu());
    ASSERT_TRUE(menu()->menuClip());
  }
  // Back from whatever covers the menu.
  void backToMenu() {
    // A conversation that cannot be played leaves by itself, so the menu may be on top already.
    // Popping without this check would then take away the menu.
    if (manager->currentScreen() != menu()) manager->popScreen();
    settle();
    ASSERT_EQ(manager->currentScreen(), menu());
  }
  std::shared_ptr<MovieClip> clip(const std::string& name) const {
    return menu()->menuClip()->child<MovieClip>(name);
  }
  // Settles after the tap, so on return the swap and its transition are over. Tests that look at a
  // transition, or at the moment just after a tap, call tap directly.
  void tapButton(const std::string& name) {
    tap(*clip(name));
    settle();
  }
  // The picker a present button opens, once it has slid in.
  std::shared_ptr<AbstractMenuScreen> openPicker(const std::string& button) {
    tapButton(button);
    // Any name other than "presentClue" is taken to mean the profile picker.
    std::shared_ptr<AbstractMenuScreen> picker = GameScreens::PROFILE_SELECT();
    if (button == "presentClue") picker = GameScreens::CLUE_SELECT();
    EXPECT_EQ(manager->currentScreen(), picker);
    EXPECT_TRUE(picker->onSelect);
    return picker;
  }
  // A choice in the picker. The picker goes without the menu showing in
  // between: one swap, from the picker straight to the answer.
  void choose(const std::shared_ptr<AbstractMenuScreen>& picker, int id) {
    // A copy of the handler, so that it outlives the call even if the swap clears or replaces the
    // picker's own.
    const auto select = picker->onSelect;
    ASSERT_TRUE(select);
    int swaps = 0;
    // Registered under the address of the local counter and removed before the function ends,
    // since the listener would otherwise write to a variable that is gone.
    manager->onSwapStart.add(&swaps, [&swaps] { ++swaps; });
    select(id, *manager);
    manager->onSwapStart.remove(&swaps);
    // Counted at the choice: what the answer does once it has arrived (a
    // conversation without a talk movie here leaves again) is its own.
    EXPECT_EQ(swaps, 1);
    settle();
  }
  // Presents an item through its picker: the tap, the slide in, the choice.
  void present(const std::string& button, int id) { choose(openPicker(button), id); }
  // Exactly one conversation was pushed since the last look, set so.
  void expectConversation(std::uint32_t charID, std::uint32_t conversation, bool replaying,
                          bool challenge = false) {
    ASSERT_EQ(started.size(), 1u);
    const Started got = started.back();
    started.clear();
    EXPECT_EQ(got.character, character(charID));
    EXPECT_EQ(got.conversation, conversation);
    EXPECT_EQ(got.replaying, replaying);
    EXPECT_EQ(got.challenge, challenge);
    EXPECT_EQ(got.stack, (std::vector<std::string>{"base", nameOf(menu()), nameOf(talking())}));
  }
  // The conversation of the one conversation pushed since the last look.
  std::uint32_t startedConversation() {
    EXPECT_EQ(started.size(), 1u);
    // Returns 0 when nothing was started. The expectation above has failed by then, and this only
    // keeps back() off an empty list.
    const std::uint32_t convo = started.empty() ? 0 : started.back().conversation;
    started.clear();
    return convo;
  }

  struct Started {
    std::shared_ptr<Char> character;
    std::uint32_t conversation;
    bool replaying, challenge;
    std::vector<std::string> stack;
  };
  std::vector<Started> started;

  ScratchStore store{"zm-talk"};
  // The two answering screens are declared before the character table because members are built in
  // order of declaration and the table takes both in its constructor.
  std::shared_ptr<ClueTakingScreen> clueTaker =
      std::make_shared<ClueTakingScreen>("chemistry", log, std::vector<std::string>{});
  std::shared_ptr<VScreen> plainScreen = std::make_shared<VScreen>("plain", log, std::vector<std::string>{});
  std::shared_ptr<TalkChars> chars = std::make_shared<TalkChars>(clueTaker, plainScreen);
  std::shared_ptr<TalkClues> clues = std::make_shared<TalkClues>();
  std::shared_ptr<TalkStory> story = std::make_shared<TalkStory>();
};

TEST_F(TalkingOptionsScreenTest, standsOnTheViewportsBottomEdge) {
  open(kSally);
  EXPECT_DOUBLE_EQ(menu()->menuClip()->y(), 384);
  EXPECT_EQ(menu()->menuClip()->parent(), menu()->graphic.get());
}

TEST_F(TalkingOptionsScreenTest, theButtonStatesFollowTheChapterTheChallengeAndCheating) {
  struct Case {
    const char* what;
    std::int32_t chapter;
    std::uint32_t status;
    bool cheating;
    std::set<std::uint32_t> talked;  // topic indexes
    std::vector<int> topics;         // states of option1 to option4
    int challenge;
  };
  // In these numbers 1 is locked, 2 new and 3 seen, and the challenge shows 5 once solved. Take
  // the third row: chapter 2 opens topics 1 to 3, indexes 0 and 2 were heard, so the options show
  // 3, 2, 3, 1, and the found challenge shows 2. Cheating opens what is locked but keeps the heard
  // marks, and shows even a solved challenge as 2.
  const Case cases[] = {
      {"chapter 1, nothing heard", 1, Char::CHAL_NOT_FOUND, false, {}, {2, 2, 1, 1}, 1},
      {"chapter 1, topic 1 heard", 1, Char::CHAL_NOT_FOUND, false, {0}, {3, 2, 1, 1}, 1},
      {"chapter 2, unlocked challenge", 2, Char::CHAL_FOUND, false, {0, 2}, {3, 2, 3, 1}, 2},
      {"chapter 3, all heard, solved", 3, Char::CHAL_SOLVED, false, {0, 1, 2, 3}, {3, 3, 3, 3}, 5},
      {"chapter 2, no challenge", 2, Char::CHAL_NONE, false, {}, {2, 2, 2, 1}, 1},
      // Heard in a chapter that has passed, locked again: still locked.
      {"chapter 1, topic 4 heard", 1, Char::CHAL_NOT_FOUND, false, {3}, {2, 2, 1, 1}, 1},
      {"cheating, no challenge", 1, Char::CHAL_NONE, true, {3}, {2, 2, 2, 3}, 2},
      {"cheating, locked", 1, Char::CHAL_NOT_FOUND, true, {}, {2, 2, 2, 2}, 2},
      {"cheating, solved", 3, Char::CHAL_SOLVED, true, {0}, {3, 2, 2, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->clear();
    showBase();
    story->chapter = c.chapter;
    // A static flag, so every case writes it, true or false; otherwise a cheating case would carry
    // over into the next.
    AbstractMenuScreen::isCheating = c.cheating;
    auto sally = character(kSally);
    sally->challengeStatus = c.status;
    sally->hasTalkedOptions.clear();
    for (auto i : c.talked) sally->hasTalkedOptions.set(i);
    open(kSally);
    for (int n = 1; n <= 4; ++n) {
      const std::string name = "option" + std::to_string(n);
      // The state the menu works out and the frame the clip really shows are checked separately,
      // so a right answer that never reaches the stage still fails.
      EXPECT_EQ(menu()->buttonState(name), c.topics[n - 1]) << name;
      EXPECT_EQ(clip(name)->currentFrame(), c.topics[n - 1]) << name;
    }
    for (const char* name : {"presentClue", "presentProfile"}) {
      EXPECT_EQ(clip(name)->currentFrame(), T::STATE_SEEN) << name;
    }
    EXPECT_EQ(clip("challenge")->currentFrame(), c.challenge);
    if (c.challenge == T::STATE_LOCKED) {
      EXPECT_EQ(clip("challenge")->child<MovieClip>("inner")->currentFrame(), T::INNER_LOCKED_FRAME);
    }
    for (const char* name : {"option1", "challenge", "back"}) {
      const auto button = clip(name);
      ASSERT_TRUE(button) << name;
      // With mouseChildren off, a tap on something inside the button, such as the challenge's
      // inner clip, counts as a tap on the button itself.
      EXPECT_FALSE(button->mouseChildren()) << name;
    }
  }
}

TEST_F(TalkingOptionsScreenTest, aLockedTopicDoesNothing) {
  open(kSally);
  for (const char* name : {"option3", "option4"}) {
    SCOPED_TRACE(name);
    const auto at = centreOf(*clip(name));
    press(at);
    EXPECT_EQ(clip(name)->currentFrame(), T::STATE_LOCKED);  // no pressed look
    release(at);
    settle();
  }
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(manager->currentScreen(), menu());
  EXPECT_EQ(character(kSally)->hasTalkedOptions.size(), 0u);
}

TEST_F(TalkingOptionsScreenTest, aTopicOpensItsConversationAndIsMarkedHeardOnceItHasPlayed) {
  // Chapter 3 is the first in which all four topics are open, so the loop can tap each of them.
  story->chapter = 3;
  for (unsigned topic = 1; topic <= 4; ++topic) {
    SCOPED_TRACE(topic);
    manager->clear();
    showBase();
    open(kHarper);
    const std::string name = "option" + std::to_string(topic);
    const auto at = centreOf(*clip(name));
    press(at);
    EXPECT_EQ(clip(name)->currentFrame(), T::STATE_PRESSED);
    release(at);
    settle();
    // The topic conversations are numbered from 11, so topic 3 starts conversation 13. The replay
    // flag comes from the heard mark, which is still unset at this first tap.
    expectConversation(kHarper, 10 + topic, /*replaying=*/false);
    EXPECT_EQ(effects().back(), Sfx::CLICK);
    ASSERT_EQ(manager->currentScreen(), talking());
    EXPECT_EQ(talking()->lastPlayed(), 10 + topic) << "it plays";
    EXPECT_FALSE(character(kHarper)->hasTalkedOptions.get(topic - 1)) << "not heard before it has played";
    // Heard now: the menu shows it seen, and asking again replays it.
    backToMenu();
    EXPECT_TRUE(character(kHarper)->hasTalkedOptions.get(topic - 1));
    EXPECT_EQ(clip(name)->currentFrame(), T::STATE_SEEN);
    tapButton(name);
    expectConversation(kHarper, 10 + topic, /*replaying=*/true);
  }
}

TEST_F(TalkingOptionsScreenTest, aFingerMovedOffAButtonShowsItsStateAgainAndOpensNothing) {
  open(kSally);
  press(centreOf(*clip("option2")));
  EXPECT_EQ(clip("option2")->currentFrame(), T::STATE_PRESSED);
  // The point is clear of the button. Moving there must bring back the frame for the topic's
  // state, not a fixed one, and the release outside must not count as a click.
  pointer(rt::PointerInput::Kind::Move, stagePoint(0, -300));
  EXPECT_EQ(clip("option2")->currentFrame(), T::STATE_NEW);
  release(stagePoint(0, -300));
  settle();
  EXPECT_EQ(manager->currentScreen(), menu());
  EXPECT_FALSE(character(kSally)->hasTalkedOptions.get(1));
}

TEST_F(TalkingOptionsScreenTest, anOpenChallengeOpensTheChallengeConversation) {
  struct Case {
    const char* what;
    std::uint32_t status;
    bool cheating;
    bool replaying;
  };
  // The replay flag follows the solved status alone: a challenge opened by cheating has not been
  // played, so it is not a replay.
  for (const Case c :
       {Case{"unlocked", Char::CHAL_FOUND, false, false}, Case{"solved", Char::CHAL_SOLVED, false, true},
        Case{"cheating", Char::CHAL_NOT_FOUND, true, false}}) {
    SCOPED_TRACE(c.what);
    manager->clear();
    showBase();
    // The effects are compared as a whole list, so the plays of the case before have to go first.
    sound.mixer->plays.clear();
    AbstractMenuScreen::isCheating = c.cheating;
    character(kSally)->challengeStatus = c.status;
    open(kSally);
    tapButton("challenge");
    expectConversation(kSally, Conversations::CHALLENGE, c.replaying, /*challenge=*/true);
    EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::CLICK, Sfx::TITLE_CHIME_NORMAL}));
  }
}

TEST_F(TalkingOptionsScreenTest, aCharacterWithNoChallengeShowsItLockedAndATapPlaysTheLockedAnimation) {
  open(kRarad);
  auto inner = clip("challenge")->child<MovieClip>("inner");
  EXPECT_EQ(clip("challenge")->currentFrame(), T::STATE_LOCKED);
  EXPECT_EQ(inner->currentFrame(), T::INNER_LOCKED_FRAME);
  tapButton("challenge");
  EXPECT_EQ(effects(), std::vector<unsigned>{Sfx::CHALLENGE_LOCKED});
  EXPECT_EQ(manager->currentScreen(), menu());
  EXPECT_EQ(clip("challenge")->currentFrame(), T::STATE_LOCKED);
  // The tap sends the inner clip back to its start, and settling does not take it to the end.
  // These checks therefore catch it on the way, before 30 more frames bring it to its stop.
  EXPECT_TRUE(inner->isPlaying());
  EXPECT_LT(inner->currentFrame(), T::INNER_LOCKED_FRAME);  // from frame 2 on
  runFrames(30);
  EXPECT_EQ(inner->currentFrame(), T::INNER_LOCKED_FRAME);  // the authored stop
}

TEST_F(TalkingOptionsScreenTest, presentingAClueOpensThePickerWithTheShownCluesGreyed) {
  struct Case {
    std::uint32_t charID;
    bool slime;
  };
  for (const Case c : {Case{kSally, false}, Case{kWeybridge, true}}) {
    SCOPED_TRACE(c.charID);
    manager->clear();
    showBase();
    // Marked before the menu opens, so the picker has something to grey. An empty list would also
    // match if the picker were handed the wrong character's empty list.
    character(c.charID)->hasShownClue.set(7);
    open(c.charID);
    // A bare tap, because tapButton would settle and the slide would be over before it could be
    // seen.
    tap(*clip("presentClue"));
    EXPECT_EQ(effects().back(), Sfx::CLICK);
    const auto& picker = GameScreens::CLUE_SELECT();
    EXPECT_EQ(manager->currentScreen(), picker);
    ASSERT_TRUE(std::dynamic_pointer_cast<SlideIn>(manager->lastTransition()));
    runFrames(3);
    EXPECT_LT(picker->graphic->x(), 0);  // sliding in from the left
    ASSERT_TRUE(picker->fadeOuts);
    EXPECT_EQ(*picker->fadeOuts, character(c.charID)->hasShownClue);
    EXPECT_EQ(picker->showSlime, c.slime);
    EXPECT_TRUE(picker->onSelect);
    settle();
  }
}

TEST_F(TalkingOptionsScreenTest, aClueWithItsOwnReplyPlaysItAndReplaysItTheSecondTime) {
  open(kSally);
  present("presentClue", 5);
  expectConversation(kSally, Conversations::clue(5), /*replaying=*/false);
  EXPECT_TRUE(character(kSally)->hasShownClue.get(5));
  backToMenu();
  present("presentClue", 5);
  // The only difference from the first time is the shown mark, which the first presentation set on
  // the character.
  expectConversation(kSally, Conversations::clue(5), /*replaying=*/true);
}

TEST_F(TalkingOptionsScreenTest, cluesWithoutAnOwnReplyRotateTheGenericReplies) {
  open(kSally);
  present("presentClue", 7);
  const auto first = startedConversation();
  backToMenu();
  present("presentClue", 13);
  const auto second = startedConversation();
  // The test fixes that two replies in a row differ and stay within the three generic ones, but
  // not which comes first.
  EXPECT_NE(first, second);
  for (auto reply : {first, second}) {
    EXPECT_GE(reply, Conversations::clueGeneric(0));
    EXPECT_LE(reply, Conversations::clueGeneric(2));
  }
  EXPECT_TRUE(character(kSally)->hasShownClue.get(7));
  EXPECT_TRUE(character(kSally)->hasShownClue.get(13));
}

TEST_F(TalkingOptionsScreenTest, aClueAnsweredByAScreenPushesItWithTheClueSet) {
  open(kWeybridge);
  present("presentClue", 14);
  EXPECT_EQ(manager->currentScreen(), clueTaker);
  EXPECT_EQ(clueTaker->clue, clues->byID(14));
  EXPECT_TRUE(character(kWeybridge)->hasShownClue.get(14));
  // The answering screen stands straight on the menu. Neither the picker nor the conversation
  // screen is below it, so leaving it leads back to the menu.
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base", nameOf(menu()), "chemistry"}));
  EXPECT_TRUE(std::find(log.lines.begin(), log.lines.end(), "chemistry.step") == log.lines.end())
      << "pushed without a transition";
}

TEST_F(TalkingOptionsScreenTest, aScreenThatTakesNoClueIsStillPushed) {
  rt::TraceCapture traces;
  open(kWeybridge);
  present("presentClue", 13);
  EXPECT_EQ(manager->currentScreen(), plainScreen);
  // 113 is the conversation id of clue 13, not the clue's own id. The missing interface is traced
  // and nothing more: the screen is pushed and the clue still counts as shown.
  EXPECT_TRUE(traces.contains("[TalkingOptionsScreen.onSelectClue] the screen answering 113 takes no clue"));
  EXPECT_TRUE(character(kWeybridge)->hasShownClue.get(13));
}

TEST_F(TalkingOptionsScreenTest, presentingAProfileReadsTheReplayFlagBeforeTheShownMark) {
  struct Case {
    const char* what;
    std::uint32_t shown;
    bool shownBefore;
    std::uint32_t conversation;
  };
  // The order of the cases matters. The second finds Harper already shown because the first showed
  // him, and the third expects generic reply 1, which holds only while the two own replies before
  // it leave the rotation alone.
  const Case cases[] = {
      {"own reply", kHarper, false, Conversations::profile(kHarper)},
      {"own reply again", kHarper, true, Conversations::profile(kHarper)},
      // No own reply: the first generic reply of the run.
      {"generic reply", kWeybridge, false, Conversations::profileGeneric(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->clear();
    showBase();
    open(kSally);
    const auto picker = openPicker("presentProfile");
    const auto& fadeOuts = GameScreens::PROFILE_SELECT()->fadeOuts;
    ASSERT_TRUE(fadeOuts);
    EXPECT_EQ(*fadeOuts, character(kSally)->hasShownChar);
    choose(picker, static_cast<int>(c.shown));
    // Were the mark set before the flag was read, the first case would already report a replay.
    expectConversation(kSally, c.conversation, c.shownBefore);
    EXPECT_TRUE(character(kSally)->hasShownChar.get(c.shown));
  }
}

TEST_F(TalkingOptionsScreenTest, backPopsWithoutATransitionAndTracesTheExit) {
  rt::TraceCapture traces;
  open(kSally);
  // Holding the clip keeps it alive after the menu lets go of it, so its parent and listeners can
  // still be examined.
  const auto menuClip = menu()->menuClip();
  log.lines.clear();
  // No settle follows, so the checks below see the state right after the tap. A pop that needed a
  // transition would still be under way.
  tap(*clip("back"));
  EXPECT_EQ(effects(), std::vector<unsigned>{Sfx::BACK});
  EXPECT_EQ(manager->currentScreen(), base);
  EXPECT_EQ(manager->currentOperation(), ScreenManager::NONE);  // done at once: no transition
  EXPECT_TRUE(std::find(log.lines.begin(), log.lines.end(), "base.step") == log.lines.end());
  EXPECT_TRUE(traces.contains("[TalkingOptionsScreen.exitFinish]"));
  EXPECT_FALSE(menu()->menuClip());
  EXPECT_EQ(menuClip->parent(), nullptr);  // released with its movie
  EXPECT_FALSE(menuClip->hasEventListener(rt::display::EventType::Click));
}

TEST_F(TalkingOptionsScreenTest, everyArrivalShowsAFreshMenu) {
  open(kSally);
  // Keeping the old clip also means the new one cannot be given the same address, so comparing the
  // two is reliable.
  const auto first = menu()->menuClip();
  tapButton("option1");
  backToMenu();
  EXPECT_NE(menu()->menuClip(), first);
  EXPECT_EQ(clip("option1")->currentFrame(), T::STATE_SEEN);
}

TEST_F(TalkingOptionsScreenTest, thePortraitAndTheHintFollowTheCharacter) {
  struct Case {
    const char* what;
    std::uint32_t charID;
    std::uint32_t status;
    bool allTalked;
    int hint;
  };
  // The hints can be traced to TalkChars: Harper has talked about everything with his challenge
  // still unfound and shows his chalHintFrame, 8; Weybridge has also solved his and shows his
  // allDoneFrame, 15. Sally's two cases show the common frames 1 and 2, the second because her
  // challenge is open.
  const Case cases[] = {
      {"sally, nothing done", kSally, Char::CHAL_NOT_FOUND, false, 1},
      {"sally, challenge open", kSally, Char::CHAL_FOUND, true, 2},
      {"harper, all talked", kHarper, Char::CHAL_NOT_FOUND, true, 8},
      {"weybridge, all done", kWeybridge, Char::CHAL_SOLVED, true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->clear();
    showBase();
    auto who = character(c.charID);
    who->challengeStatus = c.status;
    for (std::size_t i = 0; i < 4; ++i) who->hasTalkedOptions.set(i, c.allTalked);
    open(c.charID);
    auto portrait = clip("character");
    EXPECT_EQ(portrait->currentFrameLabel(), who->name);
    EXPECT_FALSE(portrait->isPlaying());
    EXPECT_EQ(clip("hints")->currentFrame(), c.hint);
  }
}

TEST_F(TalkingOptionsScreenTest, everyArrivalSavesWhatWasHeardAndShown) {
  // Reads the heard list back from the saved record, not from the character. Row 2 is Sally
  // because she is the third one added, although her id is 3. A value that is absent reads as an
  // empty list, that is, nothing heard.
  auto savedTalked = [] {
    const auto& record = SaveData::slots[1];
    EXPECT_TRUE(record && record->charData);
    if (!record || !record->charData) return BoolList{};
    const SavedValue* value = (*record->charData)[2].find("hasTalkedOptions");  // sally's row
    return value ? std::get<BoolList>(*value) : BoolList{};
  };
  open(kSally);
  // Opening the menu has already saved once, so a record exists here, and it holds no mark for
  // topic 2, which is index 1.
  EXPECT_FALSE(savedTalked().get(1));
  tap(*clip("option2"));
  settle();
  // The mark is set on the return from the conversation, and saved by
  // that arrival.
  EXPECT_FALSE(savedTalked().get(1));
  backToMenu();
  EXPECT_TRUE(character(kSally)->hasTalkedOptions.get(1));
  EXPECT_TRUE(savedTalked().get(1));
  EXPECT_TRUE(std::filesystem::exists(store.folder() / "ZandermoorSave.zmstore"));
}

// A topic the character has no conversation for (the officer talks only in
// specials) is locked and traced once; a topic whose conversation cannot be
// played (no talk movie) opens, but is not marked heard on the return.
TEST_F(TalkingOptionsScreenTest, aTopicWithNothingToPlayIsLockedOrLeftUnheard) {
  rt::TraceCapture traces;
  // The story opens all four topics in chapter 3, so a locked button here can come only from the
  // missing conversation.
  story->chapter = 3;
  open(kRarad);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(menu()->buttonState("option" + std::to_string(n)), T::STATE_LOCKED) << n;
  tapButton("option1");
  EXPECT_EQ(manager->currentScreen(), menu()) << "a locked topic opens nothing";
  // The menu is still on top, so this pops nothing and only confirms it. The pop and second
  // opening that follow make the menu work out the same topic again, to show that the trace is not
  // repeated.
  backToMenu();
  manager->popScreen();
  settle();
  open(kRarad);
  EXPECT_EQ(
      std::count_if(traces.lines().begin(), traces.lines().end(),
                    [](const std::string& line) {
                      return line.find(
                                 "[TalkingOptionsScreen.topicState] rarad has no conversation for topic 1") !=
                             std::string::npos;
                    }),
      1)
      << "traced once";

  manager->popScreen();
  settle();
  open(kWeybridge);
  // The topic shows as new because Weybridge does have a conversation for it; that his movie is
  // missing comes out only when it is opened.
  EXPECT_EQ(menu()->buttonState("option1"), T::STATE_NEW);
  tapButton("option1");
  backToMenu();  // the conversation could not be played and left at once
  // Zero means that nothing has played. The heard mark depends on this and not on the tap, so the
  // topic stays new and can be asked again.
  EXPECT_EQ(talking()->lastPlayed(), 0u);
  EXPECT_FALSE(character(kWeybridge)->hasTalkedOptions.get(0));
  EXPECT_EQ(clip("option1")->currentFrame(), T::STATE_NEW);
}

TEST_F(TalkingOptionsScreenTest, aMenuMovieThatDoesNotLoadGoesBackToTheScreenBelow) {
  rt::TraceCapture traces;
  assets->files.erase("movies/talk/TalkingTreeGraphic.json");
  menu()->char_ = character(kSally);
  // Pushed by hand because open() requires the menu to be on top at the end, and here it must have
  // left.
  manager->pushScreen(menu());
  settle();
  // The extra frames and the second settle give the menu time to leave after its arrival has
  // failed, as that is a further swap.
  runFrames(2);
  settle();
  EXPECT_EQ(manager->currentScreen(), base);
  EXPECT_TRUE(traces.contains("[TalkingOptionsScreen.enterStart] the menu movie is not loaded"));
}

}  // namespace
}  // namespace zmtest
