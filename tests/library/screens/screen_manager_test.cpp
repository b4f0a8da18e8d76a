// The screen stack: the hook order of push, pop and replace with loads that
// complete at once or later, background screens, the stack edits without
// showing, clear, and swaps that overtake one another.
#include <gtest/gtest.h>

#include "runtime/core/trace.h"
#include "tests/library/screens/screen_fixture.h"

namespace {

using zmtest::GScreen;
using zmtest::VScreen;
using Lines = std::vector<std::string>;

// Adds nothing to the fixture. It gives the plain tests their suite name and is the base that the
// parameterised swap tests share.
class ScreenManagerTest : public zmtest::ScreenFixture {};

// --- the hook order of one swap ---

enum class Action { PushOntoEmpty, Push, Pop, Replace };

// One swap with its expected log, cut at the point where the new screen's assets are awaited. The
// same two halves serve a load that completes at once and one that completes later.
struct SwapCase {
  const char* label;
  Action action;
  bool delayedLoad;
  Lines beforeLoad;  // up to the wait for the new screen's assets
  // Follows beforeLoad within the same call when the load is immediate, and otherwise comes once
  // the test completes the request.
  Lines afterLoad;
  // Screen names from the bottom of the stack to the top.
  Lines stack;
  // Compared only while a delayed load is pending, because the operation is back to NONE once the
  // swap has finished.
  unsigned operation;
};

// GoogleTest finds this overload by its name and prints the label in failure messages instead of
// the bytes of the struct.
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.label; }

class SwapOrderTest : public ScreenManagerTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapOrderTest, HooksRunInOrder) {
  const SwapCase& c = GetParam();
  auto a = screen("A");
  auto b = screen<GScreen>("B");
  // A pop needs two entries, so A is shown and B pushed on top. showFirst puts the loader back to
  // manual, hence the explicit immediate for B, and it clears the log only up to A.
  if (c.action == Action::Pop) {
    showFirst(a);
    loader.immediate = true;
    manager->pushScreen(b);
    log.lines.clear();
  } else if (c.action != Action::PushOntoEmpty) {
    showFirst(a);
  }
  // Set after the preparation, which needs its own loads to complete at once whatever the case
  // asks for.
  loader.immediate = !c.delayedLoad;
  // In a pop the roles turn round: A comes back and B leaves. The casts give both branches one
  // type, since A is a vector screen and B a GPU screen.
  auto entered = c.action == Action::Pop ? std::static_pointer_cast<AbstractScreen>(a)
                                         : std::static_pointer_cast<AbstractScreen>(b);
  auto left = c.action == Action::Pop ? std::static_pointer_cast<AbstractScreen>(b)
                                      : std::static_pointer_cast<AbstractScreen>(a);
  switch (c.action) {
    case Action::PushOntoEmpty:
    case Action::Push: manager->pushScreen(b); break;
    case Action::Pop: manager->popScreen(); break;
    case Action::Replace: manager->replaceScreen(b); break;
  }
  // With an immediate load the whole sequence is already in the log here. With a delayed one it is
  // complete only after completeNext().
  Lines all = c.beforeLoad;
  all.insert(all.end(), c.afterLoad.begin(), c.afterLoad.end());
  if (c.delayedLoad) {
    EXPECT_EQ(log.lines, c.beforeLoad);
    runFrames(5);
    EXPECT_EQ(log.lines, c.beforeLoad) << "nothing moves on before the load completes";
    EXPECT_EQ(manager->currentOperation(), c.operation);
    if (c.action != Action::PushOntoEmpty) {
      // The old screen is off the display but keeps its assets until then.
      EXPECT_EQ(left->tweenGraphic().vectorObject() ? left->tweenGraphic().vectorObject()->parent()
                                                    : nullptr,
                nullptr);
      EXPECT_FALSE(left->loadedAssets().empty());
      EXPECT_EQ(manager->previousScreen(), left);
    }
    ASSERT_TRUE(loader.completeNext());
  }
  EXPECT_EQ(log.lines, all);
  EXPECT_EQ(stackNames(), c.stack);
  EXPECT_EQ(manager->currentScreen(), entered);
  EXPECT_EQ(manager->previousScreen(), nullptr);
  EXPECT_EQ(manager->currentOperation(), ScreenManager::NONE);
  EXPECT_TRUE(entered->isRunning);
  EXPECT_EQ(entered->screenManager, manager.get());
  if (c.action != Action::PushOntoEmpty) {
    EXPECT_FALSE(left->isRunning);
    EXPECT_EQ(left->screenManager, nullptr);
    // The screen that left did not set runInBackground, so its assets are gone. The background
    // tests below cover the other outcome.
    EXPECT_TRUE(left->loadedAssets().empty());
  }
}

