// Leaving an area: staying loaded or not, the snapshot taken or shown again,
// the character layer hidden before it; the snapshot's colour and place; the
// snapshot bitmap after a resize.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "library/utils/filter_utils.h"
#include "tests/framework/screens/area/area_screen_fixture.h"

namespace zmtest {
namespace {

// These tests bring an area up, leave it by a push, a replace or a pop, and check what the
// departure leaves behind. The result is read from three places: counters and flags on the screen,
// the bitmap behind AreaScreen::drawnBmp(), and whether the GPU stage is shown. That bitmap is
// shared by the area screens and outlives them, so a test tells a new drawing from an old one by
// its version. Expected colours are computed by darkened() with the real filter and compared
// channel by channel. Loops call clearStage() after a case so that the next one starts on an empty
// manager.
class AreaDeparture : public AreaScreenTest {
 protected:
  // The snapshot's pixel under a design point.
  std::uint32_t snapshotAt(double x, double y) const {
    // The bitmap must exist already, so call this after a snapshot has been taken.
    const auto& bmp = AreaScreen::drawnBmp();
    const double s = ResizableStage::scale;
    const auto& data = *bmp->bitmapData();
    // Design points count from the centre of the stage, pixels from the top left corner. In a
    // bitmap 1024 pixels wide at scale 1, x = -200 falls on pixel -200 + 512 = 312.
    return data.getPixel32(static_cast<int>(std::floor(x * s + data.width() / 2.0)),
                           static_cast<int>(std::floor(y * s + data.height() / 2.0)));
  }
  std::uint64_t snapshotVersion() const {
    // Without a bitmap the version is 0, so the first snapshot of a run also counts as a change.
    const auto& bmp = AreaScreen::drawnBmp();
    return bmp ? bmp->bitmapData()->version() : 0;
  }
};

// A colour through the snapshot's colour adjustment, then each of red,
// green and blue times k.
std::uint32_t darkened(std::uint32_t argb, double k) {
  // One opaque pixel goes through the same filter the snapshot is expected to use. The tests
  // therefore check the filter's arguments and the darkening after it, not the filter's own
  // formula.
  auto pixel = rt::display::BitmapData::create(1, 1, false, argb);
  pixel->applyFilter(*pixel, pixel->rect(), {}, FilterUtils::adjustColorFilter(2, -4, -66, 0));
  const std::uint32_t adjusted = pixel->getPixel32(0, 0);
  std::uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    // The factor must not exceed 1, or a bright channel would spill into its neighbour when the
    // bits are joined. A channel of 200 with k = 0.45 becomes 90.
    const double c = ((adjusted >> shift) & 0xFF) * k;
    out |= static_cast<std::uint32_t>(std::lround(c)) << shift;
  }
  return out;
}

void expectColourNear(std::uint32_t got, std::uint32_t want) {
  // Channels are compared one at a time because a single step of green already changes the packed
  // number by 256. The tolerance of 1 absorbs rounding in the drawing.
  for (int shift : {24, 16, 8, 0}) {
    const int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
    EXPECT_NEAR(g, w, 1) << std::hex << "got 0x" << got << ", want 0x" << want;
  }
}

// New: this departure draws the bitmap. Reused: the bitmap drawn earlier is shown again untouched.
// None: no snapshot is shown and the GPU stage stays visible.
enum class Snap { New, Reused, None };

TEST_F(AreaDeparture, theNextScreenAndTheOperationDecideLoadingSnapshotAndCharacters) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<AbstractScreen>()> next;
    unsigned op;
    bool keptLoaded;
    Snap snap;
    bool charsHidden;
  };
  auto menuScreen = [] { return menu(); };
  auto talk = [] { return std::make_shared<BareTalk>(); };
  auto talkMenu = [] { return std::make_shared<TalkingOptionsScreen>(); };
  auto minds = [] { return std::make_shared<MindsScreen>(); };
  auto vector = [] { return std::make_shared<VectorScreen>(); };
  auto otherArea = [this] { return screenFor(1); };
  // The order of the rows matters: those that draw a snapshot come first, and the bitmap survives
  // clearStage(), so the Reused rows have a picture to show. By the table, the menu alone keeps
  // the area loaded, and the conversation and the talk menu hide the characters.
  const Case cases[] = {
      {"a menu pushed", menuScreen, ScreenManager::PUSH, true, Snap::New, false},
      {"the conversation pushed", talk, ScreenManager::PUSH, false, Snap::New, true},
      {"the talk menu pushed", talkMenu, ScreenManager::PUSH, false, Snap::New, true},
      {"the deduction pushed", minds, ScreenManager::PUSH, false, Snap::New, false},
      {"another area in its place", otherArea, ScreenManager::REPLACE, false, Snap::None, false},
      {"another vector screen pushed", vector, ScreenManager::PUSH, false, Snap::None, false},
      {"the conversation in its place", talk, ScreenManager::REPLACE, false, Snap::Reused, true},
      {"a menu in its place", menuScreen, ScreenManager::REPLACE, true, Snap::Reused, false},
      {"back to the conversation below", talk, ScreenManager::POP, false, Snap::Reused, true},
      {"back to the deduction below", minds, ScreenManager::POP, false, Snap::Reused, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto next = c.next();
    // A pop needs its target under the area, so that screen goes onto the stack before the area
    // does.
    if (c.op == ScreenManager::POP) manager().pushScreen(next, nullptr, false);
    auto screen = dock();
    push(screen);
    ASSERT_TRUE(screen->isRunning);
    // Taken after the arrival, so that a later difference comes from the departure alone.
    const std::uint64_t before = snapshotVersion();

    rt::TraceCapture traces;
    if (c.op == ScreenManager::PUSH) push(next);
    if (c.op == ScreenManager::REPLACE) replace(next);
    if (c.op == ScreenManager::POP) pop();
    ASSERT_EQ(manager().currentScreen(), next);

    EXPECT_EQ(screen->runInBackground, c.keptLoaded);
    EXPECT_EQ(screen->unloads, c.keptLoaded ? 0 : 1);
    EXPECT_EQ(screen->_vrimData != nullptr, c.keptLoaded) << "the record stays only under a menu";
    EXPECT_EQ(screen->snapshotsTaken, c.snap == Snap::New ? 1 : 0);
    EXPECT_EQ(screen->snapshotsShown, c.snap == Snap::Reused ? 1 : 0);
    // The counters, the trace lines and the bitmap's version must agree. A reused snapshot leaves
    // its own trace and the version unchanged.
    EXPECT_EQ(traces.contains("[AreaScreen.drawToBackground]"), c.snap == Snap::New);
    EXPECT_EQ(traces.contains("[AreaScreen.showDrawnBackground]"), c.snap == Snap::Reused);
    EXPECT_EQ(snapshotVersion() != before, c.snap == Snap::New);
    EXPECT_EQ(snapshotShown(), c.snap != Snap::None);
    // The snapshot and the GPU stage exclude each other: exactly one of them is visible after the
    // departure.
    EXPECT_EQ(gpu().shown(), c.snap == Snap::None);
    EXPECT_EQ(screen->charShownAfterExitStart, !c.charsHidden);
    if (c.snap == Snap::New) {
      // The flag describes the moment of drawing, so it is checked only when this departure drew.
      EXPECT_EQ(screen->charShownAtSnapshot, !c.charsHidden);
    }
    // The layers are gone in every case.
    EXPECT_EQ(screen->graphic->numChildren(), 0u);
    for (const auto& p : screen->players()) EXPECT_FALSE(p);

    clearStage();
  }
}

