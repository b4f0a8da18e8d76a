// The player's clock, looping, frame listeners, jumps, the walk and the
// trim, and the controller's step.
#include <gtest/gtest.h>

#include "runtime/core/trace.h"
#include "tests/library/vrim/player/player_fixture.h"

namespace {

using namespace vrimtest;

class PlayerUpdate : public PlayerTest {};

// A frame advances when the gathered time is greater than the frame length, and the rest is
// carried over. At 10 fps with steps of 33 ms, the fourth step reaches 132 and leaves 32, the
// seventh reaches 131 and leaves 31, the tenth reaches 130 and leaves 30.
TEST_F(PlayerUpdate, TimingTable) {
  struct Case {
    const char* what;
    double fps;  // 0: the default frame length
    double stepMs;
    int steps;
    std::vector<int> advancesOn;  // step numbers, from 1
    double accumulatorAfter;
  };
  const Case cases[] = {
      {"30 fps at 16.7 ms steps", 0, 16.7, 8, {2, 4, 6, 8}, 16.7 * 8 - 4 * (1000.0 / 30)},
      {"10 fps at 33 ms steps", 10, 33, 10, {4, 7, 10}, 33 * 10 - 300},
      {"one step of 100 ms", 0, 100, 1, {1}, 100 - 1000.0 / 30},
      {"exactly one frame length does not advance", 10, 100, 2, {2}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fifty frames are more than any case reaches, so looping cannot disturb the count. No cache
    // is needed, as nothing is drawn.
    auto p = make(clipOf({repeated(50, {})}), false);
    if (c.fps > 0) p->setFramerate(c.fps);
    std::vector<int> advances;
    for (int step = 1; step <= c.steps; ++step) {
      const int before = p->getCurrentFrame();
      p->update(c.stepMs);
      if (p->getCurrentFrame() != before) advances.push_back(step);
      EXPECT_LE(p->getCurrentFrame() - before, 1) << "at most one frame per update";
    }
    EXPECT_EQ(advances, c.advancesOn);
    auto* ts = static_cast<VrimPlayerTimelineState*>(p->getState(""));
    // The time passed less the frames shown. A single step of 100 ms advances one frame and keeps
    // about 66.7 ms for later updates.
    EXPECT_NEAR(ts->accumulator, c.accumulatorAfter, 1e-9);
  }
}

// Each update of 34 ms is just over the default frame length, so it advances one frame. The fourth
// shows frame 5, the last. The fifth runs past the end, where the types differ: looping goes to 1
// and then 2, reset stops on 1, none stops on 5, and the unknown type counts on to 6 and 7.
TEST_F(PlayerUpdate, LoopingTypes) {
  struct Case {
    std::int32_t type;
    int frame;  // after the sixth advance step
    bool playing;
  };
  const Case cases[] = {
      {VrimPlayer::LOOPING_LOOP, 2, true},
      {VrimPlayer::LOOPING_RESET, 1, false},
      {VrimPlayer::LOOPING_NONE, 5, false},
      {7, 7, true},  // an unknown type leaves the frame past the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto p = make(clipOf({repeated(5, {})}), false);
    p->setLooping(c.type);
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
      p->update(34);
      frames.push_back(p->getCurrentFrame());
    }
    EXPECT_EQ(frames[3], 5);
    EXPECT_EQ(frames[5], c.frame);
    EXPECT_EQ(static_cast<VrimPlayerTimelineState*>(p->getState(""))->isPlaying, c.playing);
  }
}

TEST_F(PlayerUpdate, AOneFrameTimelineNeverPlays) {
  auto p = make(clipOf({repeated(1, {})}), false);
  auto* ts = static_cast<VrimPlayerTimelineState*>(p->getState(""));
  EXPECT_FALSE(ts->isPlaying);
  p->play();
  EXPECT_FALSE(ts->isPlaying);
  // The last argument forces the jump, so it reports true although frame 1 is already showing.
  // Even so the timeline does not start to play.
  EXPECT_TRUE(p->playFromFrame(1, "", true));
  EXPECT_FALSE(ts->isPlaying);
  p->playFromLabel("x");
  EXPECT_FALSE(ts->isPlaying);
}

TEST_F(PlayerUpdate, FrameListenersFireOnceWhenPlayReachesTheirFrame) {
  auto p = make(clipOf({repeated(3, {})}), false);
  std::vector<std::string> log;
  p->addFrameListener([&](const std::string& path) { log.push_back("wrap " + path); }, 1);
  p->addFrameListener([&](const std::string&) { log.push_back("two"); }, 2);
  // Lands on a frame that has a listener, to show that only playing calls it. The next jump goes
  // to frame 3 and starts play again.
  p->stopAtFrame(2);
  p->playFromFrame(3);
  EXPECT_TRUE(log.empty()) << "jumps fire nothing";
  for (int i = 0; i < 7; ++i) p->update(34);  // 3 -> 1 -> 2 -> 3 -> 1 -> 2 -> 3 -> 1
  // Frame 1 is reached three times and frame 2 twice, yet each listener is called once: it is
  // removed when it fires.
  EXPECT_EQ(log, (std::vector<std::string>{"wrap ", "two"}));
}

TEST_F(PlayerUpdate, AListenerThatSetsItsOwnFrameAgainLosesIt) {
  auto p = make(clipOf({repeated(3, {})}), false);
  int twos = 0, threes = 0;
  // The listener of a frame is removed after it has run, so one set for the same frame from inside
  // is removed with it. The one for frame 3 is stored apart and survives. Six updates reach both
  // frames twice, which leaves time for a wrong second call to show.
  p->addFrameListener(
      [&](const std::string&) {
        ++twos;
        p->addFrameListener([&](const std::string&) { ++twos; }, 2);
        p->addFrameListener([&](const std::string&) { ++threes; }, 3);
      },
      2);
  for (int i = 0; i < 6; ++i) p->update(34);
  EXPECT_EQ(twos, 1);
  EXPECT_EQ(threes, 1);
}

TEST_F(PlayerUpdate, StatesAJumpMakesInAListenerWaitForTheNextUpdate) {
  // Frame 2 of the main timeline places "kid"; the listener of frame 2
  // jumps there, so kid's state is made inside the update.
  auto p = make(clipOf({timelineOf({frame({}), frame({timeline(1, "kid")})}), repeated(5, {})}), false);
  // The jump is forced because play has just arrived at frame 2; unforced, it would count as no
  // change.
  p->addFrameListener([&](const std::string&) { p->stopAtFrame(2, "", true); }, 2);
  p->update(34);
  ASSERT_TRUE(p->contains("kid"));
  // The 34 ms of the running update are not given to a state that was made during it, or "kid"
  // would already be on frame 2.
  EXPECT_EQ(p->getCurrentFrame("kid"), 1);
  p->update(34);
  EXPECT_EQ(p->getCurrentFrame("kid"), 2);
}

// The jumps build on each other, each starting from the frame, label and play state that the one
// before left. The return value tells whether a jump was made, and the forcing argument makes it
// happen even to the current frame or label.
TEST_F(PlayerUpdate, Jumps) {
  auto clip = clipOf({timelineOf({frame({timeline(1, "sally")})}), repeated(50, {})});
  clip->timelineLibrary[1]->frameLabels = {{"walk", 10}, {"talk", 20}};
  auto p = make(clip, false);
  auto* sally = static_cast<VrimPlayerTimelineState*>(p->getState("sally"));
  ASSERT_NE(sally, nullptr);

  EXPECT_TRUE(p->stopAtFrame(40, "sally"));
  EXPECT_FALSE(p->stopAtFrame(40, "sally"));
  EXPECT_FALSE(sally->isPlaying);
  EXPECT_EQ(p->getCurrentFrame("sally"), 40);
  EXPECT_FALSE(p->playFromFrame(40, "sally"));
  EXPECT_TRUE(sally->isPlaying) << "the play state changes even when the frame does not";
  // Less than a frame length, so the frame stays at 40 but 20 ms are gathered. The forced jump
  // then has something to clear.
  p->update(20);
  EXPECT_TRUE(p->playFromFrame(40, "sally", true));
  EXPECT_EQ(sally->accumulator, 0);
  EXPECT_TRUE(p->stopAtFrame(99, "sally"));
  EXPECT_EQ(p->getCurrentFrame("sally"), 50) << "past the end shows the last frame";

  EXPECT_TRUE(p->stopAtLabel("walk", "sally"));
  EXPECT_EQ(p->getCurrentFrame("sally"), 10);
  EXPECT_EQ(p->getCurrentFrameLabel("sally"), "walk");
  // Frame 3 lies before the first label, at 10, so the current label stays "walk". The unforced
  // jump to "walk" therefore does nothing and the frame remains 3.
  p->stopAtFrame(3, "sally");
  EXPECT_FALSE(p->stopAtLabel("walk", "sally")) << "the label is still the current one";
  EXPECT_EQ(p->getCurrentFrame("sally"), 3);
  EXPECT_TRUE(p->stopAtLabel("walk", "sally", true));
  EXPECT_EQ(p->getCurrentFrame("sally"), 10);
  EXPECT_TRUE(p->playFromLabel("nowhere", "sally"));
  EXPECT_EQ(p->getCurrentFrame("sally"), 0) << "a missing label goes to frame 0";
  EXPECT_TRUE(p->hasFrameLabel("talk", "sally"));
  // Labels belong to the timeline at the path, and the main timeline has none.
  EXPECT_FALSE(p->hasFrameLabel("talk"));
}

// "pic" has a state, but an image's, and "nobody" has none. Both must give the same neutral
// answers from the timeline calls: false, -1 or an empty label.
TEST_F(PlayerUpdate, PathsWithoutAStateOfTheNeededKind) {
  auto p = make(clipOf({timelineOf({frame({image(0, "pic")})})}), false);
  for (const char* path : {"nobody", "pic"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(p->stopAtFrame(2, path));
    EXPECT_FALSE(p->playFromLabel("x", path));
    EXPECT_EQ(p->getCurrentFrame(path), -1);
    EXPECT_EQ(p->getCurrentFrameLabel(path), "");
    EXPECT_FALSE(p->hasFrameLabel("x", path));
    // No list at all, which differs from the empty list of a timeline without children.
    EXPECT_FALSE(p->getChildrenNames(path));
    // These calls return nothing to check; they only have to leave such paths alone.
    p->play(path);
    p->setFramerate(5, path);
    p->addFrameListener([](const std::string&) {}, 1, path);
  }
  EXPECT_TRUE(p->contains("pic"));
  EXPECT_FALSE(p->contains("nobody"));
  EXPECT_EQ(p->getState("nobody"), nullptr);
  EXPECT_EQ(p->getImage("nobody"), nullptr);
  EXPECT_EQ(p->getChildrenNames(), (std::vector<std::string>{"pic"}));
}

TEST_F(PlayerUpdate, AnotherSymbolAtAPath) {
  struct Case {
    bool reset;
    int frameBefore;
    int frameAfter;
  };
  // With the state kept, a frame past the new end is brought back by the new length: 7 - 5 = 2 and
  // 10 - 5 = 5, so the last frame stays a last frame. Frame 4 fits and is left as it is. With
  // reset the symbol starts again at 1.
  const Case cases[] = {{true, 7, 1}, {false, 7, 2}, {false, 4, 4}, {false, 10, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameBefore) + (c.reset ? " reset" : " kept"));
    // Frame 1 places a 10-frame symbol at "slot", frame 2 a 5-frame one.
    auto p = make(clipOf({timelineOf({frame({timeline(1, "slot")}), frame({timeline(2, "slot")})}),
                          repeated(10, {}), repeated(5, {})}),
                  false);
    // Has to be set before the jump to frame 2, where the symbol is exchanged.
    p->resetTimelineOnSwitch = c.reset;
    p->stopAtFrame(1);
    p->stopAtFrame(c.frameBefore, "slot");
    const auto* before = p->getState("slot");
    p->stopAtFrame(2);
    // The same object is used for the new symbol, so pointers to it stay good across the switch;
    // only its contents, such as totalFrames, change.
    EXPECT_EQ(p->getState("slot"), before) << "the state is kept";
    EXPECT_EQ(p->getCurrentFrame("slot"), c.frameAfter);
    EXPECT_EQ(static_cast<const VrimPlayerTimelineState*>(before)->totalFrames, 5);
  }
}

TEST_F(PlayerUpdate, ASymbolWithoutFramesNeverLoopsForever) {
  auto p = make(clipOf({timelineOf({frame({timeline(1, "slot")}), frame({timeline(2, "slot")})}),
                        repeated(10, {}), timelineOf({})}),
                false);
  p->resetTimelineOnSwitch = false;
  p->stopAtFrame(1);
  p->stopAtFrame(7, "slot");
  p->stopAtFrame(2);
  // Taking a length of 0 from frame 7 again and again would never bring it into range, so this
  // case ends on frame 1 instead.
  EXPECT_EQ(p->getCurrentFrame("slot"), 1);
}

TEST_F(PlayerUpdate, StatesLeaveWithTheirObjectsAndComeBackNew) {
  // Frame 1: an image "a" and a timeline "t" holding an image "b";
  // frame 2: nothing.
  auto p = make(clipOf({timelineOf({frame({image(0, "a"), timeline(1, "t")}), frame({})}),
                        timelineOf({frame({image(1, "b")})})}),
                false);
  p->stopAtFrame(1);
  p->setVisible(false, "a");
  // Two updates give the trim two chances to drop the state. It stays, and its hidden flag with
  // it, because the frame still places "a".
  p->update(0);
  p->update(0);
  EXPECT_FALSE(p->getState("a")->visible) << "hidden while it stays on the frames";

  // The pools are shared by all players and may hold states already, so the test compares against
  // these sizes and not against zero.
  const std::size_t images = VrimPlayerImageState::poolSize();
  const std::size_t timelines = VrimPlayerTimelineState::poolSize();
  p->stopAtFrame(2);
  EXPECT_TRUE(p->contains("a")) << "a jump does not trim";
  p->update(0);
  EXPECT_FALSE(p->contains("a"));
  EXPECT_FALSE(p->contains("t.b"));
  // The images "a" and "t.b" went back, and with them the timeline "t".
  EXPECT_EQ(VrimPlayerImageState::poolSize(), images + 2);
  EXPECT_EQ(VrimPlayerTimelineState::poolSize(), timelines + 1);

  p->stopAtFrame(1);
  ASSERT_TRUE(p->contains("a"));
  // The states come from the pool again, so the flag set to false earlier must have been reset on
  // the way.
  EXPECT_TRUE(p->getState("a")->visible);

  p->destroy();
  // Destroying returns "a" and "t.b" once more, and "t" together with the main timeline's state,
  // hence two timelines this time.
  EXPECT_EQ(VrimPlayerImageState::poolSize(), images + 2);
  EXPECT_EQ(VrimPlayerTimelineState::poolSize(), timelines + 2);
  EXPECT_FALSE(p->contains(""));
}

// The false passed for "plain" also covers what lies below it: "leaf" has no state although "deep"
// is placed with the default. Timelines are excepted, since each needs a state to hold its current
// frame.
TEST_F(PlayerUpdate, ReferencableFollowsTheTimelinesAbove) {
  auto p = make(clipOf({timelineOf({frame({timeline(1, "plain", {}, false), image(0, "own", {}, 0, 0, false)})}),
                        timelineOf({frame({image(0, "img"), timeline(2, "deep"), button(0, "btn")})}),
                        timelineOf({frame({image(1, "leaf")})})},
                       {buttonOf(image(0, "u"), image(0, "o"), image(0, "d"))}),
                false);
  EXPECT_TRUE(p->contains("plain"));
  EXPECT_TRUE(p->contains("plain.deep")) << "timelines always have states";
  EXPECT_FALSE(p->contains("plain.img"));
  EXPECT_FALSE(p->contains("plain.btn"));
  EXPECT_FALSE(p->contains("plain.deep.leaf"));
  EXPECT_FALSE(p->contains("own"));
}

TEST_F(PlayerUpdate, UnnamedObjectsOnTheMainTimelineKeepItsPathFree) {
  auto p = make(clipOf({timelineOf({frame({image(0, "")}), frame({image(0, "")})})}), false);
  p->update(34);
  EXPECT_EQ(p->getCurrentFrame(), 2);
  EXPECT_TRUE(p->getState("")->isTimeline());
  // An unnamed image would otherwise have the same path as the main timeline and take the place of
  // its state. It is filed under "." instead, so play goes on normally.
  ASSERT_NE(p->getState("."), nullptr);
  EXPECT_EQ(p->getState(".")->kind(), VrimPlayerAbstractState::Kind::Image);
}

TEST_F(PlayerUpdate, ABrokenLibraryIsWalkedWithoutCrashing) {
  rt::TraceCapture trace;
  // Timeline 1 places itself; a layer names timeline 9; frame numbers of
  // a looping type outside the list pass the slots.
  auto p = make(clipOf({timelineOf({frame({timeline(1, "loop"), timeline(9, "gone")})}),
                        timelineOf({frame({timeline(1, "again")})})}),
                false);
  p->update(34);
  EXPECT_TRUE(trace.contains("[VrimPlayer] timelines nest too deep"));
  EXPECT_TRUE(trace.contains("[VrimPlayer] a layer names no timeline, at gone"));
  EXPECT_FALSE(p->contains("gone"));
  // A clip without timelines has no main timeline to walk, so not even the root path gets a state.
  auto none = make(clipOf({}), false);
  none->update(34);
  EXPECT_FALSE(none->contains(""));
}

// Depth alone does not limit this library, since its 64 levels are few but the number of
// placements doubles at each. A count of walked timelines ends the walk, and because it goes depth
// first, the deepest path is complete before the limit is met.
TEST_F(PlayerUpdate, TimelinesThatEachPlaceTheNextTwiceAreWalkedABoundedNumberOfTimes) {
  rt::TraceCapture trace;
  // 64 levels of two placements under one name: 2^64 paths through the
  // library, of which 65 are distinct.
  std::vector<TimelinePtr> timelines;
  for (int k = 0; k < 64; ++k) {
    timelines.push_back(k + 1 < 64 ? timelineOf({frame({timeline(k + 1, "n"), timeline(k + 1, "n")})})
                                   : timelineOf({frame({image(0, "leaf")})}, 1));
  }
  auto p = make(clipOf(std::move(timelines)));
  p->update(34);
  p->render();
  EXPECT_TRUE(trace.contains("[VrimPlayer] more than 65535 timelines are placed; the rest are not walked"));
  std::string path = "n";
  // Makes 63 names, one for each step from the main timeline down to the last one, which holds
  // "leaf".
  for (int k = 1; k < 63; ++k) path += ".n";
  EXPECT_TRUE(p->contains(path)) << "the first path reaches the bottom";
  EXPECT_TRUE(p->contains(path + ".leaf"));
}

// ---- The controller.

struct Recorder : IVrimPlayer {
  Recorder(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
  void update(double ms) override { log.push_back(name + ":" + rt::numberToString(ms)); }
  std::string name;
  std::vector<std::string>& log;
};

TEST_F(PlayerUpdate, ControllerSteps) {
  std::vector<std::string> log;
  Recorder a("a", log), b("b", log);
  // The controller holds plain pointers to these local objects. No step runs between the end of
  // the test and the reset in the fixture's destructor, so "b" may stay registered.
  VrimPlayerController::addPlayer(&a);
  VrimPlayerController::addPlayer(&b);
  clock->set(1000);
  VrimPlayerController::timeStep();
  clock->advance(16);
  VrimPlayerController::timeStep();
  VrimPlayerController::timeStep();  // again in the same frame
  clock->advance(5000);
  VrimPlayerController::timeStep();
  // The first step has no earlier time to measure from and gives 0. Then come 16 ms, 0 for the
  // repeated call at the same time, and 100, to which the gap of 5000 ms is cut.
  EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:0", "a:16", "b:16", "a:0", "b:0", "a:100", "b:100"}));

  log.clear();
  VrimPlayerController::removePlayer(&a);
  clock->advance(30);
  VrimPlayerController::timeStep();
  EXPECT_EQ(log, (std::vector<std::string>{"b:30"}));
}

TEST_F(PlayerUpdate, PlayersRegisterUntilDestroyed) {
  auto p = make(clipOf({repeated(5, {})}), false);
  EXPECT_EQ(VrimPlayerController::playerCount(), 1u);
  clock->set(500);
  // Only sets the starting time, so that the next step measures 34 ms, just enough for one frame.
  VrimPlayerController::timeStep();
  clock->advance(34);
  VrimPlayerController::timeStep();
  EXPECT_EQ(p->getCurrentFrame(), 2);
  // A disabled player stays registered but lets the time pass without advancing.
  p->enabled = false;
  clock->advance(34);
  VrimPlayerController::timeStep();
  EXPECT_EQ(p->getCurrentFrame(), 2);
  p->destroy();
  EXPECT_EQ(VrimPlayerController::playerCount(), 0u);
  {
    auto q = make(clipOf({repeated(5, {})}), false);
    EXPECT_EQ(VrimPlayerController::playerCount(), 1u);
  }
  EXPECT_EQ(VrimPlayerController::playerCount(), 0u) << "a player dropped without destroy unregisters";
}

}  // namespace
