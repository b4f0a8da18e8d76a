/*
 * Carries the game from process start to the title screen and handles its end. The first stage
 * resize starts a timer, after which the expansion file is looked up and either mounted or
 * downloaded; mounting leads to the GPU display, and the GPU root's creation starts the game, with
 * state_ marking the steps. The title screen receives setupGameData, so the data tables are built
 * later, not during start-up. From then on resizes place both display layers, frames drive the
 * audio, and deactivation saves and exits.
 */
#include "game/zm_game_and.h"

#include <cstdio>

#include "framework/data/areas/area_examine_data.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/area/area_vrim_data.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/video/video_screen.h"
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
#include "library/assets/sources/file_asset_source.h"
#include "library/audio/audio.h"
#include "library/screens/screens/vector_screen.h"
#include "library/utils/key_log.h"
#include "library/utils/omni_tick.h"
#include "library/vrim/export/vrim_formatter.h"
#include "runtime/app/launch.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

// Creation has two phases because the set-up relies on virtual overrides, which a base constructor
// cannot reach, and startGame uses shared_from_this, which needs a shared_ptr to own the object
// already.
std::shared_ptr<ZMGameAnd> ZMGameAnd::create(rt::app::Application& app, rt::app::ExpansionFiles& files,
                                             Settings settings) {
  auto host = std::make_unique<AppStageHost>(app);
  std::shared_ptr<ZMGameAnd> game(new ZMGameAnd(std::move(host), app, files, std::move(settings)));
  game->setUpStage();  // the stage-scaling base, through the override of updateScales
  game->construct();
  return game;
}

// The base is initialised first and takes the host by reference. Moving the unique_ptr into host_
// afterwards changes the owner but not the address, so that reference stays valid.
ZMGameAnd::ZMGameAnd(std::unique_ptr<AppStageHost> host, rt::app::Application& app,
                     rt::app::ExpansionFiles& files, Settings settings)
    : ResizableStage(*host, DESIGN_WIDTH, DESIGN_HEIGHT, MAX_WIDTH, MAX_HEIGHT),
      host_(std::move(host)),
      app_(app),
      files_(files),
      settings_(std::move(settings)) {}

// A game that never reached startGame has no _screenManager, and therefore nothing on the GPU root
// to take off.
ZMGameAnd::~ZMGameAnd() {
  // Every listener on the application, the expansion files and the GPU list
  // is bound to alive_, and the bar switch holds this object weakly; those
  // services may be gone already, so they are touched only while the
  // application still runs.
  alive_.end();
  ResizableStage::resize.remove(resizeKey_);
  if (_screenManager && rt::app::current() == &app_)
    app_.gpu().root()->removeChild(*_screenManager->display().gpuContainer);
}

void ZMGameAnd::construct() {
  setShowBlackBars(false);
  registerClassAliases();
  // Cutscenes play from the install directory, not from the asset tree.
  VideoScreen::videoSource = VIDEO_FOLDER;
  VideoScreen::videoExtension = VIDEO_EXTENSION;
  // Every change is saved as it happens; this catches what waits for the
  // next area arrival (options, hints, solved puzzles).
  if (!saveOpenSlot) saveOpenSlot = [] { GameData::saveToSlot(); };
  rt::trace("[ZMGameAnd] runtime", rt::app::Application::playerType(), "SDL",
            rt::app::Application::platformVersion());
  app_.activate.add(alive_.bind([this] { handleActivate(); }));
  app_.deactivate.add(alive_.bind([this] { handleDeactivate(); }));
}

void ZMGameAnd::registerClassAliases() {
  // The aliases are part of the stored formats, registered in this order.
  VrimFormatter::registerClasses();
  SaveData::registerClassAlias();
  AreaExamineData::registerClassAlias();
  AreaVrimData::registerClassAlias();
}

// The base recalculates the viewport first; copying before that would hand the screens the old
// size. The targets are static, so this also works during setUpStage, before a ScreenManager
// exists.
void ZMGameAnd::updateScales() {
  ResizableStage::updateScales();
  ScreenManager::screenWidth = viewport.width;
  ScreenManager::screenHeight = viewport.height;
}

void ZMGameAnd::onStageResize(const ResizeEvent* event) {
  if (!_resized) {
    state_ = State::Waiting;
    // The timer carries the alive_ token, so it does not call into a game destroyed during the
    // delay.
    rt::setTimeout(
        OBB_DELAY_MS, [this] { loadObb(); }, alive_.token());
  }
  ResizableStage::onStageResize(event);
}

// --- The expansion file ------------------------------------------------------

void ZMGameAnd::loadObb() {
  // Also entered again after a completed download, so that the files' status is asked afresh
  // before mounting.
  state_ = State::Querying;
  rt::trace("[ZMGameAnd.loadObb] main", MAIN_VERSION, "patch", PATCH_VERSION);
  expansionFilesStatusHandler(files_.status(MAIN_VERSION, PATCH_VERSION));
}

