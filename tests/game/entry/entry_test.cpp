// The entry object on a headless application: the screen-size statics from
// construction on, the start-up steps and their timing, the expansion-file
// states, the placement of both display lists, the letterbox switch, the
// life cycle, and the sound mixer and audio fades running every frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/game_session.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_environment.h"
#include "game/zm_minds.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "game/zm_story.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/screens/screens/vector_screen.h"
#include "library/utils/key_log.h"
#include "library/utils/omni_tick.h"
#include "runtime/amf/record.h"
#include "runtime/app/headless.h"
#include "runtime/app/launch.h"
#include "runtime/display/movie_clip.h"
#include "runtime/gpu/bitmap.h"
#include "runtime/store/local_store.h"
#include "tests/game/title/title_art.h"
#include "tests/support/game_statics.h"
#include "tests/support/scratch_store.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using State = ZMGameAnd::State;

// The game's state lives in statics that outlast a test, so the fixture clears them both before
// and after each one.
void resetStatics() { zmtest::resetGameStatics(); }

class EntryTest : public zmtest::CoreFixture {
 protected:
  EntryTest()
      : assets(fs::temp_directory_path() /
               ("zm-entry-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    resetStatics();
    fs::remove_all(assets);
    fs::create_directories(assets);
    // A title that cannot be built ends the game: every tree has its art.
    titletest::writeTree(assets);
  }
  ~EntryTest() override {
    session.reset();
    driver.reset();
    resetStatics();
    fs::remove_all(assets);
  }

  // The default size is the smallest viewport, 1024 × 683, shown at scale 1, so design units and
  // pixels are the same length. Calling this again replaces the running session.
  void start(int w = 1024, int h = 683) {
    session.reset();
    driver.reset();  // one application at a time
    rt::app::HeadlessOptions o;
    o.width = w;
    o.height = h;
    // The driver shares the fixture's clock, so tests can read from it how much time the frames
    // they stepped have taken.
    driver = std::make_unique<rt::app::HeadlessDriver>(o, clock);
    files = std::make_unique<rt::app::ExpansionFiles>(assets);
    GameSession::Options options;
    options.settings.storePublicKey = "a-key";
    options.audioDevice = false;
    session = std::make_unique<GameSession>(driver->app(), *files, options);
  }
  ZMGameAnd& game() { return *session->game(); }
  rt::app::Application& app() { return driver->app(); }
  void step(int n = 1) { driver->step(n); }
  // Frames until the expansion file has been asked for; gives the time then.
  double stepUntilQueried() {
    // The limit of 60 frames is 2 s, well past the 500 ms wait. Reaching it raises no failure
    // here, so callers check the state themselves.
    for (int n = 0; n < 60 && (game().state() == State::Constructed || game().state() == State::Waiting); ++n)
      step();
    return clock->nowMs();
  }
  // Frames until the game runs (the 500 ms wait, then the GPU root report).
  int stepUntilRunning() {
    // It steps before it looks, so the result is the number of frames run, at least 1. After 60
    // frames it records a failure and gives -1, but the calling test goes on.
    for (int n = 1; n <= 60; ++n) {
      step();
      if (game().state() == State::Running) return n;
    }
    ADD_FAILURE() << "the game did not start";
    return -1;
  }
  void write(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    // Parent directories are made on demand, so a test can name a nested path such as
    // "movies/menus/menu.json" directly.
    fs::create_directories((assets / rel).parent_path());
    std::ofstream(assets / rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path assets;
  std::unique_ptr<rt::app::HeadlessDriver> driver;
  std::unique_ptr<rt::app::ExpansionFiles> files;
  std::unique_ptr<GameSession> session;
};

// Headerless float stereo samples: `ms` of a quiet tone.
std::vector<std::uint8_t> pcm(double ms) {
  // There are 44.1 frames in a millisecond at 44,100 Hz. For 100 ms that is 4410 frames, so 8820
  // floats and 35,280 bytes.
  const auto frames = static_cast<std::size_t>(ms * 44.1);
  std::vector<float> samples(frames * 2, 0.25f);
  std::vector<std::uint8_t> bytes(samples.size() * 4);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

TEST_F(EntryTest, ScreenSizeHoldsTheViewportFromConstructionOn) {
  struct Case {
    int w, h;
    double sw, sh;
  };
  // The viewport is kept between 1024 × 683 and 1024 × 768. At 1280 × 800 the window is wider than
  // the lower limit's shape, so it gets 683; a height of 700 lies between the limits and is kept.
  for (Case c : {Case{1280, 800, 1024, 683}, Case{1024, 768, 1024, 768}, Case{1024, 700, 1024, 700}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The previous case's session goes before the statics are cleared, so the sizes read below can
    // only come from the new construction.
    session.reset();
    resetStatics();
    start(c.w, c.h);  // no frame has run: no resize has been handled
    EXPECT_EQ(ScreenManager::screenWidth, c.sw);
    EXPECT_EQ(ScreenManager::screenHeight, c.sh);
    EXPECT_EQ(game().state(), State::Constructed);
    EXPECT_FALSE(game().showBlackBars());
  }
}

TEST_F(EntryTest, TheStoredRecordAliasesAreKnownFromConstructionOn) {
  // With the registry emptied first, the aliases found below must have been registered by start()
  // and not by an earlier test.
  rt::amf::registry().clear();
  start();
  for (const char* alias : {"com.ashgrove.vrim.data.VrimClip", "com.mirrowood.quorvell.data.save.SaveData",
                            "com.mirrowood.quorvell.screens.area.AreaExamineData",
                            "com.mirrowood.quorvell.screens.area.AreaVrimData"}) {
    EXPECT_TRUE(rt::amf::registry().contains(alias)) << alias;
  }
}

TEST_F(EntryTest, CutscenesPlayFromTheInstallDirectoryAsFlv) {
  // This must be read before start(), because constructing the session changes the path for every
  // VideoScreen made afterwards.
  EXPECT_EQ(VideoScreen("intro").videoPath(), "assets-vid-mp4/intro.mp4");  // the screen's own default
  start();
  EXPECT_EQ(VideoScreen("intro").videoPath(), "assets-vid-flv/intro.flv");
}

TEST_F(EntryTest, StartUpWaitsHalfASecondMountsThenStartsTheGpuListAndTheGame) {
  // The probe is read back through AssetManager after mounting, which shows that the mounted
  // directory really is the source of assets.
  write("img/probe.txt", {'o', 'k'});
  rt::TraceCapture traces;
  start(1280, 720);
  EXPECT_EQ(rt::display::currentStage(), session->stage());
  EXPECT_EQ(game().parent(), session->stage().get());

  step();  // the first resize
  const double firstResize = clock->nowMs();
  EXPECT_EQ(game().state(), State::Waiting);
  // More resizes within the 500 ms schedule nothing more.
  app().queueResize(1024, 768);
  step(2);
  app().queueResize(1280, 720);
  // Together with the two frames above this makes 12 frames, about 400 ms after the first resize,
  // so the wait must still be running.
  step(10);
  EXPECT_EQ(game().state(), State::Waiting);
  EXPECT_FALSE(app().gpu().started());
  // Measured from the first resize. If a later resize restarted the wait, the result would be
  // above the upper limit, which allows one frame past 500 ms and a little rounding.
  const double waited = stepUntilQueried() - firstResize;
  EXPECT_GE(waited, 500);  // in the first frame at or after 500 ms
  EXPECT_LT(waited, 500 + rt::FRAME_MS + 1e-6);
  EXPECT_EQ(game().state(), State::Mounted);
  EXPECT_TRUE(app().gpu().started());
  EXPECT_EQ(AssetManager::getStringFromBytes("img/probe.txt"), "ok");
  EXPECT_TRUE(traces.contains("[ZMGameAnd.expansionFilesStatusHandler] Successfully mounted to " +
                              files->mountRoot() + "/"));
  EXPECT_TRUE(traces.contains("Status: Present main: true patch: false"));
  EXPECT_EQ(game().screenManager(), nullptr);  // not before the GPU root exists

  step();  // the GPU root report
  ASSERT_EQ(game().state(), State::Running);
  int queries = 0, starts = 0;
  // Each comparison adds 0 or 1, so these are line counts. One query and one start show that the
  // extra resizes did not schedule the start-up again.
  for (const auto& line : traces.lines()) {
    queries += line.starts_with("[ZMGameAnd.loadObb]");
    starts += line == "[ZMGame.startGame]";
  }
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(starts, 1);

  ScreenManager* manager = game().screenManager();
  ASSERT_NE(manager, nullptr);
  // The screens lie under the letterbox bars, the GPU layers in the GPU root.
  EXPECT_EQ(game().getChildAt(0), manager->display().vectorContainer);
  EXPECT_EQ(manager->display().gpuContainer->parent(), app().gpu().root());
  EXPECT_TRUE(OmniTick::tick().running());
  // The tracks, with their tables and factors.
  EXPECT_TRUE(std::dynamic_pointer_cast<ZMSfx>(Audio::sfx->audioList()));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZMMusic>(Audio::music->audioList()));
  // The speech track has no table, so it can be given files but not ids.
  EXPECT_EQ(Audio::speech->audioList(), nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<ZMEnvironment>(Audio::ambient->audioList()));
  // Played as a file and not by id, so no table volume comes in and the sound's level is the
  // track's own factor.
  write("audio/x.wav", pcm(100));
  auto music = Audio::music->playShortAudioFile("audio/x.wav");
  auto ambient = Audio::ambient->playShortAudioFile("audio/x.wav");
  ASSERT_TRUE(music && ambient);
  EXPECT_DOUBLE_EQ(music->volume(), 0.7);
  EXPECT_DOUBLE_EQ(ambient->volume(), 0.4);
}

TEST_F(EntryTest, BothDisplayListsPutTheDesignOriginAtTheScreenCentre) {
  start();
  stepUntilRunning();
  const ScreenDisplay& display = game().screenManager()->display();
  struct Case {
    int w, h;
  };
  // The sizes cover a window too wide for the viewport, both an exact and an in-between fit, a
  // doubled scale (2048 × 1536) and a portrait window scaled down to 0.75.
  for (Case c : {Case{1280, 720}, Case{1024, 683}, Case{1024, 700}, Case{2048, 1536}, Case{768, 1024}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    app().queueResize(c.w, c.h);
    step();
    const double s = ResizableStage::scale;
    const double vw = ResizableStage::viewportScaled.width, vh = ResizableStage::viewportScaled.height;
    const auto& gpu = app().gpu();
    // The GPU viewport is centred. At 1280 × 720 the scale is 720/683, so it is about 1079.5
    // pixels wide with a margin of about 100 on each side.
    EXPECT_EQ(gpu.viewport(), (rt::Rectangle{(c.w - vw) / 2, (c.h - vh) / 2, vw, vh}));
    EXPECT_EQ(gpu.stageWidth(), vw);
    EXPECT_EQ(gpu.stageHeight(), vh);
    const rt::Point vectorOrigin = display.vectorContainer->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(vectorOrigin.x, c.w / 2.0);
    EXPECT_DOUBLE_EQ(vectorOrigin.y, c.h / 2.0);
    EXPECT_DOUBLE_EQ(display.vectorContainer->scaleX(), s);
    const rt::Point unit = display.vectorContainer->localToGlobal({1, 0});
    EXPECT_NEAR(unit.x - vectorOrigin.x, s, 1e-9);  // one design unit is s pixels
    // The GPU container's global point is in GPU stage coordinates, which start at the viewport's
    // corner. stageToWindow() turns it into window pixels, so that it can be compared with the
    // vector list.
    const rt::Point gpuOrigin = gpu.stageToWindow().transform(display.gpuContainer->localToGlobal({0, 0}));
    EXPECT_NEAR(gpuOrigin.x, c.w / 2.0, 1e-9);
    EXPECT_NEAR(gpuOrigin.y, c.h / 2.0, 1e-9);
    const rt::Point gpuUnit = gpu.stageToWindow().transform(display.gpuContainer->localToGlobal({1, 0}));
    EXPECT_NEAR(gpuUnit.x - gpuOrigin.x, s, 1e-9);
    // The screen size follows the unscaled viewport, in design units, and not the window's pixels.
    EXPECT_EQ(ScreenManager::screenWidth, ResizableStage::viewport.width);
    EXPECT_EQ(ScreenManager::screenHeight, ResizableStage::viewport.height);
  }
}

// A vector screen that paints a white area wider and taller than the
// maximum viewport, centred on the design origin.
class WideScreen final : public VectorScreen {
 public:
  // At 1280 × 720 the area is about 1476 pixels wide and runs past both window edges; at 1024 ×
  // 900 it covers rows 30 to 870. Black found inside it can therefore only be the letterbox.
  WideScreen() { graphic->graphics().beginFill(0xffffff).drawRect(-700, -420, 1400, 840).endFill(); }
};

TEST_F(EntryTest, ScreensScaleAndLetterboxAsTheWindowChanges) {
  start(1280, 720);
  stepUntilRunning();
  game().screenManager()->pushScreen(std::make_shared<WideScreen>());
  struct Case {
    int w, h;
    int bar;  // black bars: at the sides (w) or above and below (h), pixels
    bool sides;
  };
  // 1280 × 720: the viewport is 1024 × 683 at 720/683, 1079.5 pixels wide.
  // 1024 × 900: the viewport is 1024 × 768 at scale 1, 768 pixels high.
  // 1024 × 720: between the limits, no bars.
  for (Case c : {Case{1280, 720, 100, true}, Case{1024, 900, 66, false}, Case{1024, 720, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    app().queueResize(c.w, c.h);
    step(2);
    EXPECT_TRUE(game().showBlackBars());  // a vector screen is on show
    const rt::gpu::Bitmap shot = driver->screenshot();
    ASSERT_EQ(shot.width, c.w);
    // The alpha byte is masked off, so only the colour is compared.
    auto at = [&](int x, int y) { return shot.at(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(c.w / 2, c.h / 2), 0xFFFFFFu);
    if (c.bar == 0) {
      EXPECT_EQ(at(1, 1), 0xFFFFFFu);
      EXPECT_EQ(at(c.w - 2, c.h - 2), 0xFFFFFFu);
    } else if (c.sides) {
      // The samples lie 5 pixels to either side of the bar's edge. The real edge is near 100.26,
      // so x = 95 must be black and x = 105 white, whichever way it is rounded.
      EXPECT_EQ(at(c.bar - 5, c.h / 2), 0u);
      EXPECT_EQ(at(c.w - c.bar + 5, c.h / 2), 0u);
      EXPECT_EQ(at(c.bar + 5, c.h / 2), 0xFFFFFFu);
      // Taken close to the top edge, to show that side bars come without a bar above.
      EXPECT_EQ(at(c.w - c.bar - 5, 2), 0xFFFFFFu);
    } else {
      EXPECT_EQ(at(c.w / 2, c.bar - 5), 0u);
      EXPECT_EQ(at(c.w / 2, c.h - c.bar + 5), 0u);
      // Taken close to the left edge just below the upper bar: a tall window gets no side bars.
      EXPECT_EQ(at(2, c.bar + 5), 0xFFFFFFu);
    }
  }
}

// A screen with a movie, an image and a file that is not in the tree.
class AssetScreen final : public VectorScreen {
 public:
  AssetScreen() { shouldLoad = true; }
  void load() override {
    // The list has to be filled before the base class's load(), which works from it.
    _assetsToLoad = {
        {"menu", "movies/menus/menu.json"}, {"photo", "img/photo.png"}, {"lost", "img/lost.png"}};
    VectorScreen::load();
  }
  void enterStart(const Ptr& old) override {
    VectorScreen::enterStart(old);
    // Set apart from the assets, so a test can tell a screen that was never entered from one
    // entered with an asset missing.
    entered = true;
    menu = getLoadedMovie("menu");
    photo = getLoadedBitmap("photo");
    lost = getLoadedMovie("lost");
  }
  bool entered = false;
  rt::display::DisplayObjectPtr menu, lost;
  std::shared_ptr<rt::display::Bitmap> photo;
};

TEST_F(EntryTest, ScreensLoadTheirAssetsFromTheMountedTreeAndAMissingOneDoesNotHang) {
  // One opaque colour in a 2 × 2 image is enough: reading any pixel back proves that the file was
  // decoded.
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(rt::gpu::encodePng(rt::gpu::Bitmap(2, 2, 0xFF102030), png, error));
  write("img/photo.png", png);
  // The smallest movie that can be recognised: its main symbol has two frames, and totalFrames()
  // below must give the same number.
  const std::string movie = R"({"format": "zm-movie", "version": 1, "main": "Menu", "symbols": {
      "Menu": {"type": "clip", "frames": 2}}})";
  write("movies/menus/menu.json", std::vector<std::uint8_t>(movie.begin(), movie.end()));
  start();
  stepUntilRunning();
  rt::TraceCapture traces;
  auto screen = std::make_shared<AssetScreen>();
  game().screenManager()->pushScreen(screen);
  EXPECT_FALSE(screen->entered);  // the assets come in a later frame
  step();
  ASSERT_TRUE(screen->entered);
  ASSERT_TRUE(screen->menu);
  EXPECT_EQ(std::dynamic_pointer_cast<rt::display::MovieClip>(screen->menu)->totalFrames(), 2);
  ASSERT_TRUE(screen->photo);
  EXPECT_EQ(screen->photo->bitmapData()->getPixel32(1, 1), 0xFF102030u);
  // The missing file leaves a null pointer and a trace line. The screen has still been entered,
  // with its other two assets in place.
  EXPECT_EQ(screen->lost, nullptr);
  EXPECT_TRUE(traces.contains("[AbstractAssetSource.loadImageList] not loaded, left out: lost img/lost.png"));
}

TEST_F(EntryTest, MissingAssetTreeThatCannotBeFetchedIsReportedAndEndsTheRun) {
  // The fixture has already made the directory. Removing it before start() is what makes the
  // expansion file missing.
  fs::remove_all(assets);
  rt::TraceCapture traces;
  start();
  ::testing::internal::CaptureStderr();
  stepUntilQueried();
  EXPECT_EQ(game().state(), State::Downloading);
  // The download is requested in one frame and its failure reported in the next, which is why
  // Downloading can be seen first.
  step();  // the download's report
  // Captured output is collected before any check, so that a failing check cannot leave the
  // capture open.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(game().state(), State::Failed);
  EXPECT_TRUE(app().exitRequested());
  EXPECT_EQ(app().exitCode(), rt::app::EXIT_FAILED);
  EXPECT_TRUE(err.starts_with("zandermoor: the asset tree is missing and cannot be fetched: "));
  EXPECT_NE(err.find(assets.string()), std::string::npos);
  EXPECT_TRUE(traces.contains("Status: Missing main: false patch: false"));
  EXPECT_TRUE(traces.contains("Failed"));
  EXPECT_FALSE(app().gpu().started());
}

// The first screen has nothing to go back to: a title that cannot be built
// ends the game with 1, naming the file.
TEST_F(EntryTest, ATitleWhoseArtIsDamagedEndsTheRunWithOneAndNamesTheFile) {
  write("img/menus/title/title.png", {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'});
  start();
  ::testing::internal::CaptureStderr();
  stepUntilRunning();
  step();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(app().exitRequested());
  EXPECT_EQ(app().exitCode(), rt::app::EXIT_FAILED);
  const std::string told = std::string(TitleScreen::CANNOT_GO_ON_TITLE) + ": " +
                           TitleScreen::CANNOT_GO_ON_TEXT + "img/menus/title/title.png: ";
  EXPECT_NE(err.find("\n" + told), std::string::npos) << err;
}

TEST_F(EntryTest, DownloadStates) {
  fs::remove_all(assets);
  start();
  stepUntilQueried();
  ASSERT_EQ(game().state(), State::Downloading);
  rt::TraceCapture traces;

  game().expansionFilesStateHandler("Downloading");  // other states are ignored
  game().expansionFilesProgressHandler({"50", "5/10", "3s", "1MB/s"});
  EXPECT_EQ(game().state(), State::Downloading);
  EXPECT_FALSE(app().exitRequested());

  game().expansionFilesStateHandler("Paused");  // traced and resumed at once
  EXPECT_TRUE(traces.contains("Paused"));
  EXPECT_TRUE(traces.contains("[ExpansionFiles.download]"));

  // Completed, but still missing: asked again, and downloading again.
  traces.clear();
  game().expansionFilesStateHandler("Completed");
  EXPECT_TRUE(traces.contains("[ZMGameAnd.loadObb]"));
  EXPECT_EQ(game().state(), State::Downloading);
  EXPECT_FALSE(app().gpu().started());

  // Completed and now there: mounted, and only then does the GPU list start.
  titletest::writeTree(assets);
  game().expansionFilesStateHandler("Completed");
  EXPECT_EQ(game().state(), State::Mounted);
  EXPECT_TRUE(app().gpu().started());
  stepUntilRunning();
  EXPECT_FALSE(app().exitRequested());  // the resumed download's old report is no longer heard
}

TEST_F(EntryTest, NoInternetIsReportedAndEndsTheRun) {
  fs::remove_all(assets);
  start();
  stepUntilQueried();
  ::testing::internal::CaptureStderr();
  rt::TraceCapture traces;
  // This ends the run within the call, with no further frame needed.
  game().expansionFilesStateHandler("Failed_Internet");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(traces.contains("Internet required"));
  // The whole of stderr is compared, so nothing else may be printed between the query and the
  // exit.
  EXPECT_EQ(err,
            "zandermoor: the asset tree is missing and cannot be fetched without an Internet connection\n");
  EXPECT_EQ(app().exitCode(), rt::app::EXIT_FAILED);
}

TEST_F(EntryTest, LetterboxSwitchAndLifeCycle) {
  start(1280, 720);
  stepUntilRunning();
  EXPECT_FALSE(game().showBlackBars());
  ASSERT_TRUE(VectorScreen::showHideBlackBars);
  VectorScreen::showHideBlackBars(true);
  EXPECT_TRUE(game().showBlackBars());
  EXPECT_EQ(game().barContainer()->parent(), &game());  // side bars on a wide stage
  VectorScreen::showHideBlackBars(false);
  EXPECT_FALSE(game().showBlackBars());

  EXPECT_TRUE(app().screenKeptAwake());  // activated in the first frame

  std::vector<std::string> order;
  game().saveOpenSlot = [&] { order.push_back(app().exitRequested() ? "save after exit" : "save"); };
  // Minimised and shown again: a pause and a resume, nothing saved, no exit.
  app().queueWindowEvent(rt::app::WindowEvent::Minimized);
  app().queueWindowEvent(rt::app::WindowEvent::Shown);
  app().queueWindowEvent(rt::app::WindowEvent::Hidden);
  step();
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(app().exitRequested());
  EXPECT_TRUE(app().screenKeptAwake());
  // Closed: saved, then the run ends with 0.
  app().close();
  EXPECT_EQ(order, (std::vector<std::string>{"save"}));
  EXPECT_TRUE(app().exitRequested());
  EXPECT_EQ(app().exitCode(), 0);
}

TEST_F(EntryTest, ClosingTheWindowSavesTheOpenSlotToTheStore) {
  const fs::path data = assets.string() + "-data";
  fs::remove_all(data);
  rt::store::setDataDirectory(data);
  rt::store::resetStores();
  SaveData::reset();
  GameData::reset();
  start();
  stepUntilRunning();
  GameData::setSaveSlotID(2);
  app().queueWindowEvent(rt::app::WindowEvent::Minimized);
  step();
  EXPECT_FALSE(app().exitRequested()) << "minimised, it only pauses";
  app().close();
  EXPECT_TRUE(app().exitRequested());
  EXPECT_TRUE(SaveData::slots[2]);
  EXPECT_FALSE(SaveData::slots[1]);

  // The next run reads the slot back from the file.
  rt::store::resetStores();
  SaveData::reset();
  SaveData::loadFromDisk();
  EXPECT_TRUE(SaveData::slots[2]);
  GameData::reset();
  SaveData::reset();
  rt::store::resetStores();
  rt::store::setDataDirectory({});
  fs::remove_all(data);
}

TEST_F(EntryTest, SoundsAndFadesMoveOnEveryFrame) {
  start();
  stepUntilRunning();
  write("audio/short.wav", pcm(100));
  write("audio/long.wav", pcm(2000));

  // The mixer is pumped before every frame: a short list ends and calls back.
  int done = 0;
  Audio::speech->playShortAudioList({std::string("audio/short.wav"), std::string("audio/short.wav")}, 1,
                                    [&] { ++done; });
  // Two files of 100 ms make 200 ms. Three frames are about 100 ms, so the list is still going;
  // after eight frames, about 267 ms, it has ended and has called back once.
  step(3);
  EXPECT_EQ(done, 0);
  step(5);
  EXPECT_EQ(done, 1);

  // The frame handler steps the fades (1/30 s a frame).
  Audio::music->playLongAudioFile("audio/long.wav");
  ASSERT_TRUE(Audio::music->isPlayingLongAudio());
  // A fade of 0.5 s is 15 frames. The music still plays after 14 and has stopped by frame 18.
  Audio::music->fadeOutAndStopLongAudio(0.5);
  step(14);
  EXPECT_TRUE(Audio::music->isPlayingLongAudio());
  step(4);
  EXPECT_FALSE(Audio::music->isPlayingLongAudio());
}

// A case as a slot opening leaves it: an area with its screen, the
// deductions, and the shared video player of the cutscenes.
class OneAreaList final : public AreaList {
 public:
  explicit OneAreaList(std::shared_ptr<AbstractScreen> screen) {
    addArea(0, "dock", std::nullopt, 0, {}, 0);
    setScreen(0, std::move(screen), 1);
  }
};

// The shared player is a static that only VideoScreen and its subclasses can set, so the test
// derives from it to put one in place.
class PlacesThePlayer final : public VideoScreen {
 public:
  static void place(std::shared_ptr<StageVideoPlayer> player) { _stageVideoPlayer = std::move(player); }
};

TEST_F(EntryTest, TheSessionsEndDropsTheCaseAndItsScreens) {
  start();
  stepUntilRunning();
  auto screen = std::make_shared<VideoScreen>("Gate Cutscene");
  auto player = StageVideoPlayer::create();
  GameData::areaList = std::make_shared<OneAreaList>(screen);
  // Building the list also fills the ZMMinds statics, which is why INTRO can be watched just
  // below.
  GameData::mindList = std::make_shared<ZMMinds>();
  PlacesThePlayer::place(player);
  // Weak pointers watch the objects without keeping them alive.
  const std::weak_ptr<AbstractScreen> weakScreen = screen;
  const std::weak_ptr<Mind> weakMind = ZMMinds::INTRO;
  const std::weak_ptr<StageVideoPlayer> weakPlayer = player;
  ZMAreas::AREA_A_Dock = GameData::areaList->byID(0);  // a table's static holds a record too
  const std::weak_ptr<AbstractScreen> weakShared = GameScreens::TALKING();
  // The test gives up its own references, so that from here on only the game's statics hold the
  // screen and the player.
  screen.reset();
  player.reset();
  // If these had expired already, the checks after the session's end would prove nothing.
  ASSERT_FALSE(weakScreen.expired());
  ASSERT_FALSE(weakMind.expired());
  ASSERT_FALSE(weakShared.expired());

  session.reset();
  EXPECT_TRUE(weakScreen.expired()) << "the area's screen went with the session";
  EXPECT_TRUE(weakShared.expired()) << "the shared screens went with the session";
  EXPECT_EQ(ZMAreas::AREA_A_Dock, nullptr);
  EXPECT_TRUE(weakMind.expired());
  EXPECT_TRUE(weakPlayer.expired());
  EXPECT_EQ(GameData::areaList, nullptr);
  EXPECT_EQ(GameData::mindList, nullptr);
  EXPECT_EQ(ZMMinds::ENDING, nullptr);
  EXPECT_EQ(VideoScreen::stageVideoPlayer(), nullptr);
}

// --- The title and the tables ---------------------------------------------

// The title's art and the menu movies in the asset tree.
class EntryWithTitleTest : public EntryTest {
 protected:
  // The base class has made the directory and the `store` member is set up before this body runs,
  // so the art has somewhere to go and the save data resets against the scratch store.
  EntryWithTitleTest() {
    titletest::writeTree(assets);
    SaveData::reset();
    GameData::reset();
  }
  ~EntryWithTitleTest() override {
    // The session is ended here and not left to the base class, because `store` is destroyed
    // before the base destructor runs and the session must not outlive it.
    session.reset();
    GameData::reset();
    SaveData::reset();
  }
  // Null when another kind of screen is on show, so callers check it before use.
  std::shared_ptr<TitleScreen> title() const {
    return std::dynamic_pointer_cast<TitleScreen>(game().screenManager()->currentScreen());
  }
  // A tap on a vector object at its middle, in design units (scale 1 here).
  void tapObject(const rt::display::DisplayObject& object) {
    // The bounds are in window coordinates, but tap() counts from the window's centre, so half the
    // window's size is taken off. In a window 1024 wide, a middle at x = 600 is tapped at 88.
    const rt::Rectangle b = object.getBounds(nullptr);
    driver->tap(b.x + b.width / 2 - app().width() / 2.0, b.y + b.height / 2 - app().height() / 2.0);
    step(2);
  }
  // A const version that hides the base class's game(), so that title() can be const.
  ZMGameAnd& game() const { return *session->game(); }

  zmtest::ScratchStore store{"zm-entry-store"};
};

TEST_F(EntryWithTitleTest, StartUpPushesOneTitleWithNoTransitionAndHandsItTheSetUp) {
  rt::TraceCapture traces;
  start();
  stepUntilRunning();
  ScreenManager* manager = game().screenManager();
  ASSERT_EQ(manager->stackLength(), 1u);
  const auto first = title();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager->lastTransition(), nullptr);
  EXPECT_TRUE(first->isRunning) << "entered within the start";
  EXPECT_EQ(first->frame(), TitleScreen::FRAME_MAIN);
  EXPECT_FALSE(traces.contains("[ZMGame.setupGameData]")) << "no tables before a slot is opened";
  EXPECT_EQ(GameData::areaList, nullptr);
  ASSERT_TRUE(TitleScreen::setupOperation());
  ASSERT_TRUE(OptionsScreen::makeTitleScreen);
}

TEST_F(EntryWithTitleTest, TheSetUpBuildsTheFiveTablesAfreshInTheirOrder) {
  start();
  stepUntilRunning();
  rt::TraceCapture traces;
  ZMGameAnd::setupGameData();
  EXPECT_TRUE(traces.contains("[ZMGame.setupGameData]"));
  const auto areas = std::dynamic_pointer_cast<ZMAreas>(GameData::areaList);
  ASSERT_TRUE(areas);
  EXPECT_TRUE(std::dynamic_pointer_cast<ZMChars>(GameData::charList));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZMClues>(GameData::clueList));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZMMinds>(GameData::mindList));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZMStory>(GameData::story));
  // The characters' chemistry answers lead to the area table built just before.
  EXPECT_EQ(ZMAreas::MINIGAME_Chem, areas->byID(ZMAreas::ID_MINIGAME_Chem));
  // A visit changes currentAreaID, so the -1 found after the second set-up shows that no progress
  // was carried over.
  areas->visitArea(3);
  // Holding the old screen and the old table keeps their addresses in use, so a new object cannot
  // compare equal to them by chance.
  const auto oldDock = areas->byID(0)->screen;
  ZMGameAnd::setupGameData();
  EXPECT_NE(GameData::areaList, areas);
  EXPECT_EQ(GameData::areaList->currentAreaID, -1) << "every call replaces the whole case";
  EXPECT_NE(GameData::areaList->byID(0)->screen, oldDock);
}

TEST_F(EntryWithTitleTest, QuittingFromTheOptionsGoesToANewTitleOnAClearedStack) {
  start();
  stepUntilRunning();
  const auto first = title();
  ASSERT_TRUE(first);
  ScreenManager* manager = game().screenManager();
  manager->pushScreen(GameScreens::OPTIONS());
  // One second of frames lets the options screen finish coming in before its button is looked up.
  step(30);
  // If the menu graphic is missing this gives null, and the test stops at the assertion instead of
  // crashing.
  auto quit = GameScreens::OPTIONS()->menuGraphic()
                  ? GameScreens::OPTIONS()->menuGraphic()->getChildByName("quitButton")
                  : nullptr;
  ASSERT_TRUE(quit);
  tapObject(*quit);
  auto box = GameScreens::OPTIONS()->quitDialogue();
  ASSERT_TRUE(box && box->box());
  tapObject(*box->box()->getChildByName("yesButton"));

  ASSERT_EQ(manager->stackLength(), 1u);
  const auto later = title();
  ASSERT_TRUE(later);
  // `first` is still held here, so a different pointer really means a different title.
  EXPECT_NE(later, first);
  EXPECT_EQ(manager->lastTransition(), nullptr);
  step(2);
  EXPECT_TRUE(later->isRunning);

  // The later title opens slots with the entry's set-up.
  rt::TraceCapture traces;
  later->gotoFrame(TitleScreen::FRAME_SLOTS);
  step(1);
  for (int tap = 0; tap < 2; ++tap) {
    // The slot constants are already measured from the screen's centre, as tap() expects, so
    // nothing is subtracted here.
    driver->tap(titletest::kSlotX[0] + 60, titletest::kSlotY + 30);
    step(30);
  }
  EXPECT_TRUE(traces.contains("[ZMGame.setupGameData]"));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZMAreas>(GameData::areaList));
}

TEST_F(EntryTest, TheSessionLeavesNothingBehind) {
  start();
  stepUntilRunning();
  session.reset();
  EXPECT_EQ(rt::display::currentStage(), nullptr);
  // Any handler the session had left on the application would be called in these frames.
  step(3);  // frames with the application alone
  // The application may also go first: the session then touches nothing of it.
  start();
  // One frame handles the first resize, so the session goes down with its 500 ms wait still
  // pending.
  step();
  // The reverse of the fixture's usual order: the application and the files go first, and the
  // session's destructor must manage without either.
  driver.reset();
  files.reset();
  session.reset();
}

}  // namespace