const Lines kPushOntoEmptyBefore = {"swapStart", "B.add", "B.load"};
const Lines kPushOntoEmptyAfter = {"B.enterStart() op=1", "B.enterFinish() op=1", "swapFinish"};
// Each line is written before the base hook runs and so shows the state at the call. A is still
// running when exitStart is called on it, and it is off the display before B is added.
const Lines kPushBefore = {"swapStart", "A.exitStart(B) +run", "A.remove", "B.add", "B.load"};
// The old screen is finished and unloaded only once the new assets are there, and before the new
// screen enters. B.enterFinish has no "+run" because B is not yet running when that line is
// written.
const Lines kPushAfter = {"A.exitFinish(B)", "A.unload", "B.enterStart(A) op=1",
                          "B.enterFinish(A) op=1", "swapFinish"};
// A replace differs from a push only in its operation number here. The lines before the load do
// not give that number, so the replace cases reuse kPushBefore.
const Lines kReplaceAfter = {"A.exitFinish(B)", "A.unload", "B.enterStart(A) op=3",
                             "B.enterFinish(A) op=3", "swapFinish"};
const Lines kPopBefore = {"swapStart", "B.exitStart(A) +run", "B.remove", "A.add", "A.load"};
const Lines kPopAfter = {"B.exitFinish(A)", "B.unload", "A.enterStart(B) op=2",
                         "A.enterFinish(B) op=2", "swapFinish"};