TEST_F(AreaDeparture, aMenuOverTheAreaKeepsItLoadedAndTheReturnRebuildsTheLayersWithoutReading) {
  auto screen = dock();
  push(screen);
  // Holding the old player keeps its memory in use, so the new one cannot land at the same address
  // and pass for it below.
  auto oldBack = screen->_backPlayer;
  auto data = screen->_vrimData;
  auto atlas = screen->_foreAtlas;
  push(menu());
  // Cleared once the menu is up, so that the list holds just what the return asks for.
  files->asked.clear();
  pop();
  ASSERT_TRUE(screen->isRunning);
  EXPECT_EQ(screen->loads, 1);
  EXPECT_TRUE(files->asked.empty()) << "no file is read again";
  EXPECT_EQ(screen->_vrimData, data);
  EXPECT_EQ(screen->_foreAtlas, atlas);
  ASSERT_TRUE(screen->_backPlayer);
  EXPECT_NE(screen->_backPlayer, oldBack) << "new layers";
  EXPECT_FALSE(snapshotShown());
  EXPECT_TRUE(gpu().shown());
  // Leaving for good unloads it.
  replace(screenFor(1));
  // A count of 1 also shows that the earlier departure to the menu did not unload.
  EXPECT_EQ(screen->unloads, 1);
  EXPECT_FALSE(screen->_vrimData);
  EXPECT_FALSE(screen->runInBackground);
}

