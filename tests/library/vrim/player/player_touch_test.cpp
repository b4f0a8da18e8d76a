// Buttons and touch: the button state machine for both kinds, taps through
// the GPU stage, the touch signal's paths, and who stays touchable.
#include <gtest/gtest.h>

#include <optional>

#include "runtime/gpu/stage.h"
#include "tests/library/vrim/player/player_fixture.h"

namespace {

using namespace vrimtest;
using rt::gpu::TouchPhase;
using Kind = rt::PointerInput::Kind;
// The cases use these values as numbers too: the timeline button test gives each state the frame
// of ten times its value, so state 2 shows frame 20.
constexpr int UP = 1, OVER = 2, DOWN = 3;

// An event holding touches of the given phases on one image.
struct FakeEvent {
  std::vector<TouchPhase> phases;
  rt::gpu::Touch touch;
  // With no phase asked for, the first touch in the list matches, so null then means that no
  // pointer is on the image at all. The same touch is returned whichever phase matched, so a
  // caller learns the phase from what it asked for and not from the result.
  const rt::gpu::Touch* getTouch(const rt::gpu::DisplayObject&, std::optional<TouchPhase> p) const {
    for (auto q : phases) {
      if (!p || q == *p) return &touch;
    }
    return nullptr;
  }
};

struct MachineCase {
  const char* what;
  int from;
  std::vector<TouchPhase> phases;
  // Empty when the event must not set a state at all, which is stricter than setting the same
  // state again.
  std::vector<int> steps;  // the states set, in order
  int clicks;
};

// Each row gives one event to a button in a known state. A press in OVER goes through UP because
// no touch hovers any more, while a second, hovering pointer lets it go straight to DOWN. A
// release in DOWN sets OVER, which is the click, and then UP if no other pointer stays on the
// image. Going from DOWN directly to UP, when the pointer is lost, is no click.
const MachineCase kMachine[] = {
    {"hover over an up button", UP, {TouchPhase::Hover}, {OVER}, 0},
    {"a press alone in up does nothing", UP, {TouchPhase::Began}, {}, 0},
    {"a release alone in up does nothing", UP, {TouchPhase::Ended}, {}, 0},
    {"still over", OVER, {TouchPhase::Moved}, {}, 0},
    {"hover left", OVER, {}, {UP}, 0},
    {"a press seen in over passes through up", OVER, {TouchPhase::Began}, {UP, DOWN}, 0},
    {"a press with another pointer hovering", OVER, {TouchPhase::Began, TouchPhase::Hover}, {DOWN}, 0},
    {"a release clicks and falls back to up", DOWN, {TouchPhase::Ended}, {OVER, UP}, 1},
    {"a release with another pointer hovering", DOWN, {TouchPhase::Ended, TouchPhase::Stationary}, {OVER}, 1},
    {"held and moving", DOWN, {TouchPhase::Moved}, {}, 0},
    {"held while another pointer moves", DOWN, {TouchPhase::Stationary}, {}, 0},
    {"pressed pointer lost", DOWN, {}, {UP}, 0},
};

TEST(ButtonStateMachine, VrimButtons) {
  rt::gpu::Image image;
  for (const auto& c : kMachine) {
    SCOPED_TRACE(c.what);
    VrimPlayerButtonState b;
    b.path = "menu.back";
    b.state = c.from;
    std::vector<std::string> clicks;
    b.touchListener = [&](const std::string& path) {
      // The click comes from inside setState(OVER), so a listener of this kind still reads DOWN.
      // Timeline buttons store first, as the next test checks.
      EXPECT_EQ(b.state, DOWN) << "the listener runs before the state is stored";
      clicks.push_back(path);
    };
    std::vector<int> steps;
    // The machine only decides on the steps; storing the state and calling the listener happen in
    // setState, through this callback.
    vrim_button::step(b.state, FakeEvent{c.phases, {}}, image, [&](int s) {
      steps.push_back(s);
      b.setState(s);
    });
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(b.state, c.steps.empty() ? c.from : c.steps.back());
    // One path for each click, so a single comparison checks both the count and the path. No
    // clicks gives an empty list.
    EXPECT_EQ(clicks, std::vector<std::string>(static_cast<std::size_t>(c.clicks), "menu.back"));
    // Without a listener the states are the same and nobody is called.
    VrimPlayerButtonState silent;
    silent.state = c.from;
    vrim_button::step(silent.state, FakeEvent{c.phases, {}}, image, [&](int s) { silent.setState(s); });
    EXPECT_EQ(silent.state, b.state);
  }
}

TEST(ButtonStateMachine, TimelineButtons) {
  rt::gpu::Image image;
  for (const auto& c : kMachine) {
    SCOPED_TRACE(c.what);
    auto b = std::make_shared<VrimPlayerTimelineButtonState>();
    b->path = "walk.inner";
    // Frames well away from 1, 2 and 3, so that a state number stored as a frame would fail the
    // test.
    b->stateFrameUp = 10;
    b->stateFrameOver = 20;
    b->stateFrameDown = 30;
    b->state = c.from;
    // The button starts on the frame that belongs to its state, as it would after an earlier
    // setState.
    b->currentFrame = b->frameOf(c.from);
    std::vector<std::string> clicks;
    b->touchListener = [&](const std::string& path) {
      EXPECT_EQ(b->state, OVER) << "stored before the listener runs";
      EXPECT_EQ(b->currentFrame, 20);
      clicks.push_back(path);
    };
    std::vector<int> frames;
    vrim_button::step(b->state, FakeEvent{c.phases, {}}, image, [&](int s) {
      b->setState(s);
      frames.push_back(b->currentFrame);
    });
    std::vector<int> want;
    // The expected steps {OVER, UP} become frames {20, 10}.
    for (int s : c.steps) want.push_back(s * 10);
    EXPECT_EQ(frames, want);
    EXPECT_EQ(b->state, c.steps.empty() ? c.from : c.steps.back());
    EXPECT_EQ(clicks, std::vector<std::string>(static_cast<std::size_t>(c.clicks), "walk.inner"));
  }
  // Setting the state it has still shows its frame.
  VrimPlayerTimelineButtonState b;
  b.state = DOWN;
  // A frame that belongs to no state, as if something else had moved the timeline. The frame
  // fields keep their defaults here, where down is frame 3.
  b.currentFrame = 99;
  b.setState(DOWN);
  EXPECT_EQ(b.currentFrame, 3);
}

// A player on a 200 x 200 GPU stage. Textures iN are N+1 by 10 pixels.
class PlayerTouch : public PlayerTest {
 protected:
  PlayerTouch() { stage.windowResized(200, 200); }
  // Puts a player on the stage, ready for input. The order counts: the pooled images get their
  // places only in the draw, so a pointer sent before render() would not find them where the clip
  // puts them.
  std::shared_ptr<VrimPlayer> place(std::shared_ptr<VrimClip> clip) {
    auto p = make(std::move(clip));
    p->onlyRenderWhenDirty = false;
    // A player's graphic starts out untouchable, which would keep input from the images in it.
    p->graphic->setTouchable(true);
    stage.root()->addChild(p->graphic);
    // A step of zero length walks the timelines without advancing a frame.
    p->update(0);
    p->render();
    return p;
  }
  void input(Kind k, double x, double y) { stage.pointer({k, x, y}); }
  void tap(double x, double y) {
    // The move comes first because a press in UP does nothing. It brings the button to OVER, from
    // where the press leads to DOWN and the release to the click.
    input(Kind::Move, x, y);
    input(Kind::Down, x, y);
    input(Kind::Up, x, y);
  }
  rt::gpu::Stage stage;
};

// A Vrim button at (20, 20) whose looks are images 7, 8 and 9 (the layers
// "up", "over" and "down"), and beside it, at (100, 20), an image "a".
std::shared_ptr<VrimClip> buttonClip() {
  // Image 7 is 8 pixels wide, so the button covers x from 20 to 28 and (22, 22) hits each of its
  // looks. Image 3 is 4 wide, so (102, 22) hits "a". Frame 2 has no button, which lets a test make
  // it leave.
  return clipOf({timelineOf({frame({button(0, "btn", rt::Matrix::translation(20, 20)),
                                    image(3, "a", rt::Matrix::translation(100, 20))}),
                             frame({image(3, "a", rt::Matrix::translation(100, 20))})},
                            2)},
                {buttonOf(image(7, "up"), image(8, "over"), image(9, "down"))});
}

TEST_F(PlayerTouch, AMouseTapOnAVrimButtonClicksOnce) {
  auto p = place(buttonClip());
  // Keeps the main timeline on frame 1, the one that has the button.
  p->stop();
  std::vector<std::string> clicks;
  p->setButtonTouchListener([&](const std::string& path) { clicks.push_back(path); }, "btn");
  auto* state = static_cast<VrimPlayerButtonState*>(p->getState("btn"));
  input(Kind::Move, 22, 22);
  EXPECT_EQ(state->state, OVER);
  // Input changes the state at once, but the image on screen follows only with the next draw.
  p->render();
  EXPECT_EQ(slots(*p), "8 3");
  input(Kind::Down, 22, 22);
  EXPECT_EQ(state->state, DOWN);
  p->render();
  EXPECT_EQ(slots(*p), "9 3");
  input(Kind::Up, 22, 22);
  EXPECT_EQ(clicks, std::vector<std::string>{"btn"});
  EXPECT_EQ(state->state, UP);
  // A finger that only presses is reported as arriving first, so it clicks too.
  tap(23, 23);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PlayerTouch, AHiddenButtonCannotBeTouched) {
  auto p = place(buttonClip());
  p->stop();
  int clicks = 0;
  p->setButtonTouchListener([&](const std::string&) { ++clicks; }, "btn");
  p->setVisible(false, "btn");
  p->render();
  // The hidden button takes no slot, so "a" moves up into slot 0 and no image is left at (22, 22)
  // to receive the tap.
  EXPECT_EQ(slots(*p), "3 -");
  tap(22, 22);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PlayerTouch, AButtonThatLeavesComesBackUpWithoutItsListener) {
  auto p = place(buttonClip());
  p->stop();
  int clicks = 0;
  p->setButtonTouchListener([&](const std::string&) { ++clicks; }, "btn");
  input(Kind::Move, 22, 22);
  input(Kind::Down, 22, 22);
  // The button leaves while it is pressed. The jump alone would keep its state; the update after
  // it trims the state, and the listener goes with it.
  p->stopAtFrame(2);
  p->update(0);
  EXPECT_FALSE(p->contains("btn"));
  p->stopAtFrame(1);
  p->render();
  // This release belongs to a press that the old state saw. The new state is in UP, where a
  // release alone does nothing.
  input(Kind::Up, 22, 22);
  ASSERT_NE(p->getState("btn"), nullptr);
  EXPECT_EQ(static_cast<VrimPlayerButtonState*>(p->getState("btn"))->state, UP);
  tap(22, 22);
  EXPECT_EQ(clicks, 0);
  // Wrong paths change nothing.
  p->setButtonTouchListener([&](const std::string&) { ++clicks; }, "a");
  p->setButtonTouchListener([&](const std::string&) { ++clicks; }, "nobody");
  tap(102, 22);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PlayerTouch, TheTouchSignalNamesThePathOfTheTouchedImage) {
  auto p = place(buttonClip());
  p->stop();
  std::vector<std::string> log;
  p->onTouch.add([&](const std::string& path, const rt::gpu::Touch& t) {
    log.push_back(path + ":" + std::string(rt::gpu::phaseName(t.phase)));
  });
  tap(102, 22);
  EXPECT_TRUE(log.empty()) << "not before enableTouch";
  p->enableTouch();
  tap(102, 22);
  // The signal reports the layer inside the button that is showing, so the path is "btn.up" and
  // not "btn".
  input(Kind::Move, 22, 22);
  EXPECT_EQ(log, (std::vector<std::string>{"a:hover", "a:began", "a:ended", "btn.up:hover"}));
  p->disableTouch();
  tap(102, 22);
  // Still the four entries from before disableTouch.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(PlayerTouch, TheWalkToggle) {
  // "walk" holds "inner", a three-frame timeline whose "back" image (ids 4,
  // 5, 6 by frame) takes the touches; "icon" lies over it.
  auto clip = clipOf({timelineOf({frame({timeline(1, "walk", rt::Matrix::translation(50, 50))})}, 2),
                      timelineOf({frame({timeline(2, "inner")})}),
                      timelineOf({frame({image(4, "back"), image(1, "icon")}), frame({image(5, "back"), image(1, "icon")}),
                                  frame({image(6, "back"), image(1, "icon")})})});
  auto p = place(clip);
  std::vector<std::string> clicks;
  // The first path names the image that takes the touches, the second the timeline that becomes
  // the button. The listener gets the second.
  p->makeTimelineButton([&](const std::string& path) { clicks.push_back(path); }, "walk.inner.back", "walk.inner");
  ASSERT_EQ(p->getState("walk.inner")->kind(), VrimPlayerAbstractState::Kind::TimelineButton);
  // Three frame lengths pass, enough to move a playing timeline on.
  p->update(100);
  EXPECT_EQ(p->getCurrentFrame("walk.inner"), 1) << "a timeline button does not play";
  p->render();
  EXPECT_TRUE(p->getImage("walk.inner.back")->touchable());
  EXPECT_FALSE(p->getImage("walk.inner.icon")->touchable());

  input(Kind::Move, 53, 53);  // on back, beside the icon (2 pixels wide)
  input(Kind::Down, 53, 53);
  // No draw is needed for this: the press sets the current frame itself, to the default down
  // frame.
  EXPECT_EQ(p->getCurrentFrame("walk.inner"), 3);
  p->render();
  EXPECT_EQ(slots(*p), "6 1");
  input(Kind::Up, 53, 53);
  EXPECT_EQ(clicks, std::vector<std::string>{"walk.inner"});
  EXPECT_EQ(p->getCurrentFrame("walk.inner"), 1);
}

TEST_F(PlayerTouch, MakingATimelineButtonNeedsAPlainTimeline) {
  auto p = place(buttonClip());
  for (const char* path : {"a", "btn", "nobody"}) {
    p->makeTimelineButton([](const std::string&) {}, "", path);
    // "nobody" has no state before or after the call, so there is no kind to check.
    if (p->getState(path)) {
      EXPECT_NE(p->getState(path)->kind(), VrimPlayerAbstractState::Kind::TimelineButton);
    }
  }
  // Without a timeline path the call is about the main timeline, whose own image "a" takes the
  // touches.
  p->makeTimelineButton([](const std::string&) {}, "a");
  auto* first = p->getState("");
  p->makeTimelineButton([](const std::string&) {}, "a");
  EXPECT_EQ(p->getState(""), first) << "already a timeline button";
}

TEST_F(PlayerTouch, TouchabilityFollowsTheObjectNotThePoolSlot) {
  // Frame 1: a timeline button "tb" whose icon is drawn first, and "shadow".
  // Frame 2: "map" and "shadow".
  auto clip = clipOf({timelineOf({frame({timeline(1, "tb"), image(2, "shadow", rt::Matrix::translation(0, 100))}),
                                  frame({image(3, "map"), image(2, "shadow", rt::Matrix::translation(0, 100))})},
                                 3),
                      timelineOf({frame({image(1, "icon"), image(4, "back", rt::Matrix::translation(50, 0))})})});
  auto p = place(clip);
  p->stop();
  p->makeTimelineButton([](const std::string&) {}, "tb.back", "tb");
  // Fills the three slots in order: icon, back, shadow. On frame 2 the map takes the icon's slot
  // and the shadow the one that back had.
  p->render();
  EXPECT_FALSE(slot(*p, 0)->touchable()) << "the icon under the button";
  EXPECT_TRUE(slot(*p, 1)->touchable()) << "the button's image";
  p->getImage("shadow")->setTouchable(false);  // a script's choice

  p->stopAtFrame(2);
  p->update(0);
  p->render();
  EXPECT_EQ(p->getImage("map"), slot(*p, 0));
  EXPECT_TRUE(p->getImage("map")->touchable()) << "the icon's slot does not pass its flag on";
  EXPECT_FALSE(p->getImage("shadow")->touchable()) << "the shadow keeps its own, in another slot";
  EXPECT_EQ(p->getImage("shadow"), slot(*p, 1));
  EXPECT_TRUE(slot(*p, 1)->onTouch.empty()) << "the button image's old slot lost its handler";

  // The shadow now returns to slot 2, where it was last drawn as untouchable. The flag has to come
  // from the object for the next check to hold.
  p->getImage("shadow")->setTouchable(true);
  p->stopAtFrame(1);
  p->render();
  EXPECT_TRUE(p->getImage("shadow")->touchable());
}

TEST_F(PlayerTouch, AClickMayEndThePlayer) {
  auto p = place(buttonClip());
  p->stop();
  p->enableTouch();
  std::weak_ptr<VrimPlayer> weak = p;
  p->setButtonTouchListener(
      [&](const std::string&) {
        p->destroy();
        // Drops the test's last reference while the player's own touch handling is still on the
        // call stack. The weak pointer shows afterwards that no handler or stage object keeps the
        // player alive.
        p.reset();
      },
      "btn");
  tap(22, 22);
  EXPECT_TRUE(weak.expired());

  auto q = place(buttonClip());
  weak = q;
  q->enableTouch();
  // The move that opens the tap already ends this player. The press and release that follow must
  // not reach the handler again, since q is null by then.
  q->onTouch.add([&](const std::string&, const rt::gpu::Touch&) {
    q->destroy();
    q.reset();
  });
  tap(102, 22);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