// Each action appears twice with the same expected lines, once loading at once and once later, so
// the timing of a load must not change the hook order. The last argument turns the label into the
// test name, so labels have to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Swaps, SwapOrderTest,
    ::testing::Values(
        SwapCase{"PushOntoEmptyAtOnce", Action::PushOntoEmpty, false, kPushOntoEmptyBefore,
                 kPushOntoEmptyAfter, {"B"}, ScreenManager::PUSH},
        SwapCase{"PushOntoEmptyLater", Action::PushOntoEmpty, true, kPushOntoEmptyBefore,
                 kPushOntoEmptyAfter, {"B"}, ScreenManager::PUSH},
        SwapCase{"PushAtOnce", Action::Push, false, kPushBefore, kPushAfter, {"A", "B"},
                 ScreenManager::PUSH},
        SwapCase{"PushLater", Action::Push, true, kPushBefore, kPushAfter, {"A", "B"},
                 ScreenManager::PUSH},
        SwapCase{"PopAtOnce", Action::Pop, false, kPopBefore, kPopAfter, {"A"}, ScreenManager::POP},
        SwapCase{"PopLater", Action::Pop, true, kPopBefore, kPopAfter, {"A"}, ScreenManager::POP},
        SwapCase{"ReplaceAtOnce", Action::Replace, false, kPushBefore, kReplaceAfter, {"B"},
                 ScreenManager::REPLACE},
        SwapCase{"ReplaceLater", Action::Replace, true, kPushBefore, kReplaceAfter, {"B"},
                 ScreenManager::REPLACE}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(ScreenManagerTest, ScreenWithoutAssetsEntersWithinTheCall) {
  // The empty list replaces the default "art" and leaves shouldLoad false, so the manager does not
  // call load() and no "A.load" line appears. The loader is on manual here, so a request would
  // have stayed pending.
  auto a = screen("A", {});
  manager->pushScreen(a);
  EXPECT_EQ(log.lines, (Lines{"swapStart", "A.add", "A.enterStart() op=1", "A.enterFinish() op=1",
                              "swapFinish"}));
  EXPECT_TRUE(loader.pending.empty());
  EXPECT_TRUE(a->isRunning);
}

TEST_F(ScreenManagerTest, UpdateReachesThePreviousScreenFirstDuringASwap) {
  auto a = screen("A");
  auto b = screen("B");
  showFirst(a);
  a->logUpdates = b->logUpdates = true;
  // In the settled state the same line comes once per frame, and two equal lines would otherwise
  // be kept as one.
  log.collapseRepeats = false;
  // The loader is back on manual after showFirst, so this swap stays waiting and both screens
  // remain known to the manager.
  manager->pushScreen(b);
  log.lines.clear();
  runFrames(2);
  // Two frames give two rounds of A then B. Neither line has "+run": A has started to leave and B
  // has not entered yet.
  EXPECT_EQ(log.lines, (Lines{"A.update", "B.update", "A.update", "B.update"}));
  loader.completeNext();
  log.lines.clear();
  runFrames(2);
  EXPECT_EQ(log.lines, (Lines{"B.update +run", "B.update +run"}));
}

// --- keeping a screen loaded under another ---

TEST_F(ScreenManagerTest, BackgroundScreenIsNeitherUnloadedNorLoadedAgain) {
  auto a = screen("A");
  auto b = screen("B");
  // The flag is set right after the base exitStart, in time for the manager's choice of whether to
  // unload A once A.exitFinish has run.
  a->keepLoadedWhenCovered();
  showFirst(a);
  loader.immediate = true;
  manager->pushScreen(b);
  EXPECT_EQ(log.lines, (Lines{"swapStart", "A.exitStart(B) +run", "A.remove", "B.add", "B.load",
                              "A.exitFinish(B)", "B.enterStart(A) op=1", "B.enterFinish(A) op=1",
                              "swapFinish"}));
  EXPECT_FALSE(a->loadedAssets().empty());
  log.lines.clear();
  manager->popScreen();
  // There is no "A.load" after "A.add" because A kept its assets. B did not ask to stay loaded and
  // is unloaded as usual.
  EXPECT_EQ(log.lines, (Lines{"swapStart", "B.exitStart(A) +run", "B.remove", "A.add",
                              "B.exitFinish(A)", "B.unload", "A.enterStart(B) op=2",
                              "A.enterFinish(B) op=2", "swapFinish"}));
  EXPECT_TRUE(a->isRunning);
}

TEST_F(ScreenManagerTest, RemoveScreenBelowUnloadsOnlyABackgroundScreen) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept loaded" : "unloaded when covered");
    // Ends the screens of the previous round, so each round starts with an empty stack.
    manager->clear();
    auto a = screen("A");
    auto b = screen("B");
    a->onHook = [&, keep](const std::string& hook) {
      if (hook == "exitStart") a->runInBackground = keep;
    };
    showFirst(a);
    loader.immediate = true;
    manager->pushScreen(b);
    log.lines.clear();
    manager->removeScreenBelow();
    // A lost its manager when it was covered, hence "-mgr". In the second round it was already
    // unloaded at that moment, so removing it logs nothing.
    EXPECT_EQ(log.lines, keep ? Lines{"A.unload -mgr"} : Lines{});
    EXPECT_TRUE(a->loadedAssets().empty());
    EXPECT_EQ(stackNames(), Lines{"B"});
    EXPECT_EQ(manager->currentScreen(), b);
    EXPECT_EQ(manager->screenBelow(), nullptr);
  }
}

// --- the stack without showing, and its limits ---

TEST_F(ScreenManagerTest, ShowFalseEditsTheStackAlone) {
  auto a = screen("A");
  auto b = screen("B");
  auto c = screen("C");
  showFirst(a);
  // With immediate loads, any swap started by mistake would run through and leave lines in the
  // log.
  loader.immediate = true;
  manager->pushScreen(b, nullptr, false);
  manager->replaceScreen(c, nullptr, false);
  // The stack goes from A to A,B and then to A,C, while A stays on show throughout.
  EXPECT_EQ(stackNames(), (Lines{"A", "C"}));
  manager->popScreen(nullptr, false);
  // Without showing, even the last entry can be popped. The stack is then empty although A is
  // still the current screen, so the two must not be taken for the same thing.
  manager->popScreen(nullptr, false);
  EXPECT_EQ(stackNames(), Lines{});
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(manager->currentScreen(), a);
  EXPECT_TRUE(a->isRunning);
  EXPECT_EQ(manager->currentOperation(), ScreenManager::NONE);
  EXPECT_EQ(b->screenManager, nullptr);
}