// Only the main file decides between mounting and downloading; the patch file's presence is traced
// and nothing more.
void ZMGameAnd::expansionFilesStatusHandler(const rt::app::ExpansionFiles::Status& status) {
  rt::trace("Status:", status.text, "main:", status.mainPresent, "patch:", status.patchPresent);
  if (status.mainPresent) {
    const std::string root = files_.mountRoot();
    rt::traceLine("[ZMGameAnd.expansionFilesStatusHandler] Successfully mounted to " + root + "/");
    AssetManager::setAssetSource(std::make_shared<FileAssetSource>(root + "/", false));
    state_ = State::Mounted;
    firstStartGpuDisplay();
    return;
  }
  state_ = State::Downloading;
  // The flag keeps a second pass from adding the listeners twice. They go in before download() is
  // called, so a state reported at once is not missed.
  if (!listeningForDownload_) {
    listeningForDownload_ = true;
    // These listeners take an argument and check the token by hand: once it has expired, the
    // captured this must not be touched.
    auto tok = alive_.token();
    progressKey_ = files_.onProgress.add([this, tok](rt::app::ExpansionFiles::Progress p) {
      if (!tok.expired()) expansionFilesProgressHandler(p);
    });
    stateKey_ = files_.onState.add([this, tok](std::string s) {
      if (!tok.expired()) expansionFilesStateHandler(s);
    });
  }
  files_.download(settings_.storePublicKey);
}

// Does nothing when no listeners are registered, so failStart can call it whatever the state.
void ZMGameAnd::stopListeningForDownload() {
  if (!listeningForDownload_) return;
  listeningForDownload_ = false;
  files_.onProgress.remove(progressKey_);
  files_.onState.remove(stateKey_);
}

// States are matched by their exact text, and a state not listed here is ignored.
void ZMGameAnd::expansionFilesStateHandler(const std::string& state) {
  if (state == "Completed") {
    // Clearing the listeners first lets the status handler register them anew if the main file is
    // still absent and the download has to start again.
    stopListeningForDownload();
    loadObb();
  } else if (state == "Paused") {
    rt::traceLine("Paused");
    // A pause is not left standing: the download is resumed at once.
    files_.resume();
  } else if (state == "Failed") {
    rt::traceLine("Failed");
    failStart("the asset tree is missing and cannot be fetched: " +
              (files_.failureReason().empty() ? std::string("the download failed") : files_.failureReason()));
  } else if (state == "Failed_Internet") {
    rt::traceLine("Internet required");
    failStart("the asset tree is missing and cannot be fetched without an Internet connection");
  }
}

void ZMGameAnd::expansionFilesProgressHandler(const rt::app::ExpansionFiles::Progress& p) {
  rt::trace("[ZMGameAnd.expansionFilesProgressHandler]", p.percent, p.progress, p.timeRemaining, p.speed);
}

// Ends the run: the reason goes to stderr after the program's name and the process exits with the
// failure code.
void ZMGameAnd::failStart(const std::string& why) {
  stopListeningForDownload();
  state_ = State::Failed;
  std::fprintf(stderr, "%s: %s\n", settings_.program.c_str(), why.c_str());
  app_.exit(rt::app::EXIT_FAILED);
}

// --- The GPU display list and the running game ---------------------------

void ZMGameAnd::firstStartGpuDisplay() {
  rt::trace("[ZMGameAnd.firstStartGpuDisplay]");
  // The scaled viewport, moved from stage-centred to stage-pixel coordinates.
  const rt::Rectangle& vs = viewportScaled;
  auto& gpu = app_.gpu();
  // With a stage 1000 wide starting at -500 and a scaled viewport 800 wide starting at -400, the
  // viewport begins at pixel 100. placeLayers reaches the same value as (1000 - 800) / 2.
  gpu.setViewport({vs.x - stageArea.x, vs.y - stageArea.y, vs.width, vs.height});
  gpu.setStageSize(vs.width, vs.height);
  // Registered before start(), so the root's creation cannot go by unheard.
  rootKey_ = gpu.rootCreated.add(alive_.bind([this] { onGpuRootCreated(); }));
  gpu.start();
}

// Works once: it removes its own listener, so another root creation would not start the game a
// second time.
void ZMGameAnd::onGpuRootCreated() {
  app_.gpu().rootCreated.remove(rootKey_);
  startGame();
}