TEST_F(AreaDeparture, theSnapshotIsTheAdjustedSceneDarkenedByTheAreasBrightness) {
  struct Case {
    double brightness, k;
  };
  // The entrance is brighter than the rest.
  for (Case c : {Case{1.6, 0.72}, Case{1, 0.45}}) {
    SCOPED_TRACE(c.brightness);
    areas->byID(0)->snapshotBrightness = c.brightness;
    auto screen = dock();
    push(screen);
    push(std::make_shared<MindsScreen>());
    ASSERT_TRUE(snapshotShown());
    expectColourNear(snapshotAt(-200, -200), darkened(kBackColour, c.k));
    // Sally stays for the deduction.
    expectColourNear(snapshotAt(-268, -68), darkened(kForeColour, c.k));
    clearStage();
  }
}

TEST_F(AreaDeparture, everyColourGoesThroughTheSameAdjustment) {
  // Black, white, the pure primaries and a grey push the channels to their limits, where a
  // different order of adjusting and darkening would show.
  const std::uint32_t colours[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
                                   0xFF0000FF, 0xFF808080, 0xFF12EF7A, kBackColour};
  areas->byID(0)->snapshotBrightness = 2;  // 0.9: the darkening stays below 1
  for (std::uint32_t colour : colours) {
    SCOPED_TRACE(::testing::Message() << std::hex << colour);
    // The back picture is replaced before the push, because the area reads its files on arrival.
    addAtlas(*files, "img/areas/dock/dockBack", colour, 64, dockTextures());
    push(dock());
    push(std::make_shared<BareTalk>());
    expectColourNear(snapshotAt(-200, -200), darkened(colour, 0.9));
    clearStage();
  }
}

TEST_F(AreaDeparture, theTalkMenuHidesTheCharactersBeforeTheSnapshot) {
  auto screen = dock();
  push(screen);
  push(std::make_shared<TalkingOptionsScreen>());
  // With Sally drawn, the first point would have the fore colour, as in the deduction's snapshot.
  // The back colour here means her layer was hidden before the drawing.
  expectColourNear(snapshotAt(-268, -68), darkened(kBackColour, 0.45));
  expectColourNear(snapshotAt(132, -68), darkened(kBackColour, 0.45));
  // Neither the menu bar nor the sparkles are in it.
  expectColourNear(snapshotAt(-368, -255), darkened(kBackColour, 0.45));
  expectColourNear(snapshotAt(-268, 232), darkened(kBackColour, 0.45));
}