TEST_F(ScreenManagerTest, PopWithoutShowingThenPushRunsAPushFromTheScreenOnShow) {
  auto a = screen("A");
  auto b = screen("B");
  auto c = screen("C");
  loader.immediate = true;
  showFirst(a);
  manager->pushScreen(b);
  log.lines.clear();
  // B leaves the stack but stays on show, so the next push has to leave B and not A, the entry
  // then on top of the stack.
  manager->popScreen(nullptr, false);
  manager->pushScreen(c);
  EXPECT_EQ(stackNames(), (Lines{"A", "C"}));
  EXPECT_EQ(log.lines, (Lines{"swapStart", "B.exitStart(C) +run", "B.remove", "C.add", "C.load",
                              "B.exitFinish(C)", "B.unload", "C.enterStart(B) op=1",
                              "C.enterFinish(B) op=1", "swapFinish"}));
}

TEST_F(ScreenManagerTest, PushWithoutShowingThenPushEntersTheFirstOnlyWhenUncovered) {
  auto a = screen("A");
  auto b = screen("B");
  auto c = screen("C");
  loader.immediate = true;
  showFirst(a);
  // B is on the stack without having been shown. The next push swaps straight from A to C, and B
  // first loads and enters when C is popped.
  manager->pushScreen(b, nullptr, false);
  manager->pushScreen(c);
  EXPECT_EQ(stackNames(), (Lines{"A", "B", "C"}));
  EXPECT_EQ(manager->currentScreen(), c);
  log.lines.clear();
  manager->popScreen();
  EXPECT_EQ(log.lines, (Lines{"swapStart", "C.exitStart(B) +run", "C.remove", "B.add", "B.load",
                              "C.exitFinish(B)", "C.unload", "B.enterStart(C) op=2",
                              "B.enterFinish(C) op=2", "swapFinish"}));
}

TEST_F(ScreenManagerTest, StackLimitsChangeNothing) {
  rt::TraceCapture trace;
  // These three calls meet an empty stack; each must return without a swap and without touching
  // the current screen.
  manager->popScreen();
  manager->replaceScreen(screen("X"));
  manager->removeScreenBelow();
  EXPECT_EQ(manager->stackLength(), 0u);
  EXPECT_EQ(manager->currentScreen(), nullptr);
  auto a = screen("A");
  showFirst(a);
  // Popping while showing needs a screen to go back to, so the single entry stays, unlike a pop
  // with show set to false.
  manager->popScreen();  // the last entry while showing
  manager->removeScreenBelow();
  EXPECT_EQ(stackNames(), Lines{"A"});
  EXPECT_EQ(manager->currentScreen(), a);
  EXPECT_TRUE(a->isRunning);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(trace.contains("[ScreenManager.replaceScreen] the stack is empty"));
  EXPECT_TRUE(trace.contains("[ScreenManager.popScreen] the last screen stays"));
  EXPECT_TRUE(trace.contains("[ScreenManager.removeScreenBelow] fewer than two screens"));
}

TEST_F(ScreenManagerTest, StackEditsAreTraced) {
  rt::TraceCapture trace;
  loader.immediate = true;
  manager->pushScreen(screen("A"));
  manager->pushScreen(screen("B"));
  manager->replaceScreen(screen("C"));
  manager->pushScreen(screen("D"), nullptr, false);
  // "Below" refers to the stack and not to the display: the entry under D is C, which is still on
  // show, so A,C,D becomes A,D.
  manager->removeScreenBelow();
  manager->popScreen(nullptr, false);
  Lines stackLines;
  // Other classes trace during swaps too, such as the screens when they unload, so only the
  // manager's own lines are compared.
  for (const auto& line : trace.lines())
    if (line.starts_with("[ScreenManager.")) stackLines.push_back(line);
  EXPECT_EQ(stackLines, (Lines{"[ScreenManager.pushScreen] A", "[ScreenManager.pushScreen] A,B",
                               "[ScreenManager.replaceScreen] A,C",
                               "[ScreenManager.pushScreen] A,C,D",
                               "[ScreenManager.removeScreenBelow] A,D",
                               "[ScreenManager.popScreen] A"}));
}

// --- clear ---

