#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/testing/alloc_counter.h"
#include "tests/runtime/display/display_fixture.h"

namespace {

using namespace rt::display;

class Clips : public zmtest::DisplayFixture {
 protected:
  // A clip of `frames` frames with labels.
  static std::shared_ptr<ClipSymbol> clipSymbol(int frames, std::vector<FrameLabel> labels = {}) {
    auto c = std::make_shared<ClipSymbol>();
    c->totalFrames = frames;
    c->labels = std::move(labels);
    return c;
  }
  static Placement place(std::string name, SymbolPtr sym, int from, int to, int depth = 0) {
    Placement p;
    p.name = std::move(name);
    p.symbol = std::move(sym);
    p.firstFrame = from;
    p.lastFrame = to;
    p.depth = depth;
    return p;
  }
  std::shared_ptr<MovieClip> onStage(std::shared_ptr<const ClipSymbol> sym) {
    auto c = MovieClip::create(std::move(sym));
    stage->addChild(c);
    return c;
  }
  static std::shared_ptr<SoundSymbol> soundSymbol(std::uint8_t id, std::uint8_t tenthsOfSecond) {
    auto s = std::make_shared<SoundSymbol>();
    s->bytes = {id, tenthsOfSecond};
    return s;
  }
};

TEST_F(Clips, OneStageFrameRunsItsPhasesInOrder) {
  auto sym = clipSymbol(10);
  auto clip = onStage(sym);
  auto offDisplay = Sprite::create();  // never added: still gets enter-frame
  std::vector<std::string> log;
  auto note = [&](const char* what) { log.push_back(std::string(what) + " " + std::to_string(clip->currentFrame())); };
  offDisplay->addEventListener(EventType::EnterFrame, this, [&](Event&) { note("enterFrame"); });
  clip->addEventListener(EventType::FrameConstructed, this, [&](Event&) { note("frameConstructed"); });
  clip->setFrameScript(2, [&] { note("script"); });
  clip->addEventListener(EventType::ExitFrame, this, [&](Event&) { note("exitFrame"); });
  int renderKey;
  rt::frameLoop().render.add(&renderKey, [&] { note("render"); });
  runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"enterFrame 1", "frameConstructed 2", "script 2", "exitFrame 2",
                                           "render 2"}));
}

TEST_F(Clips, AGoToBeforeThePlayheadsMoveIsThatFramesMove) {
  auto clip = onStage(clipSymbol(40));
  int sentAt = 0;
  clip->addEventListener(EventType::EnterFrame, this, [&](Event&) {
    if (clip->currentFrame() == 5 && sentAt == 0) {
      sentAt = 5;
      clip->gotoAndPlay(20);
    }
  });
  runFrames(4);  // shows frame 5
  runFrames(1);  // enter-frame sends it to 20, which is what this frame shows
  EXPECT_EQ(clip->currentFrame(), 20);
  runFrames(1);
  EXPECT_EQ(clip->currentFrame(), 21);
  // The same for a clip made during the frame: it shows its frame 1 first.
  std::shared_ptr<MovieClip> late;
  auto maker = Sprite::create();
  maker->addEventListener(EventType::EnterFrame, this, [&](Event&) {
    if (!late) late = onStage(clipSymbol(9));
  });
  runFrames(1);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->currentFrame(), 1);
  runFrames(1);
  EXPECT_EQ(late->currentFrame(), 2);
}

TEST_F(Clips, SteadyFramesAllocateNothing) {
  ASSERT_TRUE(rt::testing::allocCounterLinked());
  auto sym = clipSymbol(1);
  sym->placements = {place("a", zmtest::boxSymbol(), 1, 1), place("b", zmtest::boxSymbol(), 1, 1, 1)};
  auto inner = clipSymbol(20);
  inner->placements = {place("m", zmtest::boxSymbol(), 1, 20)};
  sym->placements.push_back(place("inner", inner, 1, 1, 2));
  auto clip = onStage(sym);
  int frames = 0;
  clip->addEventListener(EventType::EnterFrame, this, [&](Event&) { ++frames; });
  runFrames(3);
  rt::testing::AllocCounter counter;
  runFrames(30);
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_EQ(frames, 33);
}

TEST_F(Clips, OnlyClipsOnAStageMoveTheirPlayheads) {
  auto sym = clipSymbol(5);
  auto loose = MovieClip::create(sym);
  runFrames(3);
  EXPECT_EQ(loose->currentFrame(), 1);
  stage->addChild(loose);
  runFrames(3);
  EXPECT_EQ(loose->currentFrame(), 4);
  runFrames(2);  // 5, then it loops
  EXPECT_EQ(loose->currentFrame(), 1);
}

