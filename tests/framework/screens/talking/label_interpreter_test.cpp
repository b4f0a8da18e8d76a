// The label interpreter of the conversation screen, on the label language's
// worked example and on small clips: labels acted on one frame ahead, the
// tap that pauses and fast-forwards, options and choices, music, title
// cards, branches and the play control.
#include <gtest/gtest.h>

#include <set>

#include "library/audio/audio.h"
#include "runtime/core/random.h"
#include "tests/framework/screens/talking/talking_fixture.h"

namespace zmtest {
namespace {

using rt::display::MovieClip;

// Plays small clips, and one longer worked example, through the conversation screen and looks at
// the clip after a known number of frames. Labels that make the clip wait, and chimes, are acted
// on from the frame before; music labels are acted on when their own frame is the current one.
class LabelInterpreter : public TalkingFixture {
 protected:
  static constexpr std::uint32_t kTalk = Conversations::OPTION_1;

  void openExample(const std::function<void(TalkingScreen&)>& setUp = {}) {
    // Each pair ties a conversation to a clip by its place in the list, counted from 1.
    setMovie({exampleClip()}, {{kTalk, 1}});
    open(kTalk, setUp);
    ASSERT_TRUE(clip());
  }
  // A 40-frame clip with lines on 1 and `at` + 1 and one more label on `at`.
  static Clip oneLabel(const std::string& label, int at = 10, std::vector<Piece> pieces = {}) {
    Clip c;
    c.frames = 40;
    // With the label on 10, the next line starts on 11. A clip that failed to stop would run
    // straight on into it.
    c.labels = {{"speech1", 1}, {label, at}, {"speech2", at + 1}};
    // The bubble spans the whole clip, because taps are ignored on frames without one.
    c.bubbles = {{1, 40}};
    c.pieces = std::move(pieces);
    return c;
  }
  // 0 stands for no play control; a movie clip's frames begin at 1, so it never equals a real
  // look.
  int playControlFrame() const { return talk->playControl() ? talk->playControl()->currentFrame() : 0; }
};

TEST_F(LabelInterpreter, seenFromFrame79TheExampleStopsOn80AndWaitsForAnOption) {
  openExample();
  EXPECT_EQ(clip()->currentFrame(), 1);
  EXPECT_TRUE(clip()->isPlaying());
  playTo(79);
  EXPECT_TRUE(clip()->isPlaying());
  // The step that leaves 79 is the one that stops the clip: the label on 80 was already seen from
  // there.
  frames(1);
  EXPECT_EQ(clip()->currentFrame(), 80);
  EXPECT_FALSE(clip()->isPlaying());
  EXPECT_TRUE(talk->inOptionMode());
  EXPECT_TRUE(talk->isPaused());
  // More frames pass, to show that the clip waits and has not merely been caught on 80.
  frames(5);
  EXPECT_EQ(clip()->currentFrame(), 80);
  // Reached by the label ahead, not by a tap: no pause sound.
  EXPECT_EQ(effectCount(Sfx::TALKING_PAUSE), 0u);
}

TEST_F(LabelInterpreter, stopsOnTheFrameOfAWaitingLabelSeenOneFrameAhead) {
  struct Case {
    std::string label;
    std::vector<Piece> pieces;
    std::function<void()> check;
  };
  // Each case brings the buttons its label works with, placed on frame 10, and a check of the
  // state that kind of label leaves behind.
  const std::vector<Case> cases = {
      {"options1", optionButtons(10), [this] { EXPECT_TRUE(this->talk->inOptionMode()); }},
      {"branch1", optionButtons(10), [this] { EXPECT_TRUE(this->talk->inOptionMode()); }},
      {"title1",
       {{"Button", "continueBtn", 10, 10}},
       [this] {
         EXPECT_TRUE(this->talk->inOptionMode());
         EXPECT_EQ(this->effectCount(Sfx::TITLE_CHIME_NORMAL), 1u);
       }},
      {"minigame301",
       {},
       [this] {
         // The conversation is covered by the game but stays on the stack, set to run in the
         // background.
         EXPECT_TRUE(this->onTop(this->game));
         EXPECT_TRUE(this->talk->runInBackground);
       }},
      {"clue7",
       {{"Button", "presentClueBtn", 10, 10}},
       [this] { EXPECT_EQ(this->talk->correctInfo(), std::vector<std::int64_t>{7}); }},
      {"char4$9",
       {{"Button", "presentCharBtn", 10, 10}},
       [this] {
         EXPECT_EQ(this->talk->correctInfo(), (std::vector<std::int64_t>{4, 9}));
       }},
      {"area11",
       {{"Button", "presentAreaBtn", 10, 10}},
       [this] { EXPECT_EQ(this->talk->correctInfo(), std::vector<std::int64_t>{11}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    setMovie({oneLabel(c.label, 10, c.pieces)}, {{kTalk, 1}});
    open(kTalk);
    playTo(9);
    // Still playing on 9: looking ahead must not stop the clip a frame early.
    EXPECT_TRUE(clip()->isPlaying());
    frames(1);
    EXPECT_EQ(clip()->currentFrame(), 10);
    EXPECT_FALSE(clip()->isPlaying());
    c.check();
    frames(3);
    EXPECT_EQ(clip()->currentFrame(), 10);
    manager->clear();
    showBase();
    // Forgets the recorded sounds, so a count such as the single title chime belongs to one case
    // alone.
    sound.mixer->plays.clear();
  }
}

TEST_F(LabelInterpreter, actsOnAMusicLabelOnItsOwnFrame) {
  struct Case {
    const char* label;
    const char* plays;  // the piece started on the label's frame; null: none
    bool silences;
  };
  // Makes the conversation start with MYSTBG. The second case then asks for the piece that is
  // already playing.
  harper->musicID = kEchoMusic;  // "MYSTBG"
  for (const Case& c : {Case{"musicDETTHM2", "DETTHM", false}, Case{"musicMYSTBG1", nullptr, false},
                        Case{"musicSILENT3", nullptr, true}, Case{"musicNOSUCH1", nullptr, false}}) {
    SCOPED_TRACE(c.label);
    setMovie({oneLabel(c.label)}, {{kTalk, 1}});
    open(kTalk);  // Harper's own piece plays
    ASSERT_EQ(musicStarted(), std::vector<std::string>{musicPath("MYSTBG")});
    // Kept from the start, so its end can be checked after other pieces have been played.
    const auto theme = playsOf(musicPath("MYSTBG")).back();
    playTo(10);  // a waiting label here would have stopped the clip already
    // The clip shows frame 10 and no new piece has started, unlike the chimes, which sound on the
    // way to their frame.
    EXPECT_EQ(musicStarted().size(), 1u);
    frames(1);  // the interpreter stands on the label's frame
    EXPECT_EQ(clip()->currentFrame(), 11);
    EXPECT_TRUE(clip()->isPlaying());
    if (c.plays) {
      ASSERT_EQ(musicStarted().size(), 2u);
      EXPECT_EQ(musicStarted().back(), musicPath(c.plays));
      frames(12);  // 0.4 s of cross-fade
      // After the cross-fade the new piece stands at its full level, 0.5 * 0.8 = 0.4.
      EXPECT_NEAR(playsOf(musicPath(c.plays)).back()->volume(), 0.5 * 0.8, 1e-9);
    } else {
      // The piece already playing, or a name the music list lacks, changes
      // nothing; "SILENT" fades the music out and stops it.
      EXPECT_EQ(musicStarted().size(), 1u);
      // 12 frames are 0.4 s, so 15 are half a second, enough for the silenced piece to fade and
      // stop.
      frames(15);
      EXPECT_EQ(theme->stopped, c.silences);
    }
    manager->clear();
    showBase();
    // A piece still playing would not be started again, and the next case expects one new start.
    Audio::music->stopLongAudio();
    sound.mixer->plays.clear();
  }
}

TEST_F(LabelInterpreter, anOptionPlaysItsSegmentAndEveryEndOfSegmentJumpsToTheCommonContinuation) {
  struct Case {
    int option;
    const char* choice;
    int segment;
    int segmentEnd;
  };
  // A segment runs from its choice label to the frame before the next one: 81 to 109, 110 to 139,
  // 140 to 169. The three meet on 170, which for the first two means jumping over the segments
  // between.
  for (const Case& c :
       {Case{1, "choice1", 81, 109}, Case{2, "choice2", 110, 139}, Case{3, "choice3", 140, 169}}) {
    SCOPED_TRACE(c.choice);
    openExample();
    playTo(80);
    tapChild("option" + std::to_string(c.option));
    EXPECT_EQ(clip()->currentFrame(), c.segment);
    EXPECT_EQ(talk->currentChoice(), c.choice);
    EXPECT_EQ(talk->choiceIsRight(), c.option == 1);
    EXPECT_FALSE(talk->inOptionMode());
    EXPECT_FALSE(talk->isPaused());
    EXPECT_EQ(effects().back(), Sfx::TALKING_CHOICE);
    playTo(c.segmentEnd);
    // One frame past the end of the segment brings the jump; from 109 the clip goes to 170, not
    // 110.
    frames(1);
    EXPECT_EQ(clip()->currentFrame(), 170);
    // Past the segment there is no current choice, so later labels are not taken for the end of
    // one.
    EXPECT_EQ(talk->currentChoice(), std::nullopt);
    manager->clear();
    showBase();
  }
}

TEST_F(LabelInterpreter, optionsWhoseFirstChoiceIsChoice4OfferChoices4To6) {
  Clip c;
  c.frames = 60;
  // The first choice label after the options sets the numbering. Here it is choice4, so option 2
  // means choice5 and the clip goes to frame 20.
  c.labels = {{"speech1", 1},  {"options2", 10}, {"choice4", 11},
              {"choice5", 20}, {"choice6", 30},  {"speech2", 40}};
  c.bubbles = {{1, 9}, {11, 60}};
  c.pieces = optionButtons(10);
  // The clip is opened anew for each option, since choosing one uses up the wait on frame 10.
  for (int option = 1; option <= 3; ++option) {
    SCOPED_TRACE(option);
    setMovie({c}, {{kTalk, 1}});
    open(kTalk);
    playTo(10);
    tapChild("option" + std::to_string(option));
    EXPECT_EQ(talk->currentChoice(), "choice" + std::to_string(3 + option));
    EXPECT_EQ(clip()->currentFrame(), option == 1 ? 11 : option == 2 ? 20 : 30);
    manager->clear();
    showBase();
  }
}

TEST_F(LabelInterpreter, aTapWhilePlayingStopsOnTheFrameBeforeTheNextLabelRecordingEveryMarkerPassed) {
  openExample();
  playTo(5);
  // The marker has not been reached by frame 5, so it must be the tap that records it.
  EXPECT_FALSE(harper->info.get(0));
  tapAnywhere();
  // The next label is speech2 on 40, and a line is stopped just before it begins: 40 - 1 = 39.
  EXPECT_EQ(clip()->currentFrame(), 39);
  EXPECT_FALSE(clip()->isPlaying());
  EXPECT_TRUE(talk->isPaused());
  EXPECT_TRUE(harper->info.get(0));  // the marker of frames 10-20, passed on the way
  EXPECT_EQ(effects().back(), Sfx::TALKING_PAUSE);
  EXPECT_EQ(playControlFrame(), TalkingScreen::PLAY_CONTROL_PAUSING);
  frames(5);
  EXPECT_EQ(clip()->currentFrame(), 39);
  // The second tap resumes from the line.
  tapAnywhere();
  EXPECT_EQ(effects().back(), Sfx::TALKING_UNPAUSE);
  // Resuming steps to 40 within the tap itself, without waiting for a frame to run.
  EXPECT_EQ(clip()->currentFrame(), 40);
  EXPECT_TRUE(clip()->isPlaying());
  EXPECT_EQ(playControlFrame(), TalkingScreen::PLAY_CONTROL_RESUMED);
  // A tap into the next line passes both markers before the options and,
  // reaching the options, pauses with the sound as well.
  playTo(45);
  tapAnywhere();
  // Options are stopped on, not before: the buttons are on 80, so a stop on 79 would leave nothing
  // to choose.
  EXPECT_EQ(clip()->currentFrame(), 80);
  EXPECT_TRUE(talk->inOptionMode());
  EXPECT_TRUE(clues->byID(3)->info.get(0));
  EXPECT_TRUE(harper->info.get(1));
  EXPECT_EQ(effects().back(), Sfx::TALKING_PAUSE);
}

TEST_F(LabelInterpreter, aTapOnALabelledFrameStepsBackOneFrameAndResumingReplaysFromTheLabel) {
  openExample();
  playTo(40);
  tapAnywhere();
  // Frame 40 carries the label itself, so the tap goes back one instead of on to the next label at
  // 80. The new line has only just begun and is not skipped.
  EXPECT_EQ(clip()->currentFrame(), 39);
  tapAnywhere();
  EXPECT_EQ(clip()->currentFrame(), 40);
  EXPECT_TRUE(clip()->isPlaying());
}

TEST_F(LabelInterpreter, withNoLabelLeftATapStopsTwoFramesBeforeTheEndAndResumingEndsTheConversation) {
  openExample();
  playTo(80);
  tapChild("option1");
  playTo(230);
  // The request on 230 holds the clip until the clue is presented; without it the clip would not
  // get to 260.
  presentClue(7);
  playTo(260);
  tapAnywhere();  // the answer's line: no label after 231
  EXPECT_EQ(clip()->currentFrame(), 298);
  EXPECT_TRUE(onTop(talk));
  tapAnywhere();
  // The frames that remain have to run out before the conversation leaves the stack.
  frames(3);
  EXPECT_NE(manager->screenStack().back(), talk);
}

TEST_F(LabelInterpreter, aTapPassesAMusicOrChimeLabelOnTheWayAndActsOnIt) {
  struct Case {
    const char* label;
    std::function<void()> check;
  };
  // Both spellings of the chime are listed, as they sound alike though the label tables keep them
  // as different names.
  const std::vector<Case> cases = {
      {"musicMYSTBG1", [this] { EXPECT_EQ(this->musicStarted().back(), this->musicPath("MYSTBG")); }},
      {"winChime", [this] { EXPECT_EQ(this->effectCount(Sfx::TITLE_CONTINUE), 1u); }},
      {"winchime", [this] { EXPECT_EQ(this->effectCount(Sfx::TITLE_CONTINUE), 1u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Clip clip30;
    clip30.frames = 40;
    clip30.labels = {{"speech1", 1}, {c.label, 10}, {"speech2", 20}};
    clip30.bubbles = {{1, 40}};
    setMovie({clip30}, {{kTalk, 1}});
    open(kTalk);
    playTo(4);
    tapAnywhere();
    // The stop belongs to the line on 20, not to the label on 10, which is passed and acted on in
    // the same tap.
    EXPECT_EQ(clip()->currentFrame(), 19);  // past the label, before the next line
    EXPECT_TRUE(talk->isPaused());
    c.check();
    manager->clear();
    showBase();
    sound.mixer->plays.clear();
  }
}

TEST_F(LabelInterpreter, aChimeLabelAheadSoundsWhilePlaying) {
  setMovie({oneLabel("winChime")}, {{kTalk, 1}});
  open(kTalk);
  playTo(9);
  EXPECT_EQ(effectCount(Sfx::TITLE_CONTINUE), 0u);
  // The frame that brings the clip from 9 to 10 sounds the chime: it is acted on ahead, as waiting
  // labels are, but does not stop the clip.
  frames(1);  // seen from frame 9
  EXPECT_EQ(effectCount(Sfx::TITLE_CONTINUE), 1u);
  playTo(20);
  // Reaching and leaving the label's own frame does not sound it a second time.
  EXPECT_EQ(effectCount(Sfx::TITLE_CONTINUE), 1u);
}

TEST_F(LabelInterpreter, tapsAreIgnoredWhileOptionsWaitAndOnFramesWithoutABubble) {
  openExample();
  playTo(80);
  tapAnywhere();
  EXPECT_EQ(clip()->currentFrame(), 80);
  EXPECT_TRUE(talk->inOptionMode());
  // Frame 230, the request for a clue, has no bubble.
  tapChild("option1");
  playTo(230);
  // Counted just before the tap: an ignored one makes neither the pause nor the resume sound.
  const auto played = effects().size();
  tapAnywhere();
  EXPECT_EQ(clip()->currentFrame(), 230);
  EXPECT_EQ(effects().size(), played);
}

TEST_F(LabelInterpreter, thePlayControlShowsPausingResumedAndPlayingLooks) {
  openExample();
  playTo(3);
  EXPECT_EQ(playControlFrame(), TalkingScreen::PLAY_CONTROL_PLAYING);
  tapAnywhere();
  EXPECT_EQ(playControlFrame(), TalkingScreen::PLAY_CONTROL_PAUSING);
  tapAnywhere();
  EXPECT_EQ(playControlFrame(), TalkingScreen::PLAY_CONTROL_RESUMED);
  // Resumed well into the second line, so the next stop is the options on 80.
  playTo(60);
  tapAnywhere();  // up to the options, which have no bubble: no play control
  EXPECT_FALSE(talk->playControl());
  tapChild("option2");  // the segment's bubble, with the playing look
  EXPECT_EQ(playControlFrame(), TalkingScreen::PLAY_CONTROL_PLAYING);
  // Inside the second segment, 110 to 139, whose bubble has a play control again.
  playTo(115);
  tapAnywhere();
  EXPECT_EQ(playControlFrame(), TalkingScreen::PLAY_CONTROL_PAUSING);
  tapAnywhere();
  EXPECT_EQ(playControlFrame(), TalkingScreen::PLAY_CONTROL_RESUMED);
}

TEST_F(LabelInterpreter, tellsTheFrameHandlerEveryLabelledFramePausedOrNot) {
  // Declared before the screen is opened, because the handler writes to it by reference whenever
  // frames run.
  std::vector<std::string> heard;
  openExample(
      [&](TalkingScreen& s) { s.frameIDHandler = [&](const std::string& l) { heard.push_back(l); }; });
  playTo(41);
  // Compared as a set, since a label may be told more than once; what matters is which labels were
  // heard.
  EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()), (std::set<std::string>{"speech1", "speech2"}));
  EXPECT_EQ(heard.back(), "speech2");
  playTo(80);
  const auto told = heard.size();
  frames(2);  // paused on the options: told again each frame
  EXPECT_EQ(heard.size(), told + 2);
  EXPECT_EQ(heard.back(), "options1");
}

TEST_F(LabelInterpreter, handsTheLowestChildOfEachFrameToTheRegistry) {
  openExample();
  playTo(9);
  EXPECT_FALSE(harper->info.get(0));
  // The marker counts from the first frame it is on, 10, with no look ahead.
  frames(1);
  EXPECT_TRUE(harper->info.get(0));
  EXPECT_EQ(effectCount(Sfx::UPDATE_PROFILE), 1u);  // once for the ten frames it lasts
  playTo(25);
  EXPECT_EQ(effectCount(Sfx::UPDATE_PROFILE), 1u);
  playTo(55);
  EXPECT_TRUE(clues->byID(3)->hasFound);
  EXPECT_EQ(clues->lastFound, 3);
}

TEST_F(LabelInterpreter, inAChallengeTheOptionsChangePlacesAmongTheirOwnHeights) {
  setMovie({exampleClip()}, {{kTalk, 1}});
  std::set<std::vector<double>> orders;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    // Fixed seeds keep the shuffles the same from run to run, so the test can't fail by chance.
    rt::random().seed(seed);
    open(kTalk, [](TalkingScreen& s) { s.challenge = true; });
    playTo(80);
    std::vector<double> ys;
    // Read by name, not by height, so two shuffles give different lists when the options have
    // changed places.
    for (const char* name : {"option1", "option2", "option3"}) ys.push_back(child(name)->y());
    orders.insert(ys);
    std::multiset<double> heights(ys.begin(), ys.end());
    // Without regard to order, the heights are the three the clip was drawn with: they are
    // exchanged, not invented.
    EXPECT_EQ(heights, (std::multiset<double>{-150, -80, -10}));
    manager->clear();
    showBase();
  }
  EXPECT_GT(orders.size(), 1u);  // shuffled anew each time
}

TEST_F(LabelInterpreter, outsideAChallengeTheOptionsStayWhereTheyAre) {
  openExample();
  playTo(80);
  // The heights by name here are the starting order that a challenge shuffles.
  EXPECT_DOUBLE_EQ(child("option1")->y(), -150);
  EXPECT_DOUBLE_EQ(child("option2")->y(), -80);
  EXPECT_DOUBLE_EQ(child("option3")->y(), -10);
}

TEST_F(LabelInterpreter, inAChallengeAWrongOptionPlaysItsSegmentThenTheNextFailureReply) {
  Clip failure;
  failure.frames = 30;
  failure.labels = {{"speech1", 1}};
  failure.bubbles = {{1, 30}};
  // Two failure replies are supplied, though one wrong answer uses just the first.
  setMovie({exampleClip(), failure, failure}, {{Conversations::CHALLENGE, 1},
                                               {Conversations::failureGeneric(1), 2},
                                               {Conversations::failureGeneric(2), 3}});
  harper->challengeStatus = Char::CHAL_FOUND;
  open(Conversations::CHALLENGE, [](TalkingScreen& s) { s.challenge = true; });
  playTo(80);
  tapChild("option2");
  EXPECT_EQ(effects().back(), Sfx::ANSWER_WRONG);
  // Set by the wrong choice at once, while its segment has yet to play.
  EXPECT_TRUE(talk->backOut);
  EXPECT_EQ(clip()->currentFrame(), 110);  // its own segment first
  playTo(139);
  // The segment ends after 139. Outside a challenge the clip would jump to 170; here the failure
  // reply takes over.
  frames(1);
  EXPECT_EQ(talk->conversation, Conversations::failureGeneric(1));
  // The reply is played as an ordinary conversation, so its end does not count as solving the
  // challenge.
  EXPECT_FALSE(talk->challenge);
  EXPECT_EQ(clip()->currentFrame(), 1);
  EXPECT_EQ(clip()->totalFrames(), 30);
  playTo(30);
  frames(2);
  EXPECT_NE(manager->screenStack().back(), talk);        // ended
  EXPECT_EQ(harper->challengeStatus, Char::CHAL_FOUND);  // not solved
  EXPECT_TRUE(talk->backOut);
}

TEST_F(LabelInterpreter, inAChallengeTheRightOptionSolvesTheChallengeAtTheEnd) {
  setMovie({exampleClip()}, {{Conversations::CHALLENGE, 1}});
  harper->challengeStatus = Char::CHAL_FOUND;
  open(Conversations::CHALLENGE, [](TalkingScreen& s) { s.challenge = true; });
  playTo(80);
  tapChild("option1");
  EXPECT_EQ(effects().back(), Sfx::ANSWER_RIGHT);
  EXPECT_FALSE(talk->backOut);
  playTo(230);
  // The right option alone is not enough: the conversation must also get past its request for a
  // clue and reach its end.
  presentClue(7);
  playToEnd();
  EXPECT_EQ(harper->challengeStatus, Char::CHAL_SOLVED);
}

TEST_F(LabelInterpreter, aBranchOptionSwitchesToItsConversationFromTheStart) {
  Clip branch;
  branch.frames = 30;
  branch.labels = {{"speech1", 1}, {"branch1", 10}};
  // The bubble ends before the branch, so frame 10 shows the options without a line.
  branch.bubbles = {{1, 9}};
  branch.pieces = optionButtons(10);
  Clip other;
  other.frames = 50;
  other.labels = {{"speech1", 1}};
  other.bubbles = {{1, 50}};
  for (int option = 1; option <= 3; ++option) {
    SCOPED_TRACE(option);
    // The three targets share one clip, so it is the conversation number that tells which branch
    // was taken.
    setMovie({branch, other, other, other}, {{Conversations::special(3), 1},
                                             {Conversations::special(4), 2},
                                             {Conversations::special(5), 3},
                                             {Conversations::special(6), 4}});
    open(Conversations::special(3), [](TalkingScreen& s) {
      // A branch label does not name its targets; they are set on the screen before the
      // conversation opens.
      s.branch1 = Conversations::special(4);
      s.branch2 = Conversations::special(5);
      s.branch3 = Conversations::special(6);
    });
    // Holding the old clip lets the test see that it was taken off the stage, not just left behind
    // the new one.
    const auto first = clip();
    playTo(10);
    tapChild("option" + std::to_string(option));
    // Option 1 leads to special(4), option 2 to special(5) and option 3 to special(6).
    EXPECT_EQ(talk->conversation, Conversations::special(3 + option));
    EXPECT_NE(clip(), first);
    EXPECT_EQ(clip()->totalFrames(), 50);
    EXPECT_EQ(clip()->currentFrame(), 1);
    EXPECT_TRUE(clip()->isPlaying());
    EXPECT_EQ(first->parent(), nullptr);  // the branch frame's clip is gone
    manager->clear();
    showBase();
  }
}

TEST_F(LabelInterpreter, aTitleCardChimesByLevelAndContinuesWithTheConversationMusicFromItsStart) {
  struct Case {
    int level;
    int chime;  // 0: none
  };
  // The last case, 7, is none of the three levels: the title still stops and is traced, but no
  // chime sounds.
  for (const Case& c : {Case{TalkingScreen::TITLE_NORMAL, Sfx::TITLE_CHIME_NORMAL},
                        Case{TalkingScreen::TITLE_DRAMATIC, Sfx::TITLE_CHIME_DRAMATIC},
                        Case{TalkingScreen::TITLE_INTENSE, Sfx::TITLE_CHIME_INTENSE}, Case{7, 0}}) {
    SCOPED_TRACE(c.level);
    rt::TraceCapture traces;
    setMovie({oneLabel("title1", 10, {{"Button", "continueBtn", 10, 10}})}, {{kTalk, 1}});
    open(kTalk, [&](TalkingScreen& s) { s.titleLevel = c.level; });
    ASSERT_EQ(playsOf(musicPath("DETTHM")).size(), 1u);
    // The play that was running before the title, kept so its fade can be told from the new start
    // afterwards.
    const auto theme = playsOf(musicPath("DETTHM")).back();
    playTo(10);
    EXPECT_TRUE(traces.contains("[TalkingScreen.startTitle] " + std::to_string(c.level)));
    for (unsigned chime : {Sfx::TITLE_CHIME_NORMAL, Sfx::TITLE_CHIME_DRAMATIC, Sfx::TITLE_CHIME_INTENSE})
      EXPECT_EQ(effectCount(chime), chime == static_cast<unsigned>(c.chime) ? 1u : 0u);
    // 20 frames are about two thirds of a second, longer than the fade.
    frames(20);
    EXPECT_TRUE(theme->stopped);  // faded out over half a second
    tapChild("continueBtn");
    EXPECT_EQ(effects().back(), Sfx::TITLE_CONTINUE);
    EXPECT_EQ(clip()->currentFrame(), 11);
    EXPECT_TRUE(clip()->isPlaying());
    EXPECT_FALSE(talk->inOptionMode());
    const auto again = playsOf(musicPath("DETTHM"));
    // The music is started as a second play from 0 ms, not taken up where it faded out.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again.back()->startMs, 0);
    manager->clear();
    showBase();
    Audio::music->stopLongAudio();
    sound.mixer->plays.clear();
  }
}

}  // namespace
}  // namespace zmtest