TEST_F(ScreenManagerTest, ClearEndsTheScreenAndEmptiesStackAndLayers) {
  auto a = screen("A");
  auto b = screen<GScreen>("B");
  auto c = screen("C");
  auto d = screen("D");
  // These three stay loaded under the next screen, which gives clear() covered screens that still
  // have assets to release.
  a->keepLoadedWhenCovered();
  b->keepLoadedWhenCovered();
  c->keepLoadedWhenCovered();
  loader.immediate = true;
  showFirst(a);
  manager->pushScreen(b);
  manager->pushScreen(c);
  manager->pushScreen(d);
  d->runInBackground = true;  // unloaded whatever it says
  const auto& disp = manager->display();
  disp.vectorBack->addChild(rt::display::Sprite::create());
  disp.vectorFore->addChild(rt::display::Sprite::create());
  // The test holds on to this image to inspect its handlers after the layer has let go of it.
  auto gpuThing = std::make_shared<rt::gpu::Image>();
  gpuThing->onTouch.add(this, [](rt::gpu::TouchEvent&) {});
  disp.gpuBack->addChild(gpuThing);
  disp.gpuFore->addChild(std::make_shared<rt::gpu::Container>());
  log.lines.clear();

  manager->clear();
  // The shown screen goes first, with an empty argument as no screen follows, and it is removed
  // after its unload, whereas a swap removes it straight after exitStart. The covered screens
  // follow from bottom to top, already without a manager.
  EXPECT_EQ(log.lines, (Lines{"D.exitStart() +run", "D.exitFinish()", "D.unload", "D.remove",
                              "A.unload -mgr", "B.unload -mgr", "C.unload -mgr"}));
  EXPECT_EQ(manager->stackLength(), 0u);
  EXPECT_EQ(manager->currentScreen(), nullptr);
  EXPECT_EQ(manager->previousScreen(), nullptr);
  EXPECT_EQ(d->screenManager, nullptr);
  EXPECT_FALSE(d->isRunning);
  for (const auto& layer : {disp.vectorBack, disp.vectorView, disp.vectorFore})
    EXPECT_EQ(layer->numChildren(), 0) << layer->name();
  for (const auto& layer : {disp.gpuBack, disp.gpuView, disp.gpuFore})
    EXPECT_EQ(layer->numChildren(), 0u) << layer->name();
  EXPECT_TRUE(gpuThing->onTouch.empty()) << "GPU objects taken off are disposed";
  // Only the contents of the layers go. The layers themselves stay in their containers, so the
  // manager can show screens again after a clear.
  EXPECT_EQ(disp.vectorContainer->numChildren(), 3);
  EXPECT_EQ(disp.gpuContainer->numChildren(), 3u);
}

// --- a swap that overtakes another ---

TEST_F(ScreenManagerTest, LoadOfAnOvertakenSwapIsIgnored) {
  // Whether the overtaken load arrives before or after the newer one's, the
  // screen left first is finished when the newer swap starts and the
  // overtaken screen is never entered.
  for (bool overtakenFirst : {true, false}) {
    SCOPED_TRACE(overtakenFirst ? "overtaken load first" : "newer load first");
    manager->clear();
    rt::TraceCapture trace;
    auto a = screen("A");
    auto b = screen("B");
    auto c = screen("C");
    showFirst(a);
    manager->pushScreen(b);
    manager->pushScreen(c);
    // The second push first finishes what the first one left open, A.exitFinish and A.unload, and
    // only then starts its own swap. B.exitStart has no "+run" because B was added but not
    // entered, and the first swap gets no swapFinish.
    EXPECT_EQ(log.lines, (Lines{"swapStart", "A.exitStart(B) +run", "A.remove", "B.add", "B.load",
                                "A.exitFinish(B)", "A.unload", "swapStart", "B.exitStart(C)",
                                "B.remove", "C.add", "C.load"}));
    log.lines.clear();
    ASSERT_EQ(loader.pending.size(), 2u);
    if (overtakenFirst) {
      loader.completeNext();
      loader.completeNext();
    } else {
      // completeNext() takes the oldest request, which is B's. Setting that one aside lets C's
      // load complete first, and B's arrives afterwards.
      auto bLoad = std::move(loader.pending.front());
      loader.pending.erase(loader.pending.begin());
      loader.completeNext();
      bLoad.done(zmtest::ManualListLoader::loadersFor(bLoad.list));
    }
    // The same lines are expected for both orders: B is finished and unloaded when C's load
    // completes, whenever its own load arrives.
    EXPECT_EQ(log.lines, (Lines{"B.exitFinish(C)", "B.unload", "C.enterStart(B) op=1",
                                "C.enterFinish(B) op=1", "swapFinish"}));
    EXPECT_TRUE(b->loadedAssets().empty()) << "the late assets are released";
    EXPECT_EQ(b->screenManager, nullptr);
    EXPECT_EQ(a->screenManager, nullptr);
    EXPECT_TRUE(c->isRunning);
    EXPECT_EQ(manager->currentOperation(), ScreenManager::NONE);
    // In the other order B is already unloaded when its assets arrive, and an unloaded screen does
    // not report a load, so this trace is expected only here.
    if (overtakenFirst) {
      EXPECT_TRUE(trace.contains("ignoring the load of B"));
    }
    log.lines.clear();
  }
}