// The conversation layout: the interpreter looks at the next frame's label
// from enter-frame and stops the clip on it.
TEST_F(Clips, ConversationStopsOnTheLabelSeenOneFrameAhead) {
  auto sym = clipSymbol(300, {{"speech1", 1}, {"speech2", 40}, {"options1", 80}, {"choice1", 81},
                              {"choice2", 110}, {"choice3", 140}, {"speech3", 170}, {"clue7", 230},
                              {"speech4", 231}});
  auto clip = onStage(sym);
  std::vector<int> seen;
  std::string currentChoice;
  bool waiting = false;  // options or a present button wait for the player
  auto labelAt = [&](int f) {
    for (const auto& l : clip->currentLabels())
      if (l.frame == f) return l.name;
    return std::string();
  };
  clip->addEventListener(EventType::EnterFrame, this, [&](Event&) {
    if (waiting) return;
    const int f = clip->currentFrame();
    seen.push_back(f);
    const std::string next = labelAt(f + 1);
    if (next.starts_with("options") || next.starts_with("clue")) {
      clip->gotoAndStop(f + 1);
      waiting = true;
    } else if (next.starts_with("choice") && next.substr(0, 7) != currentChoice) {
      // A segment ended: jump to the next speech line.
      for (int g = f; g < clip->totalFrames(); ++g)
        if (labelAt(g).starts_with("speech")) {
          clip->gotoAndPlay(g);
          break;
        }
      currentChoice.clear();
    } else if (next.starts_with("speech") && !currentChoice.empty()) {
      currentChoice.clear();
    }
  });

  runFrames(100);
  // Seen from frame 79: the clip stops on 80, and it stays there.
  EXPECT_EQ(clip->currentFrame(), 80);
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(clip->currentLabel(), "options1");
  EXPECT_NE(std::find(seen.begin(), seen.end(), 79), seen.end());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 81), 0);

  // The player picks the first option.
  waiting = false;
  currentChoice = "choice1";
  clip->gotoAndPlay("choice1");
  seen.clear();
  runFrames(60);
  // Seen from the end of the first segment, choice2 sends it to frame 170.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 109), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 110), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 170), 1);

  runFrames(100);
  // Seen from frame 229: the clip waits on 230 for the present button.
  EXPECT_EQ(clip->currentFrame(), 230);
  EXPECT_EQ(clip->currentFrameLabel(), "clue7");
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(Clips, GoToBuildsTheNewFrameBeforeItReturns) {
  auto sym = clipSymbol(30);
  auto a = zmtest::boxSymbol(), b = zmtest::boxSymbol(), bg = zmtest::boxSymbol(50, 50);
  // Markers at the bottom, a background above them; m2 starts again after a gap.
  sym->placements = {place("bg", bg, 1, 30, 5), place("m1", a, 1, 10, 0), place("m2", b, 11, 20, 0),
                     place("m3", a, 21, 30, 0)};
  auto clip = MovieClip::create(sym);  // off the display: go-to works all the same
  for (int f = 1; f <= 30; ++f) {
    clip->gotoAndStop(f);
    ASSERT_EQ(clip->numChildren(), 2) << f;
    const std::string want = f <= 10 ? "m1" : f <= 20 ? "m2" : "m3";
    EXPECT_EQ(clip->getChildAt(0)->name(), want) << f;
    EXPECT_EQ(clip->getChildAt(1)->name(), "bg") << f;
  }
  // Backwards too, and straight to a frame far away.
  clip->gotoAndStop(12);
  EXPECT_EQ(clip->getChildAt(0)->name(), "m2");
  clip->gotoAndStop(3);
  EXPECT_EQ(clip->getChildAt(0)->name(), "m1");
  EXPECT_EQ(clip->getChildByName("m2"), nullptr);
}

TEST_F(Clips, APlacementIsOneObjectAndAGapMakesANewOne) {
  auto sym = clipSymbol(60);
  auto m = zmtest::boxSymbol();
  sym->placements = {place("marker", m, 10, 40), place("marker", m, 45, 60)};
  auto clip = onStage(sym);
  clip->gotoAndPlay(10);
  const DisplayObjectPtr first = clip->getChildByName("marker");
  ASSERT_NE(first, nullptr);
  first->setVisible(false);  // a screen hid it on its first frame
  std::vector<DisplayObject*> seen;
  for (int i = 0; i < 30; ++i) {
    runFrames(1);
    seen.push_back(clip->getChildByName("marker").get());
  }
  EXPECT_EQ(clip->currentFrame(), 40);
  for (auto* o : seen) EXPECT_EQ(o, first.get());
  EXPECT_FALSE(first->visible());
  // A jump inside the range keeps it.
  clip->gotoAndStop(25);
  EXPECT_EQ(clip->getChildByName("marker"), first);
  // The placement that starts again after the gap is a fresh, visible object.
  clip->gotoAndStop(45);
  const DisplayObjectPtr second = clip->getChildByName("marker");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->visible());
  EXPECT_EQ(first->parent(), nullptr);
  // Leaving the range and coming back also gives a fresh object.
  clip->gotoAndStop(5);
  clip->gotoAndStop(20);
  EXPECT_NE(clip->getChildByName("marker"), first);
}

