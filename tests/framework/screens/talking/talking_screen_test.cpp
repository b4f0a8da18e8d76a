// The conversation screen around its clip: the movie and the clip it shows,
// music and ambience, the routing at the end, leaving early, presenting an
// item through a picker, a game that reports back, and what the screen
// resets when it has left.
#include <gtest/gtest.h>

#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "library/audio/audio.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/transitions/slide_in.h"
#include "tests/framework/screens/talking/talking_fixture.h"

namespace zmtest {
namespace {

// Adds a minimal clip builder to the talking fixture. The tests share one pattern: setMovie
// supplies clips and a map from conversation id to main-movie frame, open pushes the screen, and
// playTo, tapChild and settle drive it to the moment under test.
class TalkingScreenTest : public TalkingFixture {
 protected:
  // The conversation most tests open. Its id is 12, which is the number the expected traces quote.
  static constexpr std::uint32_t kTalk = Conversations::OPTION_2;

  // A clip of `frames` frames with one line and a bubble all along.
  static Clip plain(int frames = 30) {
    // With only a speech label on frame 1 and no options, title, present or game label, nothing
    // makes this clip wait, so it runs straight to its last frame.
    Clip c;
    c.frames = frames;
    c.labels = {{"speech1", 1}};
    c.bubbles = {{1, frames}};
    c.lines = {{1, frames}};
    return c;
  }
  std::vector<std::string> stack() const { return stackNames(); }
};

// --- the movie and the clip -------------------------------------------------------

TEST_F(TalkingScreenTest, loadsTheCharactersTalkMovieAndShowsTheClipOfTheConversationsFrame) {
  // The two clips differ in length (30 and 50 frames), so totalFrames tells which was picked. The
  // map counts main frames from 1: kTalk on frame 2 means the second clip, and its spoken line is
  // line2.
  Clip second = plain(50);
  second.scaleY = 0.5;
  setMovie({plain(30), second}, {{Conversations::INTRO, 1}, {kTalk, 2}});
  open(kTalk);
  EXPECT_EQ(TalkingScreen::moviePath("harper"), "movies/talk/harper.json");
  ASSERT_TRUE(talk->loadedAssets().count("harper"));
  ASSERT_TRUE(clip());
  EXPECT_EQ(clip()->totalFrames(), 50);
  EXPECT_EQ(clip()->parent(), talk->graphic.get());
  EXPECT_DOUBLE_EQ(clip()->y(), 40);
  // Only scaleY was set on the clip, yet both axes are expected at 0.5 × 1.07 = 0.535, so the
  // figure keeps its proportions.
  EXPECT_DOUBLE_EQ(clip()->scaleX(), 0.5 * 1.07);
  EXPECT_DOUBLE_EQ(clip()->scaleY(), 0.5 * 1.07);
  EXPECT_DOUBLE_EQ(clip()->soundVolume(), 0.5 * 0.8);  // speech volume × master volume
  // The spoken line plays with the clip, at that volume.
  const auto line = playsOf("movies/talk/sounds/line2.mp3");
  // Exactly one play: a second would mean the line was started twice. The assertion also guards
  // the back() call below, which is undefined on an empty vector.
  ASSERT_EQ(line.size(), 1u);
  EXPECT_DOUBLE_EQ(line.back()->volume(), 0.4);
  EXPECT_TRUE(talk->labels().has(1));
}

// Each case makes the movie unplayable in a different way and expects the same outcome: the screen
// is gone again, backOut is set, no conversation is held and one telling trace was written.
TEST_F(TalkingScreenTest, aConversationItCannotPlayIsLeftAtOnceWithATrace) {
  Clip tooMany = plain();
  tooMany.labels = {{"speech1", 1}, {"options1", 10}, {"choice10", 11}};
  // Builds a clip in which only the label on frame 20 varies. The speech label on frame 21 gives
  // the conversation somewhere to go on after the wait.
  const auto badID = [](const char* label) {
    Clip c = plain();
    c.labels = {{"speech1", 1}, {label, 20}, {"speech2", 21}};
    return c;
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* trace;
  };
  // Every case that needs a movie sets its own, so the one that erases the file does not disturb
  // those after it.
  const std::vector<Case> cases = {
      {"no frame for the id",
       [this] {
         this->setMovie({plain()}, {{Conversations::INTRO, 1}});
       },
       "movies/talk/harper.json: conversation 12 has no frame in the movie"},
      {"a frame past the main clip",
       [this] {
         this->setMovie({plain()}, {{kTalk, 4}});
       },
       "has no frame in the movie"},
      {"no movie", [this] { this->assets->files.erase("movies/talk/harper.json"); },
       "movies/talk/harper.json is not loaded"},
      // Choice numbers past 9: refused with the clip and the frame named.
      {"choice10",
       [this, tooMany] {
         // The faulty clip sits second and is mapped to frame 2, so the trace must name main frame
         // 2 as well as frame 11 inside the clip.
         this->setMovie({plain(), tooMany}, {{kTalk, 2}});
       },
       "conversation 12 (frame 2): label \"choice10\" on frame 11"},
      // A present or game frame whose id is no whole number could never be
      // passed.
      {"clue7x",
       [this, badID] {
         // The trace quotes what is left after the kind prefix: "clue7x" gives "7x". Reading only
         // the leading digits would wrongly accept it as clue 7.
         this->setMovie({badID("clue7x")}, {{kTalk, 1}});
       },
       "conversation 12 (frame 1): label \"clue7x\" on frame 20: \"7x\" is not an id"},
      {"minigame301x",
       [this, badID] {
         this->setMovie({badID("minigame301x")}, {{kTalk, 1}});
       },
       "label \"minigame301x\" on frame 20: \"301x\" is not an id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so a trace from an earlier case cannot satisfy this one's
    // check.
    rt::TraceCapture traces;
    c.arrange();
    open(kTalk);
    EXPECT_TRUE(onTop(base));
    EXPECT_TRUE(talk->backOut);
    EXPECT_FALSE(talk->convo());
    EXPECT_TRUE(traces.contains(c.trace)) << testing::PrintToString(traces.lines());
    EXPECT_EQ(musicStarted().size(), 0u);  // nothing was changed for it
  }
}

TEST_F(TalkingScreenTest, playsTheCharactersMusicOrTheChallengeMusicAndLowersTheAmbience) {
  struct Case {
    bool challenge;
    int challengeMusic;
    const char* piece;  // null: the music playing goes on
    double level;
  };
  // Levels are the piece's own volume times the master volume of 0.8: 0.3 gives 0.24 for the
  // character's piece, 0.5 gives 0.4 for the challenge piece. A challenge with music id 0 starts
  // nothing.
  for (const Case& c : {Case{false, 0, "DETTHM", 0.3 * 0.8}, Case{true, 0, nullptr, 0},
                        Case{true, kChallengeMusic, "CHALLENGE", 0.5 * 0.8}}) {
    SCOPED_TRACE(c.piece ? c.piece : "keeps the music");
    // A static that outlives the screen, so every pass sets it, the zero included.
    TalkingScreen::challengeMusicID = c.challengeMusic;
    Audio::music->playLongAudioID(kEchoMusic);  // the area's piece
    setMovie({plain()}, {{kTalk, 1}});
    open(kTalk, [&](TalkingScreen& s) { s.challenge = c.challenge; });
    // Gives the volume fades time to reach their targets before the levels are read.
    frames(25);
    if (c.piece) {
      // Two starts: the area's piece from above, then the conversation's. In the other branch the
      // area's piece must remain the only one.
      ASSERT_EQ(musicStarted().size(), 2u);
      EXPECT_EQ(musicStarted().back(), musicPath(c.piece));
      EXPECT_NEAR(playsOf(musicPath(c.piece)).back()->volume(), c.level, 1e-9);
    } else {
      EXPECT_EQ(musicStarted(), std::vector<std::string>{musicPath("MYSTBG")});
    }
    const auto ambience = playsOf(ambientPath()).back();
    // The ambience drops from 1.5 to 0.7 while the conversation is shown, heard as 0.56 after the
    // master volume, and must climb back to 1.2 once the screen is popped.
    EXPECT_NEAR(ambience->volume(), 0.7 * 0.8, 1e-9);
    manager->popScreen();
    frames(25);
    EXPECT_NEAR(ambience->volume(), 1.5 * 0.8, 1e-9);
    // Clearing the recorded plays restarts the counts for the next pass. It also drops the
    // ambience entry, so the ambience is stopped and started again; otherwise the next lookup of
    // its last play would find nothing.
    Audio::music->stopLongAudio();
    sound.mixer->plays.clear();
    Audio::ambient->stopLongAudio();
    Audio::ambient->playLongAudioID(kAmbience, 1.5);
  }
}

TEST_F(TalkingScreenTest, showsTheReplayButtonOnlyForAConversationHeardBefore) {
  setMovie({plain()}, {{kTalk, 1}});
  open(kTalk);
  EXPECT_FALSE(TalkingScreen::replayButton());
  manager->popScreen();
  open(kTalk, [](TalkingScreen& s) { s.isReplaying = true; });
  // A reference to the screen's static button. It is still used after the pop, where the button
  // must exist but hang on no parent: leaving detaches it and does not destroy it.
  const auto& button = TalkingScreen::replayButton();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->parent(), talk->graphic.get());
  // The x offset scales with the stage, -182 × 1.07 = -194.74, while the 20 units above the
  // viewport's bottom edge do not.
  EXPECT_DOUBLE_EQ(button->x(), -182 * 1.07);
  EXPECT_DOUBLE_EQ(button->y(), ResizableStage::viewport.bottom() - 20);
  manager->popScreen();
  EXPECT_EQ(button->parent(), nullptr);
  EXPECT_FALSE(talk->isReplaying);
}

// --- the end of a conversation ------------------------------------------------------

TEST_F(TalkingScreenTest, routesTheEndOfAConversation) {
  // One row for each way a conversation can end: what to change beforehand, the screens expected
  // on the stack afterwards, and an optional further check.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> stack;  // after the end
    std::function<void()> check;
  };
  // Adds a challenge whose condition list is empty, so no condition can hold it back when the end
  // of the conversation looks for open challenges.
  auto eligible = [this] {
    this->chars->addChallenge(4, kChallengeMind, std::make_shared<ConditionGroup>(std::vector<Condition>{}));
  };
  const std::vector<Case> cases = {
      {"met before", [] {}, {"base"}, {}},
      {"a first meeting goes on to the talk menu",
       [this] { this->harper->hasFound = false; },
       {"base", "TalkingOptionsScreen"},
       [this] {
         EXPECT_TRUE(this->harper->hasFound);
         EXPECT_EQ(GameScreens::TALKING_OPTIONS()->char_, this->harper);
         EXPECT_TRUE(this->onTop(GameScreens::TALKING_OPTIONS()));
       }},
      {"the cheating flag keeps the talk menu away",
       [this] {
         // The flag suppresses only the menu. The meeting itself must still be recorded, as the
         // check below verifies.
         this->harper->hasFound = false;
         AbstractMenuScreen::isCheating = true;
       },
       {"base"},
       [this] { EXPECT_TRUE(this->harper->hasFound); }},
      {"a challenge now open goes to its deduction first",
       [this, eligible] {
         this->harper->hasFound = false;
         eligible();
       },
       {"base", "MindsScreen"},
       [this] { EXPECT_EQ(GameScreens::MIND()->mind, this->minds->byID(kChallengeMind)); }},
      {"a clue found during the talk opens its page",
       [this] {
         // Replaces the movie with one carrying a marker on frames 5 to 8. The marker's name holds
         // the clue id, 7, and the character was met before, so the clue alone decides where the
         // end leads.
         this->setMovie({[] {
                          Clip c = plain();
                          c.pieces = {{"Marker", "clue7_1", 5, 8}};
                          return c;
                        }()},
                        {{kTalk, 1}});
       },
       {"base", "MenuClueScreen"},
       [this] {
         EXPECT_EQ(GameScreens::CLUE()->clue, this->clues->byID(7));
         EXPECT_TRUE(std::dynamic_pointer_cast<SlideIn>(this->manager->lastTransition()));
       }},
      {"always pop: only the meeting and the challenge happen",
       [this, eligible] {
         // Everything that could open another screen or change a state is set at once: a first
         // meeting, an open challenge and challenge mode. The stack must still end at the base,
         // with both state changes made.
         this->harper->hasFound = false;
         eligible();
         this->talk->alwaysPop = true;
         this->talk->challenge = true;
       },
       {"base"},
       [this] {
         EXPECT_TRUE(this->harper->hasFound);
         EXPECT_EQ(this->harper->challengeStatus, Char::CHAL_SOLVED);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMovie({plain()}, {{kTalk, 1}});
    // The character is set before the case is arranged because setting it turns challenge mode
    // off; the other way round, the last case would lose its flag. The movie comes first too, so
    // that the clue case can replace it.
    talk->setChar(harper);
    c.arrange();
    talk->conversation = kTalk;
    manager->pushScreen(talk);
    settle();
    ASSERT_TRUE(clip());
    playToEnd();
    EXPECT_EQ(stack(), c.stack);
    // Reaching the end is not backing out, even when the screen pops to the base just as it does
    // after a back tap.
    EXPECT_FALSE(talk->backOut);
    if (c.check) c.check();
    // The characters, the clues and the cheating flag outlive the screen, so each pass undoes what
    // a case may have changed. A character left unmet or a clue left found would send the next
    // case down another route.
    manager->clear();
    showBase();
    harper->hasFound = true;
    harper->challengeStatus = Char::CHAL_NONE;
    harper->challengeConditions.reset();
    echo->challengeStatus = Char::CHAL_NONE;
    echo->challengeConditions.reset();
    AbstractMenuScreen::isCheating = false;
    clues->lastFound = 0;
    clues->byID(7)->hasFound = false;
    clues->byID(7)->info.clear();
  }
}

// --- leaving early -------------------------------------------------------------------

TEST_F(TalkingScreenTest, anyBackButtonLeavesWithoutMeetingOrSolving) {
  // A clip with two waits, options on frame 10 and a title on frame 30, each with its own back
  // button. The bubbles leave both waiting frames out.
  Clip withBacks;
  withBacks.frames = 60;
  withBacks.labels = {{"speech1", 1},  {"options1", 10}, {"choice1", 11},
                      {"speech2", 20}, {"title1", 30},   {"speech3", 31}};
  withBacks.bubbles = {{1, 9}, {11, 29}, {31, 60}};
  withBacks.pieces = optionButtons(10);
  withBacks.pieces.push_back({"Button", "backBtn", 10, 10, 150, -200});
  withBacks.pieces.push_back({"Button", "continueBtn", 30, 30, -100, -80});
  withBacks.pieces.push_back({"Button", "backBtn", 30, 30, 150, -200});
  struct Case {
    const char* button;
    int frame;
  };
  for (const Case& c : {Case{"replay", 5}, Case{"backBtn", 10}, Case{"backBtn", 30}}) {
    SCOPED_TRACE(std::string(c.button) + " on frame " + std::to_string(c.frame));
    // The character starts unmet with the challenge found but unsolved. Playing to the end would
    // change both, so values that stay put show that the early exit skipped that work.
    setMovie({withBacks}, {{Conversations::CHALLENGE, 1}});
    harper->hasFound = false;
    harper->challengeStatus = Char::CHAL_FOUND;
    open(Conversations::CHALLENGE, [](TalkingScreen& s) {
      s.challenge = true;
      // Needed for the replay button to be on the stage at all; the first case taps it.
      s.isReplaying = true;
    });
    // The clip waits on frame 10 until an option is chosen, so the title on frame 30 can be
    // reached only by answering first.
    if (c.frame == 30) {
      playTo(10);
      tapChild("option1");
    }
    playTo(c.frame);
    // Counted once the frame is reached, so that only sounds caused by the tap itself are
    // compared.
    const auto before = effects().size();
    if (std::string(c.button) == "replay")
      tap(*TalkingScreen::replayButton());
    else
      tapChild(c.button);
    EXPECT_EQ(effects().size(), before + 1);  // the tap goes no further
    EXPECT_EQ(effects().back(), Sfx::TALKING_CHOICE);
    EXPECT_TRUE(onTop(base));
    EXPECT_TRUE(talk->backOut);
    EXPECT_FALSE(harper->hasFound);
    EXPECT_EQ(harper->challengeStatus, Char::CHAL_FOUND);
    manager->clear();
    showBase();
  }
}

// --- presenting ------------------------------------------------------------------------

class Presenting : public TalkingScreenTest {
 protected:
  // Plays the example clip up to a present request: it waits at the options on frame 80, option 1
  // is tapped, and it then runs to frame 230. The default label accepts two ids, 7 and 13,
  // separated by the dollar sign.
  void toRequest(const std::string& label = "clue7$13", const std::string& button = "presentClueBtn") {
    Clip c = exampleClip();
    // The label and the button are replaced by position, so this depends on the order in
    // exampleClip: its eighth label and fourth piece must be the request and its button.
    c.labels[7] = {label, 230};
    c.pieces[3] = {"Button", button, 230, 230, -100, -80};
    setMovie({c}, {{kTalk, 1}});
    open(kTalk);
    playTo(80);
    tapChild("option1");
    playTo(230);
  }
};

TEST_F(Presenting, aPresentButtonOpensThePickerThatItsKindNames) {
  struct Case {
    const char* label;
    const char* button;
    std::shared_ptr<AbstractMenuScreen> picker;
  };
  // The label's kind and the button's name change together, and each pair must lead to its own
  // picker. These pickers are shared screens, so what one pass sets on them is still there in the
  // next.
  const std::vector<Case> cases = {
      {"clue7", "presentClueBtn", GameScreens::CLUE_SELECT()},
      {"char4", "presentCharBtn", GameScreens::PROFILE_SELECT()},
      {"area11", "presentAreaBtn", GameScreens::NOTES_SELECT()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    toRequest(c.label, c.button);
    EXPECT_FALSE(talk->runInBackground);  // not before the button is tapped
    tapChild(c.button);
    EXPECT_EQ(effects().back(), Sfx::CLICK);
    EXPECT_TRUE(talk->runInBackground);
    // Both callbacks must be in place, since they are the picker's only ways back into the
    // conversation that this test relies on.
    EXPECT_TRUE(c.picker->onSelect);
    EXPECT_TRUE(c.picker->onBack);
    EXPECT_TRUE(std::dynamic_pointer_cast<SlideIn>(manager->lastTransition()));
    settle();
    EXPECT_TRUE(onTop(c.picker));
    // The flag is switched off only when an area is asked for. It is put back by hand at the end
    // of the pass, because it stays on the shared screen.
    EXPECT_EQ(GameScreens::NOTES_SELECT()->showHere, std::string(c.label) != "area11");
    // Leaves through the picker's own callback, so that the conversation ends its wait before the
    // stack is cleared.
    c.picker->onBack(*manager);
    settle();
    manager->clear();
    showBase();
    GameScreens::NOTES_SELECT()->showHere = true;
  }
}

TEST_F(Presenting, anAcceptedItemPlaysTheAnswerAndAnyOtherReplaysTheLine) {
  struct Case {
    int id;
    bool accepted;
  };
  // The request is "clue7$13": 7 and 13 are both right, and 3 is not among them.
  for (const Case& c : {Case{7, true}, Case{13, true}, Case{3, false}}) {
    SCOPED_TRACE(c.id);
    toRequest();
    tapChild("presentClueBtn");
    settle();
    // Kept to compare after the return. The same movie object must still be there, which shows
    // that the assets survived the time in the background.
    const auto movie = talk->loadedAssets().at("harper");
    GameScreens::CLUE_SELECT()->onSelect(c.id, *manager);
    EXPECT_EQ(effects().back(), c.accepted ? Sfx::ANSWER_RIGHT : Sfx::ANSWER_WRONG);
    // Checked before the slide has settled, so the clip moves at the moment of selection. The
    // right item goes on to 231, the frame after the request; a wrong one returns to 170, where
    // the preceding line starts.
    EXPECT_EQ(clip()->currentFrame(), c.accepted ? 231 : 170);
    EXPECT_TRUE(clip()->isPlaying());
    EXPECT_TRUE(talk->correctInfo().empty());
    settle();
    EXPECT_TRUE(onTop(talk));
    EXPECT_EQ(talk->loadedAssets().at("harper"), movie);  // back from the picker without loading again
    EXPECT_EQ(clip()->parent(), talk->graphic.get());
    manager->clear();
    showBase();
  }
}

TEST_F(Presenting, leavingThePickerReplaysTheLineBeforeTheRequest) {
  toRequest();
  tapChild("presentClueBtn");
  settle();
  GameScreens::CLUE_SELECT()->onBack(*manager);
  // Backing out of the picker lands on the same frame as a wrong item, so the player hears the
  // line again and is asked again.
  EXPECT_EQ(clip()->currentFrame(), 170);
  settle();
  playTo(230);  // the same request again
  EXPECT_FALSE(clip()->isPlaying());
  EXPECT_TRUE(child("presentClueBtn"));
}

TEST_F(Presenting, theBackgroundReturnDoesOnlyTheListenerWork) {
  toRequest();
  // Set by hand as a sentinel: a return from the picker must clear it, although it skips the music
  // and ambience work of a first showing.
  talk->backOut = true;
  tapChild("presentClueBtn");
  settle();
  // Taken with the picker open, so any piece started by the return would raise the count.
  const auto started = musicStarted().size();
  const auto ambience = playsOf(ambientPath()).back();
  // Lets the ambience finish fading before its level is stored, because the later comparison
  // expects the level not to have moved.
  frames(25);
  const double lowered = ambience->volume();
  GameScreens::CLUE_SELECT()->onSelect(7, *manager);
  settle();
  frames(25);
  EXPECT_FALSE(talk->backOut);
  EXPECT_FALSE(talk->runInBackground);
  EXPECT_EQ(musicStarted().size(), started);
  EXPECT_DOUBLE_EQ(ambience->volume(), lowered);
  EXPECT_TRUE(clip()->isPlaying());
  // The answer starts on frame 231 and 25 frames run after the slide has settled. Anything beyond
  // 256 can only come from frames played during the slide.
  EXPECT_GT(clip()->currentFrame(), 231 + 25);  // it played on through the slide
  tapAnywhere();                                // taps are heard again
  EXPECT_TRUE(talk->isPaused());
}

// --- a game that reports back --------------------------------------------------------------

class Games : public TalkingScreenTest {
 protected:
  // Leaves the conversation waiting behind the game opened on frame 10. The labels after it give
  // each kind of report its own landing place: frame 11 with no choice, frame 40 for choice3.
  void toGame() {
    Clip c;
    c.frames = 80;
    c.labels = {{"speech1", 1}, {"minigame301", 10}, {"speech2", 11}, {"choice3", 40}, {"speech3", 50}};
    c.bubbles = {{1, 9}, {11, 80}};
    setMovie({c}, {{kTalk, 1}});
    open(kTalk);
    playTo(10);
    settle();
  }
};

TEST_F(Games, aGameLabelOpensTheGameAndItsReportBringsTheConversationBack) {
  struct Case {
    const char* what;
    std::optional<GameResult> result;
    int frame;
    std::optional<std::string> choice;
    bool right;
  };
  // A reported choice with no verdict counts as right; only an explicit false makes it wrong.
  // Without a result the clip simply goes on to frame 11.
  const std::vector<Case> cases = {
      {"nothing reported", std::nullopt, 11, std::nullopt, false},
      {"a choice", GameResult{"choice3", std::nullopt}, 40, "choice3", true},
      {"a wrong choice", GameResult{"choice3", false}, 40, "choice3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toGame();
    ASSERT_TRUE(onTop(game));
    EXPECT_TRUE(talk->runInBackground);
    EXPECT_EQ(stack(), (std::vector<std::string>{"base", "TalkingScreen", "game"}));
    game->report(c.result);
    EXPECT_FALSE(game->onComplete);  // one report; the game's own way out is free again
    EXPECT_TRUE(onTop(talk));
    EXPECT_FALSE(talk->runInBackground);
    EXPECT_EQ(clip()->currentFrame(), c.frame);
    EXPECT_TRUE(clip()->isPlaying());
    EXPECT_EQ(talk->currentChoice(), c.choice);
    // With nothing reported there is no choice, so its verdict is left unchecked.
    if (c.result) {
      EXPECT_EQ(talk->choiceIsRight(), c.right);
    }
    tapAnywhere();  // the tap handler is back
    EXPECT_TRUE(talk->isPaused());
    manager->clear();
    showBase();
  }
}

TEST_F(Games, aWrongChoiceReportedInAChallengeTurnsIntoTheFailureReply) {
  // Its 20 frames set it apart from the 80-frame challenge clip, so the length shows the switch.
  // It serves both failure ids, which are told apart only by the conversation number.
  Clip failure = plain(20);
  Clip c;
  c.frames = 80;
  c.labels = {{"speech1", 1}, {"minigame301", 10}, {"choice1", 20}, {"choice2", 30}, {"speech2", 50}};
  c.bubbles = {{1, 9}, {11, 80}};
  setMovie({c, failure, failure}, {{Conversations::CHALLENGE, 1},
                                   {Conversations::failureGeneric(1), 2},
                                   {Conversations::failureGeneric(2), 3}});
  open(Conversations::CHALLENGE, [](TalkingScreen& s) { s.challenge = true; });
  playTo(10);
  settle();
  game->report(GameResult{"choice2", false});
  EXPECT_EQ(clip()->currentFrame(), 30);
  // choice2 runs from its label on frame 30 up to the next label on 50, so 49 is its last frame.
  // The single step after it must bring in the failure reply, not frame 50.
  playTo(49);
  frames(1);
  EXPECT_EQ(talk->conversation, Conversations::failureGeneric(1));
  EXPECT_EQ(clip()->totalFrames(), 20);
}

TEST_F(Games, aReportWhenNoGameIsAwaitedIsIgnored) {
  setMovie({plain()}, {{kTalk, 1}});
  open(kTalk);
  playTo(5);
  rt::TraceCapture traces;
  // Called directly with a choice while the clip is merely playing. The frame, the choice and the
  // stack must stay untouched, with only a trace to show for it.
  talk->onCompleteMinigame(GameResult{"choice1", true}, *manager);
  EXPECT_TRUE(onTop(talk));
  EXPECT_EQ(clip()->currentFrame(), 5);
  EXPECT_EQ(talk->currentChoice(), std::nullopt);
  EXPECT_TRUE(traces.contains("[TalkingScreen.onCompleteMinigame] not waiting for a game"));
}

TEST_F(Games, aGameLabelNamingNoGameThatReportsPlaysOn) {
  Clip c = plain(40);
  c.labels = {{"speech1", 1}, {"minigame0", 10}, {"speech2", 11}};  // area 0 is a plain area
  setMovie({c}, {{kTalk, 1}});
  open(kTalk);
  rt::TraceCapture traces;
  // Frame 12 lies past the game label on 10, so reaching it proves that the clip did not stop to
  // wait for a game.
  playTo(12);
  EXPECT_TRUE(onTop(talk));
  EXPECT_TRUE(traces.contains("[TalkingScreen.playMinigame] area 0 has no game that reports back"));
}

// --- waits a damaged movie cannot end ---------------------------------------------------------

TEST_F(TalkingScreenTest, aWaitingFrameWithoutItsButtonsPlaysOnWithATrace) {
  // One label for each kind of wait that buttons end: options, a title and a present request. No
  // button pieces are added, so nothing on the stage could ever end the wait.
  for (const char* label : {"options1", "title1", "clue7"}) {
    SCOPED_TRACE(label);
    Clip c = plain(40);
    c.labels = {{"speech1", 1}, {label, 10}, {"speech2", 11}};
    setMovie({c}, {{kTalk, 1}});
    // Capturing starts before the screen opens, so the trace counts whether it is written during
    // opening or on reaching frame 10.
    rt::TraceCapture traces;
    open(kTalk);
    playTo(13);
    EXPECT_TRUE(clip()->isPlaying());
    EXPECT_FALSE(talk->inOptionMode());
    EXPECT_TRUE(traces.contains("plays on") || traces.contains("goes on by itself"));
    // Nothing of the wait stays behind: a tap pauses, with the pausing look.
    tapAnywhere();
    EXPECT_TRUE(talk->isPaused());
    ASSERT_TRUE(talk->playControl());
    EXPECT_EQ(talk->playControl()->currentFrame(), TalkingScreen::PLAY_CONTROL_PAUSING);
    manager->clear();
    showBase();
  }
}

// --- what the screen resets ----------------------------------------------------------------------

TEST_F(TalkingScreenTest, havingLeftItResetsItsOneVisitFieldsAndKeepsThePerConversationOnes) {
  setMovie({plain()}, {{kTalk, 1}});
  open(kTalk, [](TalkingScreen& s) {
    s.alwaysPop = true;
    s.titleLevel = TalkingScreen::TITLE_INTENSE;
    s.isReplaying = true;
    s.challenge = true;
    s.branch1 = 1004;
    s.branch2 = 1005;
    s.branch3 = 1006;
  });
  // Keeps hold of the clip, because the screen has let go of it after the pop and the checks below
  // look at what was done to it.
  const auto shown = clip();
  manager->popScreen();
  EXPECT_FALSE(talk->alwaysPop);
  EXPECT_EQ(talk->titleLevel, TalkingScreen::TITLE_NORMAL);
  EXPECT_FALSE(talk->isReplaying);
  EXPECT_TRUE(talk->challenge);
  EXPECT_EQ(talk->branch1, 1004u);
  EXPECT_EQ(talk->branch2, 1005u);
  EXPECT_EQ(talk->branch3, 1006u);
  EXPECT_FALSE(talk->convo());
  EXPECT_EQ(shown->parent(), nullptr);
  EXPECT_FALSE(shown->isPlaying());
  // A frame script left on the last frame could still call into the screen through a clip that
  // someone else holds.
  EXPECT_FALSE(shown->hasFrameScript(shown->totalFrames()));
  EXPECT_TRUE(talk->loadedAssets().empty());
  // Setting the character turns challenge mode off.
  talk->setChar(echo);
  EXPECT_FALSE(talk->challenge);
}

// --- the mended faults --------------------------------------------------------------------------------

TEST_F(Presenting, aBackTapWhileTheRequestWaitsLeavesForGoodSoTheNextConversationIsFresh) {
  Clip c = exampleClip();
  setMovie({c}, {{kTalk, 1}});
  open(kTalk, [](TalkingScreen& s) { s.isReplaying = true; });
  playTo(80);
  tapChild("option1");
  playTo(230);
  // The replay button acts as a back button here. The present button was never tapped, so the
  // screen is not in background mode and this exit must unload everything.
  tap(*TalkingScreen::replayButton());
  EXPECT_TRUE(onTop(base));
  EXPECT_FALSE(talk->runInBackground);
  EXPECT_TRUE(talk->loadedAssets().empty());
  // Echo next: his own movie and clip, from their start.
  setMovie(echo, {plain(77)}, {{kTalk, 1}});
  open(kTalk, {}, echo);
  ASSERT_TRUE(clip());
  EXPECT_EQ(clip()->totalFrames(), 77);
  EXPECT_EQ(clip()->currentFrame(), 1);
  EXPECT_TRUE(talk->loadedAssets().count("echo"));
  EXPECT_EQ(musicStarted().back(), musicPath("MYSTBG"));
}

TEST_F(Presenting, labelsAndMarkersDuringThePickersSlideOutAreFollowed) {
  Clip c = exampleClip();
  // Within the half second the picker slides away: a fact and a question.
  c.labels = {{"speech1", 1},   {"options1", 80}, {"choice1", 81},   {"speech3", 170},
              {"clue7", 230},   {"speech4", 231}, {"options2", 238}, {"choice4", 239},
              {"choice5", 245}, {"choice6", 250}, {"speech5", 260}};
  c.pieces = optionButtons(80);
  // The second question needs its own option buttons on frame 238; without them the wait would be
  // given up and the clip would play on.
  for (auto& p : optionButtons(238)) c.pieces.push_back(p);
  c.pieces.push_back({"Button", "presentClueBtn", 230, 230, -100, -80});
  c.pieces.push_back({"Marker", "char5_3", 232, 235});
  // The request reached by playing into it, and by a tap that fast-forwards
  // to it (the screen is paused then).
  for (const bool byTap : {false, true}) {
    SCOPED_TRACE(byTap ? "reached by a tap" : "reached by playing");
    // Forgets the fact from the first pass, so the second has to collect it again.
    harper->info.clear();
    setMovie({c}, {{kTalk, 1}});
    open(kTalk);
    playTo(80);
    tapChild("option1");
    if (byTap) {
      playTo(200);
      // The tap on frame 200 skips ahead to the request on 230, so the playTo that follows has
      // nothing left to play.
      tapAnywhere();
    }
    playTo(230);
    tapChild("presentClueBtn");
    settle();
    GameScreens::CLUE_SELECT()->onSelect(7, *manager);
    EXPECT_NE(manager->currentOperation(), ScreenManager::NONE);  // the slide is under way
    // The answer starts on 231, so ten free-running frames would pass the options on 238. Stopping
    // exactly there shows that labels are obeyed while the slide is still running.
    frames(10);
    EXPECT_NE(manager->currentOperation(), ScreenManager::NONE);
    // The marker counts facts from 1 and the record from 0: "char5_3" fills index 2.
    EXPECT_TRUE(harper->info.get(2));
    EXPECT_EQ(clip()->currentFrame(), 238);
    EXPECT_TRUE(talk->inOptionMode());
    settle();
    EXPECT_EQ(clip()->currentFrame(), 238);
    // Buttons are numbered within their question, choices across the whole clip. The second
    // question's choices begin at choice4, so its option 2 is choice5, on frame 245.
    tapChild("option2");
    EXPECT_EQ(talk->currentChoice(), "choice5");
    EXPECT_EQ(clip()->currentFrame(), 245);
    manager->clear();
    showBase();
  }
}

TEST_F(Presenting, aStackClearedUnderThePickerLeavesTheScreenFresh) {
  Clip c = exampleClip();
  setMovie({c}, {{kTalk, 1}});
  open(kTalk, [](TalkingScreen& s) {
    s.isReplaying = true;
    s.alwaysPop = true;
  });
  playTo(80);
  tapChild("option1");
  playTo(230);
  tapChild("presentClueBtn");
  settle();
  // The conversation lies in the background under the picker when the stack goes. It must now do
  // the full clean-up that it skips while merely covered, or the next visit would take itself for
  // a return from the picker.
  manager->clear();
  EXPECT_FALSE(talk->runInBackground);
  EXPECT_FALSE(talk->isReplaying);
  EXPECT_FALSE(talk->alwaysPop);
  EXPECT_FALSE(talk->convo());
  EXPECT_EQ(TalkingScreen::replayButton()->parent(), nullptr);
  showBase();
  setMovie(echo, {plain(77)}, {{kTalk, 1}});
  // Opening another character's conversation shows that nothing was carried over: his own clip
  // from frame 1, and his music started anew.
  open(kTalk, {}, echo);
  ASSERT_TRUE(clip());
  EXPECT_EQ(clip()->totalFrames(), 77);
  EXPECT_EQ(clip()->currentFrame(), 1);
  EXPECT_EQ(musicStarted().back(), musicPath("MYSTBG"));
}

}  // namespace
}  // namespace zmtest