TEST_F(ScreenManagerTest, PoppingBackBeforeTheLoadReturnsToTheFirstScreen) {
  auto a = screen("A");
  auto b = screen("B");
  showFirst(a);
  manager->pushScreen(b);
  // A was unloaded as the pop overtook the push, so it has to load again. Two requests are now
  // pending, B's and then A's second one.
  manager->popScreen();
  loader.completeNext();  // B's, overtaken
  // The last line is still A's load, so the arrival of B's assets has not moved the swap on.
  EXPECT_TRUE(log.lines.back() == "A.load") << log.lines.back();
  loader.completeNext();
  EXPECT_EQ(manager->currentScreen(), a);
  EXPECT_TRUE(a->isRunning);
  EXPECT_FALSE(a->loadedAssets().empty());
  EXPECT_EQ(a->screenManager, manager.get());
  EXPECT_EQ(b->screenManager, nullptr);
  EXPECT_TRUE(b->loadedAssets().empty());
}

TEST_F(ScreenManagerTest, ScreenThatLeavesInItsEnterFinishIsNotLeftRunning) {
  auto a = screen("A", {});
  auto b = screen("B", {});
  // The hook runs inside A's enterFinish, so B's whole swap, which needs no load, is nested in the
  // first pushScreen. When control returns to the outer swap, it must not mark A as running or
  // make it current again.
  a->onHook = [&](const std::string& hook) {
    if (hook == "enterFinish") manager->pushScreen(b);
  };
  manager->pushScreen(a);
  EXPECT_FALSE(a->isRunning);
  EXPECT_TRUE(b->isRunning);
  EXPECT_EQ(manager->currentScreen(), b);
  EXPECT_EQ(a->screenManager, nullptr);
  EXPECT_EQ(manager->currentOperation(), ScreenManager::NONE);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "swapFinish"), 1);
}

// --- lifetimes ---

TEST_F(ScreenManagerTest, ScreenLifetimeEndsWhenItHasLeft) {
  auto a = screen("A", {});
  auto b = screen("B", {});
  int fired = 0;
  manager->pushScreen(a);
  // The timer is tied to the token of A's lifetime, which ends when A leaves, so it must not fire
  // under B.
  rt::setTimeout(100, [&fired] { ++fired; }, a->lifetime().token());
  manager->pushScreen(b);
  runFrames(10);
  EXPECT_EQ(fired, 0);
  manager->popScreen();
  // The token is fetched again because the earlier one belongs to the lifetime that has ended. Ten
  // frames cover the 100 ms, and a count of 1 rather than 2 shows that the first timer stayed
  // dead.
  rt::setTimeout(100, [&fired] { ++fired; }, a->lifetime().token());
  runFrames(10);
  EXPECT_EQ(fired, 1) << "live again once it is shown again";
}

TEST_F(ScreenManagerTest, ManagerGoneLeavesNoLinks) {
  auto a = screen("A");
  auto b = screen("B");
  showFirst(a);
  manager->pushScreen(b);
  // The manager goes in the middle of a swap, with A as the previous screen and B waiting for its
  // assets, so it has to drop its link from both.
  manager.reset();
  loader.completeNext();  // the completion comes after the manager has gone
  EXPECT_EQ(a->screenManager, nullptr);
  EXPECT_EQ(b->screenManager, nullptr);
}

}  // namespace
