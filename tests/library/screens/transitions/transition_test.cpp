// Screen transitions on the manual clock: the hook order of every kind with
// a load at once and a slow one, what each leaves moved or reset, the covers,
// the timings of the pauses and holds, reuse, and a swap that overtakes one.
#include <gtest/gtest.h>

#include <functional>

#include "library/screens/transitions/fade_out_in.h"
#include "library/screens/transitions/fade_out_in_cover.h"
#include "library/screens/transitions/fade_out_in_cover_gpu.h"
#include "library/screens/transitions/slide_in.h"
#include "library/screens/transitions/slide_out.h"
#include "library/screens/transitions/slide_out_in.h"
#include "runtime/core/trace.h"
#include "tests/library/screens/screen_fixture.h"

namespace {

using zmtest::GScreen;
using zmtest::VScreen;
using Lines = std::vector<std::string>;
using TransitionPtr = std::shared_ptr<AbstractTransition>;

constexpr double kWidth = 1000;  // ScreenManager::screenWidth in the fixture

class TransitionTest : public zmtest::ScreenFixture {
 protected:
  // Needs an exact match and looks through the whole log, so an entry from an earlier swap still
  // counts. A test that waits for the same line twice has to clear log.lines in between.
  bool logged(const std::string& line) const {
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
  }
  // Runs frames until the line is logged; false if it never is.
  bool runUntil(const std::string& line, int maxFrames = 400, double ms = rt::FRAME_MS) {
    // The log is checked before each frame, so if the line is already there the clock doesn't move
    // at all. The return checks once more, which lets a line logged in the very last frame count.
    for (int i = 0; i < maxFrames && !logged(line); ++i) runFrames(1, ms);
    return logged(line);
  }
  // The cover is taken to be the topmost child of the fore layer. The result is null when the
  // layer is empty or when its top child is not a Bitmap, so callers assert on it before use.
  std::shared_ptr<rt::display::Bitmap> vectorCoverOn() const {
    const auto& fore = manager->display().vectorFore;
    return fore->numChildren() ? std::dynamic_pointer_cast<rt::display::Bitmap>(
                                     fore->getChildAt(fore->numChildren() - 1))
                               : nullptr;
  }
};

// --- the hook order of every kind ---

struct KindCase {
  const char* label;
  std::function<TransitionPtr()> make;
  // Both screens are built as GScreen when this is set, and the on-show check then asks the gpu
  // object for its parent instead of the vector one.
  bool gpuScreens;
  Lines beforeLoad;  // up to the wait for the new screen's assets
  // Appended to beforeLoad to form the complete expected log. The same joined list is used for the
  // immediate and the slow load, so load timing may not reorder the hooks.
  Lines afterLoad;
  bool oldOnShowDuringLoad;
  // Compared in the slow run alone, where the new screen stands still while its load is pending:
  // kWidth if it waits off to the right, 0 if it is already in place.
  double newXDuringLoad;
  // What the transition leaves on the old graphic after swapFinish, compared exactly. SlideOut
  // puts x back to 0, while SlideOutIn leaves it at kWidth.
  double oldXAtEnd, oldAlphaAtEnd;
};

struct KindRun {
  KindCase kind;
  bool slowLoad;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindRun. A failing case then prints as "SlideIn slow" instead of raw bytes.
void PrintTo(const KindRun& r, std::ostream* os) { *os << r.kind.label << (r.slowLoad ? " slow" : ""); }

class TransitionOrderTest : public TransitionTest, public ::testing::WithParamInterface<KindRun> {};

TEST_P(TransitionOrderTest, HooksRunInTheKindsOrder) {
  const KindCase& c = GetParam().kind;
  const bool slow = GetParam().slowLoad;
  AbstractScreen::Ptr a, b;
  if (c.gpuScreens) {
    a = screen<GScreen>("A");
    b = screen<GScreen>("B");
  } else {
    a = screen("A");
    b = screen("B");
  }
  showFirst(a);
  // Set before the push, because the push is what leads to B's load. When it is false, the load
  // stays pending until completeNext.
  loader.immediate = !slow;
  auto t = c.make();
  manager->pushScreen(b, t);
  ASSERT_TRUE(runUntil("B.load"));
  if (slow) {
    runFrames(120);  // four seconds: longer than any of the transitions
    EXPECT_EQ(log.lines, c.beforeLoad);
    const TweenGraphic oldG = a->tweenGraphic();
    const bool onShow = c.gpuScreens ? oldG.gpuObject()->parent() != nullptr
                                     : oldG.vectorObject()->parent() != nullptr;
    EXPECT_EQ(onShow, c.oldOnShowDuringLoad);
    if (onShow) {
      EXPECT_EQ(oldG.x(), 0) << "unmoving until the load is done";
    }
    EXPECT_EQ(b->tweenGraphic().x(), c.newXDuringLoad);
    EXPECT_FALSE(b->isRunning);
    EXPECT_EQ(manager->currentOperation(), ScreenManager::PUSH);
    // True means a load really was pending. Without that check, a transition that never asked for
    // one would show up merely as a timeout further down.
    ASSERT_TRUE(loader.completeNext());
  }
  ASSERT_TRUE(runUntil("swapFinish"));
  Lines all = c.beforeLoad;
  all.insert(all.end(), c.afterLoad.begin(), c.afterLoad.end());
  EXPECT_EQ(log.lines, all);
  EXPECT_TRUE(b->isRunning);
  EXPECT_FALSE(a->isRunning);
  EXPECT_EQ(a->screenManager, nullptr);
  EXPECT_TRUE(a->loadedAssets().empty());
  EXPECT_EQ(manager->previousScreen(), nullptr);
  EXPECT_EQ(manager->currentOperation(), ScreenManager::NONE);
  EXPECT_EQ(a->tweenGraphic().x(), c.oldXAtEnd);
  EXPECT_EQ(a->tweenGraphic().alpha(), c.oldAlphaAtEnd);
  EXPECT_EQ(b->tweenGraphic().x(), 0);
  EXPECT_EQ(b->tweenGraphic().alpha(), 1);
  EXPECT_EQ(manager->display().vectorFore->numChildren(), 0) << "no cover left";
  EXPECT_EQ(manager->display().gpuFore->numChildren(), 0u) << "no cover left";
  // Thirty more frames are about one second. A tween or delayed call that outlived the transition
  // would have time to add a line and change the count.
  const std::size_t settled = log.lines.size();
  runFrames(30);
  EXPECT_EQ(log.lines.size(), settled) << "nothing of the transition runs on";
}

// Shared by the kinds that finish moving or covering the old screen before they take it off:
// A.step comes before A.remove, and B's load starts after B has been added.
const Lines kOutFirst = {"swapStart", "A.exitStart(B) +run", "A.step", "A.remove", "B.add", "B.load"};
const Lines kCoverAfter = {"A.exitFinish(B)", "A.unload", "B.enterStart(A) op=1", "B.step",
                           "B.enterFinish(A) op=1", "swapFinish"};

// Each row holds a factory, so every run plays a fresh transition. The closing values read: old
// screen on show during the load, new x during the load, old x and old alpha at the end. SlideIn's
// false, kWidth, 0, 1 means A is already off, B waits one width to the right, and A ends at x 0
// with alpha 1.
const KindCase kKinds[] = {
    {"SlideOut", [] { return std::make_shared<SlideOut>(); }, false,
     {"swapStart", "A.exitStart(B) +run", "B.addBottom", "B.load"},
     {"B.enterStart(A) op=1", "A.step", "A.remove", "A.exitFinish(B)", "A.unload",
      "B.enterFinish(A) op=1", "swapFinish"},
     true, 0, 0, 1},
    {"SlideIn", [] { return std::make_shared<SlideIn>(); }, false,
     {"swapStart", "A.exitStart(B) +run", "A.remove", "B.add", "B.load"},
     {"A.exitFinish(B)", "A.unload", "B.enterStart(A) op=1", "B.step", "B.enterFinish(A) op=1",
      "swapFinish"},
     false, kWidth, 0, 1},
    {"SlideOutIn", [] { return std::make_shared<SlideOutIn>(); }, false, kOutFirst,
     {"A.exitFinish(B)", "A.unload", "B.enterStart(A) op=1", "B.step", "B.enterFinish(A) op=1",
      "swapFinish"},
     false, kWidth, kWidth, 1},
    {"FadeOutIn", [] { return std::make_shared<FadeOutIn>(); }, false,
     {"swapStart", "A.exitStart(B) +run", "A.remove", "B.add", "B.load"},
     {"A.exitFinish(B)", "A.unload", "B.enterStart(A) op=1", "B.enterFinish(A) op=1", "swapFinish"},
     false, 0, 0, 1},
    {"FadeOutInCover", [] { return std::make_shared<FadeOutInCover>(0.5, 0.5); }, false, kOutFirst,
     kCoverAfter, false, 0, 0, 1},
    {"FadeOutInCoverGpu", [] { return std::make_shared<FadeOutInCoverGpu>(0.5, 0.5); }, true,
     kOutFirst, kCoverAfter, false, 0, 0, 1},
};

std::vector<KindRun> kindRuns() {
  std::vector<KindRun> out;
  // Six kinds, each with an immediate and a slow load, give twelve runs.
  for (const auto& k : kKinds)
    for (bool slow : {false, true}) out.push_back({k, slow});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionOrderTest, ::testing::ValuesIn(kindRuns()),
                         [](const auto& p) {
                           // GoogleTest allows just letters, digits and underscores in these
                           // names, so the space that PrintTo writes can't be used here: the slow
                           // SlideIn run is called SlideInSlowLoad.
                           return std::string(p.param.kind.label) + (p.param.slowLoad ? "SlowLoad" : "");
                         });

// --- sides, holds and pauses ---

TEST_F(TransitionTest, SideFlagsGiveTheDirection) {
  struct Case {
    const char* label;
    TransitionPtr t;
    bool movesOld;  // which graphic the first phase moves
    // Multiplying x by this makes one check serve both directions: a screen at -300 moving left
    // gives -300 * -1 = 300, which is above 0.
    double sign;
  };
  const Case cases[] = {
      {"SlideOut right", std::make_shared<SlideOut>(0.5, false), true, +1},
      {"SlideOut left", std::make_shared<SlideOut>(0.5, true), true, -1},
      {"SlideIn from right", std::make_shared<SlideIn>(0.5, false), false, +1},
      {"SlideIn from left", std::make_shared<SlideIn>(0.5, true), false, -1},
      {"SlideOutIn right", std::make_shared<SlideOutIn>(0.5, 0.5, false), true, +1},
      {"SlideOutIn left", std::make_shared<SlideOutIn>(0.5, 0.5, true), true, -1},
  };
  for (const Case& c : cases) {
    // Empties the manager so that showFirst really shows a first screen in every case, rather than
    // stacking it on the B of the case before.
    manager->clear();
    auto a = screen("A", {});
    auto b = screen("B", {});
    showFirst(a);
    manager->pushScreen(b, c.t);
    // Five frames are about 167 ms, well inside the 0.5 s first phase, so x has to lie strictly
    // between rest and a full width. The 40 frames further down bring the total to 1.5 s, enough
    // for both halves of SlideOutIn.
    runFrames(5);
    const double x = (c.movesOld ? a : b)->graphic->x();
    EXPECT_GT(x * c.sign, 0) << c.label;
    EXPECT_LT(std::abs(x), kWidth) << c.label;
    runFrames(40);
    EXPECT_TRUE(b->isRunning) << c.label;
  }
}

TEST_F(TransitionTest, SlideOutRaisesTheOldScreenAboveItsLayer) {
  auto a = screen("A", {});
  auto b = screen("B", {});
  showFirst(a);
  // Added after A, so it starts out above it. The push has to move A over it and put B at index 0,
  // and both are checked before a single frame has run.
  auto above = rt::display::Sprite::create();
  manager->display().vectorView->addChild(above);
  manager->pushScreen(b, std::make_shared<SlideOut>(0.3, true));
  const auto& view = manager->display().vectorView;
  EXPECT_EQ(view->getChildAt(0), b->graphic) << "the new screen goes behind";
  EXPECT_EQ(view->getChildAt(view->numChildren() - 1), a->graphic);
  ASSERT_TRUE(runUntil("swapFinish"));
  EXPECT_EQ(a->graphic->parent(), nullptr);
}

TEST_F(TransitionTest, WalkingTransitionTimeline) {
  // The walk between areas: cover in over 0.6 s (quadratic in), 0.05 s held,
  // swap, 0.5 s pause at full black, cover out over 0.6 s (quadratic out).
  const double frame = 1000.0 / 64;  // exact binary steps
  auto a = screen<GScreen>("A", {});
  auto b = screen<GScreen>("B", {});
  showFirst(a);
  // All times count from the push. A frame is 15.625 ms, so the bounds below leave one possible
  // frame for each event: opaque at 609.375 (frame 39), swap at 656.25 (frame 42), first brighter
  // at 1171.875 (frame 75) and entered at 1765.625 (frame 113).
  const double start = clock->nowMs();
  manager->pushScreen(b, std::make_shared<FadeOutInCoverGpu>(0.6, 0.6, rt::Ease::QuadIn,
                                                             rt::Ease::QuadOut, 0.5));
  const auto& cover = FadeOutInCoverGpu::sharedCover();
  ASSERT_TRUE(cover);
  EXPECT_EQ(manager->display().gpuFore->childAt(0), cover);
  // -1 means not seen yet. Each moment is recorded on the first frame where it holds, and one that
  // never comes stays at -1 and fails its lower bound.
  double opaqueAt = -1, swapAt = -1, brighterAt = -1, enteredAt = -1;
  for (int i = 0; i < 300 && enteredAt < 0; ++i) {
    runFrames(1, frame);
    const double t = clock->nowMs() - start;
    if (opaqueAt < 0 && cover->alpha() == 1) opaqueAt = t;
    if (swapAt < 0 && logged("B.add")) swapAt = t;
    // The cover is also below full alpha while it fades in, so this may count only once the swap
    // has been seen.
    if (swapAt >= 0 && brighterAt < 0 && cover->alpha() < 1) brighterAt = t;
    if (logged("B.enterFinish(A) op=1")) enteredAt = t;
    if (t < 600) {
      EXPECT_LT(cover->alpha(), 1) << t;
    }
    // Until B.add has been seen, A.remove may not be logged either. The old screen therefore can't
    // disappear in a frame before the one that brings the new screen.
    if (swapAt < 0) {
      EXPECT_FALSE(logged("A.remove")) << t;
    }
  }
  EXPECT_GE(opaqueAt, 600);
  EXPECT_LT(opaqueAt, 600 + frame);
  EXPECT_GE(swapAt, 650) << "held opaque for 0.05 s first";
  EXPECT_LT(swapAt, 650 + frame);
  // The bounds are strict the other way round here because 500 ms is exactly 32 frames. On the
  // 32nd frame the fade is at its very start and alpha is still 1, so the first drop shows on the
  // 33rd.
  EXPECT_GT(brighterAt, swapAt + 500) << "the pause holds full black";
  EXPECT_LE(brighterAt, swapAt + 500 + frame);
  EXPECT_GE(enteredAt, swapAt + 1100);
  EXPECT_LT(enteredAt, swapAt + 1100 + frame);
  EXPECT_GE(enteredAt, 1750);
  EXPECT_EQ(cover->parent(), nullptr);
  EXPECT_EQ(manager->currentOperation(), ScreenManager::NONE);
}

TEST_F(TransitionTest, CoverPauseCountsFromASlowLoad) {
  const double frame = 125;
  auto a = screen("A");
  auto b = screen("B");
  showFirst(a);
  manager->pushScreen(b, std::make_shared<FadeOutInCover>(0.5, 0.5, rt::Ease::None, rt::Ease::None, 0.5));
  ASSERT_TRUE(runUntil("B.load", 100, frame));
  // Ten frames of 125 ms are 1.25 s, longer than the 0.5 s pause. Had the pause been counted from
  // the swap, the cover would already be fading.
  runFrames(10, frame);
  auto cover = vectorCoverOn();
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->alpha(), 1);
  loader.completeNext();
  EXPECT_TRUE(logged("B.enterStart(A) op=1"));
  runFrames(4, frame);
  EXPECT_EQ(cover->alpha(), 1) << "full black for 0.5 s after enterStart";
  // With no easing, one frame is 125 of 500 ms, a quarter of the fade, so alpha is 1 - 0.25 =
  // 0.75. Three more frames complete it and take the cover off.
  runFrames(1, frame);
  EXPECT_DOUBLE_EQ(cover->alpha(), 0.75);
  runFrames(3, frame);
  EXPECT_TRUE(logged("B.enterFinish(A) op=1"));
  EXPECT_EQ(cover->parent(), nullptr);
}

TEST_F(TransitionTest, SlideInToABackgroundScreenMovesInTheSameFrame) {
  auto a = screen("A");
  auto b = screen("B");
  a->keepLoadedWhenCovered();
  loader.immediate = true;
  showFirst(a);
  manager->pushScreen(b);
  // Switched off before the pop so that any load it asked for would hang and hold back
  // A.enterStart. The hook appearing at once shows that A kept its assets.
  loader.immediate = false;
  manager->popScreen(std::make_shared<SlideIn>(0.5, true));
  EXPECT_TRUE(logged("A.enterStart(B) op=2")) << "no load to wait for";
  EXPECT_EQ(a->graphic->x(), -kWidth);
  runFrames(1);
  EXPECT_GT(a->graphic->x(), -kWidth);
  EXPECT_LT(a->graphic->x(), 0);
}

TEST_F(TransitionTest, FadeOutInEntersOnlyOnceTheSlowLoadHasCome) {
  auto a = screen("A");
  auto b = screen("B");
  showFirst(a);
  manager->pushScreen(b, std::make_shared<FadeOutIn>(0.2, 0.2));
  // Sixty frames are about two seconds, far beyond the 0.4 s of both fades. What still holds back
  // exitFinish and enterFinish is the load, and completing it runs all the remaining hooks without
  // another frame.
  runFrames(60);
  EXPECT_EQ(b->graphic->alpha(), 1) << "the fade-in follows the clock";
  EXPECT_FALSE(logged("B.enterFinish(A) op=1"));
  EXPECT_FALSE(logged("A.exitFinish(B)"));
  loader.completeNext();
  EXPECT_EQ(log.lines, (Lines{"swapStart", "A.exitStart(B) +run", "A.remove", "B.add", "B.load",
                              "A.exitFinish(B)", "A.unload", "B.enterStart(A) op=1",
                              "B.enterFinish(A) op=1", "swapFinish"}));
  EXPECT_TRUE(a->loadedAssets().empty());
}

TEST_F(TransitionTest, FadeOutInHoldsTheNewScreenInvisibleThroughThePause) {
  auto a = screen("A", {});
  auto b = screen("B", {});
  showFirst(a);
  manager->pushScreen(b, std::make_shared<FadeOutIn>(0.1, 0.1, rt::Ease::None, rt::Ease::None, 1));
  ASSERT_TRUE(runUntil("B.add"));
  // Twenty-five frames are about 833 ms, which stays inside the one-second pause.
  for (int i = 0; i < 25; ++i) {
    runFrames(1);
    EXPECT_EQ(b->graphic->alpha(), 0) << "frame " << i;
  }
  ASSERT_TRUE(runUntil("swapFinish"));
  EXPECT_EQ(a->graphic->alpha(), 1);
}

// --- covers ---

TEST_F(TransitionTest, CoversGoOnTopOfTheirForeLayer) {
  const auto& d = manager->display();
  auto dialog = rt::display::Sprite::create();
  d.vectorFore->addChild(dialog);
  auto gpuThing = std::make_shared<rt::gpu::Container>();
  d.gpuFore->addChild(gpuThing);

  auto vectorCover = std::make_shared<FadeOutInCover>();
  const auto bounds = vectorCover->coverBitmap()->getBounds(nullptr);
  EXPECT_EQ(bounds, (rt::Rectangle{-500, -300, 1000, 600}));
  EXPECT_EQ(vectorCover->coverBitmap()->alpha(), 0);
  auto a = screen("A", {});
  showFirst(a);
  manager->pushScreen(screen("B", {}), vectorCover);
  EXPECT_EQ(d.vectorFore->getChildAt(1), vectorCover->coverBitmap());
  ASSERT_TRUE(runUntil("swapFinish"));
  EXPECT_EQ(vectorCover->coverBitmap()->parent(), nullptr);
  EXPECT_EQ(d.vectorFore->numChildren(), 1);

  // Makes sure the shared cover exists at the original width. Had the second instance rebuilt it
  // after the resize, it would be 1.125 * 2000 = 2250 wide instead of 1125.
  auto first = std::make_shared<FadeOutInCoverGpu>();
  const auto cover = FadeOutInCoverGpu::sharedCover();
  ScreenManager::screenWidth = 2000;  // a later resize changes nothing
  auto second = std::make_shared<FadeOutInCoverGpu>();
  // The vector run above has already logged swapFinish, and with that line still there the
  // runUntil below would return before the gpu cover had played.
  log.lines.clear();
  EXPECT_EQ(FadeOutInCoverGpu::sharedCover(), cover) << "one cover for every instance";
  const auto spans = cover->bounds(nullptr);
  EXPECT_EQ(spans, (rt::Rectangle{-562.5, -337.5, 1125, 675})) << "1.125 times the screen";
  manager->pushScreen(screen<GScreen>("G", {}), second);
  EXPECT_EQ(d.gpuFore->childAt(1), cover);
  EXPECT_EQ(cover->alpha(), 0);
  ASSERT_TRUE(runUntil("swapFinish"));
  EXPECT_EQ(cover->parent(), nullptr);
}

// --- reuse and takeover ---

TEST_F(TransitionTest, OneObjectPlaysTwice) {
  auto slide = std::make_shared<SlideIn>(0.5, true);
  auto a = screen("A", {});
  auto b = screen("B", {});
  showFirst(a);
  manager->pushScreen(b, slide);
  ASSERT_TRUE(runUntil("swapFinish"));
  const Lines firstRun = log.lines;
  // Without this, the swapFinish of the push would satisfy the next wait and the pop would be
  // checked before it had played.
  log.lines.clear();
  manager->popScreen(slide);
  ASSERT_TRUE(runUntil("swapFinish"));
  EXPECT_EQ(log.lines, (Lines{"swapStart", "B.exitStart(A) +run", "B.remove", "A.add",
                              "B.exitFinish(A)", "A.enterStart(B) op=2", "A.step",
                              "A.enterFinish(B) op=2", "swapFinish"}));
  EXPECT_EQ(firstRun.size(), log.lines.size());
  EXPECT_EQ(a->graphic->x(), 0);
}

TEST_F(TransitionTest, PlayingAgainWhileRunningStopsTheFirstRun) {
  auto slide = std::make_shared<SlideIn>(0.5, false);
  auto a = screen("A", {});
  auto b = screen("B", {});
  showFirst(a);
  manager->pushScreen(b, slide);
  // About 167 ms into a 0.5 s slide, so B is still off its place. The ASSERT below guards that,
  // since the rest means nothing if the first run has already ended.
  runFrames(5);
  ASSERT_GT(b->graphic->x(), 0);
  manager->popScreen(slide);  // B is still sliding in
  EXPECT_EQ(b->graphic->x(), 0) << "put back where it belongs";
  ASSERT_TRUE(runUntil("swapFinish"));
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "swapFinish"), 1);
  EXPECT_EQ(b->graphic->x(), 0) << "the first run's tween moves nothing any more";
  EXPECT_EQ(a->graphic->x(), 0);
  EXPECT_TRUE(a->isRunning);
  EXPECT_FALSE(b->isRunning);
  EXPECT_FALSE(logged("B.enterFinish(A) op=1"));
}