TEST_F(Clips, ChildrenAddedByCodeStayAboveAndAcrossFrames) {
  auto sym = clipSymbol(3);
  sym->placements = {place("low", zmtest::boxSymbol(), 1, 3, 1), place("late", zmtest::boxSymbol(), 2, 3, 2)};
  auto clip = MovieClip::create(sym);
  auto mine = Sprite::create();
  mine->setName("mine");
  clip->addChild(mine);
  clip->gotoAndStop(2);
  ASSERT_EQ(clip->numChildren(), 3);
  EXPECT_EQ(clip->getChildAt(0)->name(), "low");
  EXPECT_EQ(clip->getChildAt(1)->name(), "late");
  EXPECT_EQ(clip->getChildAt(2)->name(), "mine");
  // A timeline object that code removed is not put back while its placement lasts.
  clip->removeChild(clip->getChildByName("low"));
  clip->gotoAndStop(3);
  EXPECT_EQ(clip->getChildByName("low"), nullptr);
}

TEST_F(Clips, LabelsFramesAndGoToRules) {
  auto sym = clipSymbol(20, {{"intro", 1}, {"middle", 8}, {"end", 15}});
  auto clip = onStage(sym);
  EXPECT_EQ(clip->currentLabel(), "intro");
  clip->gotoAndStop(10);
  EXPECT_EQ(clip->currentLabel(), "middle");
  EXPECT_EQ(clip->currentFrameLabel(), "");
  clip->gotoAndPlay("end");
  EXPECT_EQ(clip->currentFrame(), 15);
  EXPECT_TRUE(clip->isPlaying());
  {
    rt::TraceCapture traces;
    clip->gotoAndStop("nowhere");
    EXPECT_EQ(clip->currentFrame(), 15);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(traces.contains("nowhere"));
  }
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 20);
  clip->gotoAndStop(-4);
  EXPECT_EQ(clip->currentFrame(), 1);
  clip->nextFrame();
  clip->nextFrame();
  clip->prevFrame();
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_FALSE(clip->isPlaying());
  ASSERT_EQ(clip->currentLabels().size(), 3u);
  EXPECT_EQ(clip->currentLabels()[1].name, "middle");
  EXPECT_EQ(clip->currentLabels()[1].frame, 8);
}

TEST_F(Clips, AuthoredStopsNestedClipsAndRecursiveStop) {
  auto inner = clipSymbol(4);  // loops on its own
  auto outer = clipSymbol(10);
  outer->stopFrames = {5};
  outer->placements = {place("inner", inner, 1, 10)};
  auto clip = onStage(outer);
  runFrames(6);
  EXPECT_EQ(clip->currentFrame(), 5);
  EXPECT_FALSE(clip->isPlaying());
  auto nested = clip->child<MovieClip>("inner");
  ASSERT_NE(nested, nullptr);
  // Made on frame 1, it has played 6 frames since: 2 3 4 1 2 3.
  EXPECT_EQ(nested->currentFrame(), 3);
  EXPECT_TRUE(nested->isPlaying());
  runFrames(2);
  EXPECT_EQ(nested->currentFrame(), 1);
  clip->stopAll();
  runFrames(2);
  EXPECT_EQ(nested->currentFrame(), 1);
  EXPECT_FALSE(nested->isPlaying());
  // A go-to-and-play onto a stop frame stops there too.
  clip->gotoAndStop(1);
  clip->gotoAndPlay(5);
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(Clips, FrameScriptsRunOnLandingByPlayOrGoTo) {
  auto sym = clipSymbol(10);
  auto clip = onStage(sym);
  std::vector<std::string> log;
  clip->setFrameScript(3, [&] { log.push_back("script 3 at " + std::to_string(clip->currentFrame())); });
  clip->setFrameScript(10, [&] { log.push_back("last"); });
  runFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"script 3 at 3"}));
  // A go-to from outside the frame loop runs the script before it returns.
  clip->gotoAndStop(10);
  EXPECT_EQ(log.back(), "last");
  clip->gotoAndStop(10);  // already there: nothing new
  EXPECT_EQ(log.size(), 2u);
  // Removed at run time.
  clip->clearFrameScript(3);
  clip->gotoAndPlay(2);
  runFrames(1);
  EXPECT_EQ(log.size(), 2u);
  // A script that goes elsewhere: the landing frame's script runs in the
  // same frame, after the first.
  clip->setFrameScript(4, [&] {
    log.push_back("4");
    clip->gotoAndStop(7);
  });
  clip->setFrameScript(7, [&] { log.push_back("7"); });
  runFrames(1);
  EXPECT_EQ(clip->currentFrame(), 7);
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"4", "7"}));
  // A script that removes itself.
  clip->setFrameScript(8, [&] {
    log.push_back("8");
    clip->clearFrameScript(8);
  });
  clip->gotoAndStop(8);
  clip->gotoAndStop(1);
  clip->gotoAndStop(8);
  EXPECT_EQ(std::count(log.begin(), log.end(), "8"), 1);
}