void ZMGameAnd::startGame() {
  rt::trace("[ZMGame.startGame]");
  state_ = State::Running;
  OmniTick::tick().start();
  KeyLog::init(app_.keyDown);
  addKeyChecks();

  // The screen manager loads images through this callback, which relies on the asset source set
  // when the expansion file was mounted.
  _screenManager = std::make_unique<ScreenManager>(
      [](const ScreenManager::AssetList& ids, std::function<void(ScreenManager::LoadedAssets)> done) {
        AssetManager::loadImageList(ids, std::move(done));
      });
  const ScreenDisplay& display = _screenManager->display();
  // At the bottom, so that the letterbox bars stay above every screen.
  addChildAt(display.vectorContainer, 0);
  app_.gpu().root()->addChild(display.gpuContainer);

  // The resize that began the start-up came before these containers existed, so they are placed by
  // hand once; the listener covers later resizes.
  onResize();
  resizeKey_ = ResizableStage::resize.add(alive_.bind([this] { onResize(); }));

  setShowBlackBars(false);
  // The hook is static and can outlive the game. A strong pointer in it would keep the game alive,
  // while the weak one turns the call into a no-op after its end.
  std::weak_ptr<ZMGameAnd> weak = std::static_pointer_cast<ZMGameAnd>(shared_from_this());
  VectorScreen::showHideBlackBars = [weak](bool show) {
    if (auto game = weak.lock()) game->showHideBlackBars(show);
  };

  // The tracks are in place before the title screen is pushed. Speech is the one track created
  // without an audio list.
  Audio::sfx = std::make_shared<AudioTrack>(std::make_shared<ZMSfx>());
  Audio::music = std::make_shared<AudioTrack>(std::make_shared<ZMMusic>(), 0.7);
  Audio::speech = std::make_shared<AudioTrack>();
  Audio::ambient = std::make_shared<AudioTrack>(std::make_shared<ZMEnvironment>(), 0.4);

  TitleScreen::makerSiteAddress = settings_.makerSiteAddress;
  TitleScreen::sponsorSiteAddress = settings_.sponsorSiteAddress;
  // Quitting from the options makes a later title screen, which keeps the
  // set-up operation the first one was given.
  OptionsScreen::makeTitleScreen = [] { return std::make_shared<TitleScreen>(); };
  // Passes the set-up as a function for the title screen to run; no character, clue or area table
  // has been built by this point.
  _screenManager->pushScreen(std::make_shared<TitleScreen>(&ZMGameAnd::setupGameData));

  addEventListener(rt::display::EventType::EnterFrame, this, [this](rt::display::Event&) { onEnterFrame(); });
}

// Replaces all five registry entries, and the constructors point their record statics at the new
// tables. Pointers to records of the previous tables must not be taken for current ones
// afterwards.
void ZMGameAnd::setupGameData() {
  rt::trace("[ZMGame.setupGameData]");
  // Each table is in the registry before the next is built: the character
  // table takes the chemistry puzzle's screen from the area table.
  GameData::areaList = std::make_shared<ZMAreas>();
  GameData::charList = std::make_shared<ZMChars>();
  // May follow the characters because their table uses clue ids only, never clue records.
  GameData::clueList = std::make_shared<ZMClues>();
  GameData::mindList = std::make_shared<ZMMinds>();
  GameData::story = std::make_shared<ZMStory>();
}

// Records are shared between the registry's tables and the statics, so both have to let go before
// they can be freed.
void ZMGameAnd::clearGameData() {
  GameData::reset();
  ZMAreas::resetStatics();
  ZMChars::resetStatics();
  ZMClues::resetStatics();
  ZMMinds::resetStatics();
  ZMStory::resetStatics();
}

void ZMGameAnd::onResize() { placeLayers(app_.gpu(), _screenManager ? &_screenManager->display() : nullptr); }

// The two layers use different origins. For a 1000 by 600 stage and an 800 by 600 viewport, the
// vector layer goes to x 500 on the stage and the GPU layer to x 400 inside a viewport that starts
// at 100, so their centres coincide.
void ZMGameAnd::placeLayers(rt::gpu::Stage& gpu, const ScreenDisplay* display) {
  const double sw = stageArea.width, sh = stageArea.height;
  const double vw = viewportScaled.width, vh = viewportScaled.height;
  gpu.setViewport({(sw - vw) / 2, (sh - vh) / 2, vw, vh});
  gpu.setStageSize(vw, vh);
  // Without a screen manager only the GPU viewport and stage size are updated.
  if (!display) return;
  display->vectorContainer->setX(sw / 2);
  display->vectorContainer->setY(sh / 2);
  display->vectorContainer->setScaleX(scale);
  display->vectorContainer->setScaleY(scale);
  display->gpuContainer->setX(vw / 2);
  display->gpuContainer->setY(vh / 2);
  display->gpuContainer->setScale(scale);
}

void ZMGameAnd::showHideBlackBars(bool show) { setShowBlackBars(show); }

void ZMGameAnd::onEnterFrame() { Audio::update(); }

void ZMGameAnd::handleActivate() { app_.setKeepAwake(true); }

void ZMGameAnd::handleDeactivate() {
  if (app_.exitRequested()) return;  // already ending (several window changes in one frame)
  rt::trace("[ZMGameAnd.handleDeactivate] saving and exiting");
  // Saving comes before the exit request, since losing the foreground ends the whole run and does
  // not merely pause it.
  if (saveOpenSlot) saveOpenSlot();
  app_.exit(0);
}