TEST_F(TransitionTest, NewerSwapStopsACoverFadeUnderWay) {
  auto a = screen("A", {});
  auto b = screen("B", {});
  auto c = screen("C", {});
  showFirst(a);
  auto fade = std::make_shared<FadeOutInCover>(0.5, 0.5);
  manager->pushScreen(b, fade);
  runFrames(5);
  ASSERT_EQ(fade->coverBitmap()->parent(), manager->display().vectorFore.get());
  manager->replaceScreen(c);
  EXPECT_EQ(fade->coverBitmap()->parent(), nullptr) << "the cover goes with its transition";
  runFrames(60);
  // The first swapStart has no swapFinish of its own, and no line of B appears because the cover
  // was still closing. The replacement removes A itself, yet in the stack C takes B's place above
  // A.
  EXPECT_EQ(log.lines, (Lines{"swapStart", "A.exitStart(B) +run", "A.step", "swapStart", "A.remove",
                              "C.add", "A.exitFinish(C)", "C.enterStart(A) op=3",
                              "C.enterFinish(A) op=3", "swapFinish"}));
  EXPECT_EQ(b->screenManager, nullptr) << "never shown, not linked";
  EXPECT_EQ(manager->currentScreen(), c);
  EXPECT_EQ(stackNames(), (Lines{"A", "C"}));
}

TEST_F(TransitionTest, FirstScreenIsShownWithoutTheTransition) {
  // Has to be capturing before the push, since the message is expected from within it.
  rt::TraceCapture trace;
  auto a = screen("A", {});
  manager->pushScreen(a, std::make_shared<FadeOutInCover>());
  EXPECT_TRUE(a->isRunning);
  EXPECT_EQ(manager->display().vectorFore->numChildren(), 0);
  EXPECT_TRUE(trace.contains("no screen on show: swapping without the transition"));
}

TEST_F(TransitionTest, TransitionGoneMidwayLeavesNothingRunning) {
  auto a = screen("A", {});
  auto b = screen("B", {});
  showFirst(a);
  manager->pushScreen(b, std::make_shared<SlideOutIn>());
  runFrames(3);
  manager->clear();  // drops the last reference to the transition
  runFrames(60);
  EXPECT_FALSE(logged("B.add"));
  EXPECT_EQ(manager->currentScreen(), nullptr);
}

}  // namespace