TEST_F(Clips, StreamSoundsFollowThePlayhead) {
  auto sym = clipSymbol(90);
  SoundCue cue;
  cue.sound = soundSymbol(7, 10);  // one second: frames 1 to 30
  cue.frame = 1;
  sym->sounds = {cue};
  auto clip = MovieClip::create(sym);
  clip->setSoundVolume(0.5);
  runFrames(3);
  EXPECT_TRUE(mixer->plays.empty());  // off the display: silent
  stage->addChild(clip);
  ASSERT_EQ(mixer->plays.size(), 1u);
  EXPECT_EQ(mixer->plays[0].id, 7);
  EXPECT_DOUBLE_EQ(mixer->plays[0].startMs, 0);
  EXPECT_DOUBLE_EQ(mixer->plays[0].volume, 0.5);
  runFrames(9);  // frame 10
  clip->stop();
  EXPECT_TRUE(mixer->plays[0].channel->stopped);
  clip->play();
  ASSERT_EQ(mixer->plays.size(), 2u);
  EXPECT_NEAR(mixer->plays[1].startMs, 9 * rt::FRAME_MS, 1e-9);
  clip->gotoAndPlay(20);
  EXPECT_TRUE(mixer->plays[1].channel->stopped);
  ASSERT_EQ(mixer->plays.size(), 3u);
  EXPECT_NEAR(mixer->plays[2].startMs, 19 * rt::FRAME_MS, 1e-9);
  // The volume follows the clip's and its parents'.
  auto holder = MovieClip::create();
  stage->addChild(holder);
  holder->addChild(clip);
  EXPECT_EQ(mixer->plays.size(), 4u);  // moved: stopped and resumed
  holder->setSoundVolume(0.4);
  EXPECT_DOUBLE_EQ(mixer->plays.back().channel->vol, 0.2);
  // Past the sound's end it stops; a go-to-and-stop inside it stays silent.
  runFrames(15);
  EXPECT_TRUE(mixer->plays.back().channel->stopped);
  const std::size_t before = mixer->plays.size();
  clip->gotoAndStop(5);
  EXPECT_EQ(mixer->plays.size(), before);
  // Off the display, it stops.
  clip->gotoAndPlay(2);
  ASSERT_EQ(mixer->plays.size(), before + 1);
  holder->removeChild(clip);
  EXPECT_TRUE(mixer->plays.back().channel->stopped);
}

TEST_F(Clips, EventSoundsStartWhenThePlayheadPlaysIntoTheirFrame) {
  auto sym = clipSymbol(10);
  SoundCue cue;
  cue.sound = soundSymbol(3, 5);
  cue.frame = 4;
  cue.stream = false;
  cue.loops = 2;
  sym->sounds = {cue};
  auto clip = onStage(sym);
  runFrames(2);
  EXPECT_TRUE(mixer->plays.empty());
  runFrames(1);
  ASSERT_EQ(mixer->plays.size(), 1u);
  EXPECT_EQ(mixer->plays[0].loops, 2);
  clip->gotoAndStop(4);  // not played into
  clip->gotoAndStop(1);
  clip->gotoAndStop(4);
  EXPECT_EQ(mixer->plays.size(), 1u);
  // Event sounds run on when the clip stops; stopSounds ends them.
  clip->stop();
  EXPECT_FALSE(mixer->plays[0].channel->stopped);
  clip->stopSounds();
  EXPECT_TRUE(mixer->plays[0].channel->stopped);
}

TEST_F(Clips, KeyedPlacementsMoveBetweenKeys) {
  auto sym = clipSymbol(11);
  Placement p = place("dot", zmtest::boxSymbol(), 1, 11);
  PlacementKey k1, k2;
  k1.frame = 1;
  k1.tween = true;
  k2.frame = 11;
  k2.matrix = rt::Matrix::translation(100, 0);
  k2.color.alphaMultiplier = 0;
  p.keys = {k1, k2};
  sym->placements = {p};
  auto clip = onStage(sym);
  auto dot = clip->getChildByName("dot");
  runFrames(5);  // frame 6: half way
  EXPECT_DOUBLE_EQ(dot->x(), 50);
  EXPECT_DOUBLE_EQ(dot->alpha(), 0.5);
  EXPECT_EQ(clip->getChildByName("dot"), dot);
}

}  // namespace