TEST_F(AreaDeparture, aForcedSnapshotLeavesOutCharactersMenuAndSparkles) {
  clues->findClue(kMapClue);
  auto screen = dock();
  push(screen);
  // Going to another area normally takes no snapshot. The flag forces one and is spent by it, and
  // the characters are left out although this departure would not hide them.
  screen->forceDrawToBackground = true;
  rt::TraceCapture traces;
  replace(screenFor(1));  // another area: no snapshot of its own
  EXPECT_EQ(screen->snapshotsTaken, 1);
  EXPECT_FALSE(screen->charShownAtSnapshot);
  EXPECT_FALSE(screen->forceDrawToBackground) << "once";
  expectColourNear(snapshotAt(-268, -68), darkened(kBackColour, 0.45));
  expectColourNear(snapshotAt(-368, -255), darkened(kBackColour, 0.45));
  expectColourNear(snapshotAt(-268, 232), darkened(kBackColour, 0.45));
  EXPECT_FALSE(snapshotShown()) << "the area that came removed it";
  EXPECT_TRUE(gpu().shown());
}

TEST_F(AreaDeparture, thePuzzleOverAConversationShowsTheSnapshotTakenUnderTheConversation) {
  auto area = dock();
  push(area);
  auto talk = std::make_shared<BareTalk>();
  push(talk);
  // The puzzle is itself an area and shares the bitmap. Had its departure drawn, the conversation
  // would come back over the puzzle's picture, and the version would differ.
  const std::uint64_t taken = snapshotVersion();
  auto puzzle = screenFor(1);
  push(puzzle);
  EXPECT_FALSE(snapshotShown()) << "the puzzle shows itself";
  EXPECT_TRUE(gpu().shown());
  pop();
  EXPECT_EQ(manager().currentScreen(), talk);
  EXPECT_TRUE(snapshotShown());
  EXPECT_FALSE(gpu().shown());
  EXPECT_EQ(snapshotVersion(), taken);
  EXPECT_EQ(puzzle->snapshotsTaken, 0);
}

TEST_F(AreaDeparture, theSnapshotCoversTheViewport) {
  struct Case {
    int width, height;
  };
  for (Case c : {Case{1024, 683}, Case{1280, 800}, Case{800, 600}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Resized before the arrival, so the scale read further down is the one the snapshot was drawn
    // with.
    stage->resize(c.width, c.height);
    auto screen = dock();
    push(screen);
    push(std::make_shared<BareTalk>());
    const auto& bmp = AreaScreen::drawnBmp();
    ASSERT_TRUE(bmp);
    const double s = ResizableStage::scale;
    // As many pixels as the GPU viewport, over the viewport's design units.
    EXPECT_NEAR(bmp->bitmapData()->width(), gpu().stageWidth(), 1);
    EXPECT_NEAR(bmp->bitmapData()->height(), gpu().stageHeight(), 1);
    // The inverse scale lays the pixels back onto design units. At a scale of 0.5, a bitmap of 512
    // pixels would span 1024 units, from -512 to 512.
    EXPECT_NEAR(bmp->scaleX(), 1 / s, 1e-9);
    EXPECT_NEAR(bmp->scaleY(), 1 / s, 1e-9);
    EXPECT_NEAR(bmp->x(), -512, 0.5);
    EXPECT_NEAR(bmp->y(), -ScreenManager::screenHeight / 2, 0.5);
    EXPECT_EQ(bmp->bitmapData()->getPixel32(0, 0) >> 24, 0xFFu) << "opaque";
    clearStage();
  }
}

TEST_F(AreaDeparture, theSnapshotShownAgainUnderAnotherManagerNeedsOne) {
  auto screen = dock();
  push(screen);
  push(std::make_shared<BareTalk>());
  // This takes the manager from the screen but leaves the bitmap, which the last call can still
  // show.
  clearStage();
  // The area has left: it has no manager of its own.
  ASSERT_FALSE(screen->screenManager);
  rt::TraceCapture traces;
  // With neither a manager of its own nor one passed in, the call leaves a trace and must not hide
  // the GPU stage, or nothing would be visible.
  screen->showDrawnBackground(nullptr);
  EXPECT_TRUE(traces.contains("nothing shown"));
  EXPECT_TRUE(gpu().shown());
  screen->showDrawnBackground(&manager());
  EXPECT_TRUE(snapshotShown());
  EXPECT_FALSE(gpu().shown());
}

}  // namespace
}  // namespace zmtest
