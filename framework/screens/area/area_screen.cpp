// AreaScreen, in sections: the screen types; the one-time set-up and the
// statics; loading and unloading; arrival (enterStart, enterFinish);
// departure (exitStart, exitFinish); the menu bar; drawing and the
// snapshot; walk mode; the story check and autosave; the menu-bar buttons
// and the map's pick; examining; characters and walking.
#include "framework/screens/area/area_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/audio/sfx.h"
#include "framework/data/areas/area_examine_data.h"
#include "framework/data/game_data.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/area/walking_transition.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/map/map_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "library/screens/transitions/fade_out_in_cover.h"
#include "library/screens/transitions/slide_in.h"
#include "library/utils/filter_utils.h"
#include "library/vrim/export/vrim_formatter.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "library/vrim/player/vrim_solo.h"
#include "runtime/amf/record.h"
#include "runtime/app/application.h"
#include "runtime/core/byte_array.h"
#include "runtime/core/random.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"
#include "runtime/display/movie_file.h"

// ---- The screen types.

namespace {

// The three atlases an area can have, by the name their files carry.
enum AtlasKind { kBackAtlas = 0, kAnimAtlas = 1, kForeAtlas = 2 };
// Indexed by AtlasKind, so the names must stay in the enum's order. readAreaFiles appends one to
// an area's path stem, and its local array of three and its loop have to grow along with both.
constexpr const char* kAtlasNames[] = {"Back", "Anim", "Fore"};

}  // namespace

// The back layer always draws from the Back atlas; the anim layer from
// animFrom; the character, game, hint, move and menu layers from restFrom.
// An atlas is read when some layer draws from it.
struct AreaScreen::TypeRow {
  // The value typeRow compares with the area record's screenType.
  std::int32_t type;
  AtlasKind animFrom;
  AtlasKind restFrom;

  // TYPE_FORE_IN_BACK, for example, has its anim layer on Anim and the rest on Back, so this is
  // true for Back and Anim and false for Fore, and readAreaFiles skips the Fore file.
  bool reads(AtlasKind atlas) const { return atlas == kBackAtlas || animFrom == atlas || restFrom == atlas; }
};

namespace {

// The menu-bar buttons that carry click listeners.
constexpr const char* kMenuButtons[] = {"backButton", "map", "caseFiles", "options"};

// Null when no application is current. The callers test for that and then work without a GPU
// stage.
rt::gpu::Stage* gpuStage() {
  auto* app = rt::app::current();
  return app ? &app->gpu() : nullptr;
}

// A scale of zero or below counts as 1, which keeps the divisions by it in placeDrawnBmp from
// dividing by zero.
double stageScale() { return ResizableStage::scale > 0 ? ResizableStage::scale : 1; }

// The GPU viewport in pixels: the GPU stage's size (what a readback gives),
// or the designed viewport at the stage's scale when there is no stage.
std::pair<int, int> gpuViewportPixels() {
  if (auto* gpu = gpuStage(); gpu && gpu->stageWidth() > 0 && gpu->stageHeight() > 0) {
    return {static_cast<int>(std::lround(gpu->stageWidth())),
            static_cast<int>(std::lround(gpu->stageHeight()))};
  }
  const double s = stageScale();
  return {static_cast<int>(std::lround(ScreenManager::screenWidth * s)),
          static_cast<int>(std::lround(ScreenManager::screenHeight * s))};
}

// The snapshot's pixels from a readback of the same size, in one pass: each
// pixel laid over black (the snapshot is opaque), through the colour
// matrix (clamped to 0..255 as a colour filter is), then red, green and
// blue times k. Tables make it cheap: the matrix's products for every byte
// value in 16.16 fixed point, and the multiplier for every clamped sum.
class SnapshotPass {
 public:
  // A clamped sum runs from 0 to 255 << 16 and is looked up after a shift by 8, so the largest
  // index is 65280 and the table needs 65281 entries.
  SnapshotPass(const rt::display::ColorMatrixFilter& f, double k) : k_(k), times_(kTop / 256 + 1) {
    for (int c = 0; c < 3; ++c) {
      // A matrix row has five numbers: the factors for red, green, blue and alpha, then the
      // offset. The fourth row, for the alpha output, is not read because the result is opaque.
      const auto* row = &f.matrix[static_cast<std::size_t>(c * 5)];
      // Every pixel is opaque: the alpha column joins the offset.
      const double offset = row[3] * 255 + row[4];
      // A channel's sum takes one entry from each of the three columns, so the offset is put in
      // the first column alone and is counted once.
      for (int j = 0; j < 3; ++j)
        for (int v = 0; v < 256; ++v) products_[c * 3 + j][v] = fixed(row[j] * v + (j == 0 ? offset : 0));
    }
    const double kk = std::clamp(k, 0.0, 255.0);
    // Index i stands for the channel value i / 256, which keeps eight bits of fraction until the
    // multiplication. With k = 0.5, entry 25600 is 100 * 0.5 + 0.5, floored to 50.
    for (std::size_t i = 0; i < times_.size(); ++i)
      times_[i] =
          static_cast<std::uint8_t>(std::min(255.0, std::floor(static_cast<double>(i) / 256 * kk + 0.5)));
  }
  // Lets snapshotPass see whether the kept tables still match the multiplier it is asked for.
  double k() const { return k_; }

  // The bitmap must already have the readback's size. On a mismatch nothing is written and the old
  // pixels stay, which is why drawToBackground calls fitDrawnBmp first.
  void apply(const rt::gpu::Bitmap& shot, rt::display::BitmapData& data) const {
    std::uint32_t* out = data.pixels();
    if (!out || data.width() != shot.width || data.height() != shot.height) return;
    for (int y = 0; y < shot.height; ++y) {
      // Rows of the readback follow each other without padding, while the target's rows are
      // stride() pixels apart, so the two row starts are worked out separately.
      const std::uint32_t* from =
          shot.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width);
      std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y) * data.stride();
      for (int x = 0; x < shot.width; ++x) {
        // Premultiplied: over black the channels stay as they are.
        const std::uint32_t p = from[x];
        const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        to[x] = 0xFF000000u | channel(0, r, g, b) << 16 | channel(1, r, g, b) << 8 | channel(2, r, g, b);
      }
    }
    data.markChanged();
  }

 private:
  // The channel value 255 in 16.16 fixed point, the upper limit of a sum.
  static constexpr std::int32_t kTop = 255 << 16;
  static std::int32_t fixed(double v) {
    // The clamp comes before the conversion so that an entry fits 32 bits: 16000 * 65536 is
    // 1048576000.
    return static_cast<std::int32_t>(std::lround(std::clamp(v, -16000.0, 16000.0) * 65536));
  }
  // Sums the row's three products, clamps, then applies the multiplier. With an identity row and
  // red 200 the sum is 200 << 16, the index is 51200, and k = 0.5 gives floor(100.5) = 100. The
  // clamp comes before the lookup, both to act like a colour filter and to keep the index inside
  // the table.
  std::uint32_t channel(int c, std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
    std::int32_t v = products_[c * 3][r] + products_[c * 3 + 1][g] + products_[c * 3 + 2][b];
    v = v < 0 ? 0 : (v > kTop ? kTop : v);
    return times_[static_cast<std::size_t>(v >> 8)];
  }

  double k_;
  std::int32_t products_[9][256];
  std::vector<std::uint8_t> times_;
};

// The pass for the snapshot's colour adjustment and a darkening, kept while
// the darkening stays the same.
const SnapshotPass& snapshotPass(double k) {
  // A single pass is kept, so a change of multiplier, as between two areas with different
  // snapshotBrightness, rebuilds the tables. The reference returned earlier is dead after that, so
  // use it at once.
  static std::unique_ptr<SnapshotPass> pass;
  // Comparing doubles exactly is enough here: the same area yields the same product each time, and
  // a difference costs no more than a rebuild.
  if (!pass || pass->k() != k) {
    pass = std::make_unique<SnapshotPass>(
        FilterUtils::adjustColorFilter(AreaScreen::kSnapshotBrightness, AreaScreen::kSnapshotContrast,
                                       AreaScreen::kSnapshotSaturation, AreaScreen::kSnapshotHue),
        k);
  }
  return *pass;
}

// The area of an id; none for a negative id or without a table.
std::shared_ptr<Area> areaByID(std::int64_t id) {
  // The sign is tested before the cast, since -1 would turn into the id 4294967295. Parent ids
  // rely on this: a negative one means no parent.
  return id >= 0 && GameData::areaList ? GameData::areaList->byID(static_cast<std::uint32_t>(id)) : nullptr;
}

}  // namespace

// The rows are static, so type_ can keep the pointer without owning it. Null means an unknown
// screen type, which readAreaFiles treats as a failed load.
const AreaScreen::TypeRow* AreaScreen::typeRow(std::int32_t screenType) {
  static constexpr TypeRow kTypeRows[] = {
      {TYPE_ALL_IN_ONE, kBackAtlas, kBackAtlas},   {TYPE_SEPARATE, kAnimAtlas, kForeAtlas},
      {TYPE_ANIM_IN_BACK, kBackAtlas, kForeAtlas}, {TYPE_ANIM_IN_FORE, kForeAtlas, kForeAtlas},
      {TYPE_FORE_IN_BACK, kAnimAtlas, kBackAtlas},
  };
  for (const TypeRow& row : kTypeRows)
    if (row.type == screenType) return &row;
  return nullptr;
}

// May return null for an atlas the area's type does not read. buildLayers asks for the atlases
// named in the type row, and those were loaded.
std::shared_ptr<TextureCache> AreaScreen::cacheOf(int atlas) const {
  switch (atlas) {
    case kAnimAtlas:
      return _animCache;
    case kForeAtlas:
      return _foreCache;
    default:
      return _backCache;
  }
}

// ---- The one-time set-up and the statics.

void AreaScreen::setUpOnce() {
  // The two parts of the set-up have their own guards. If the clip cannot be made, the next screen
  // constructed tries again without registering the aliases a second time.
  if (!_examineTapAnimation) {
    auto clip = std::dynamic_pointer_cast<rt::display::MovieClip>(
        rt::display::instantiateBuiltin("ExamineTapAnimation"));
    if (clip) {
      clip->stop();
      // An effect only: a press where the ring still plays goes through it
      // to the scene.
      clip->setMouseEnabled(false);
      clip->setMouseChildren(false);
      // The clip owns its frame script, so a strong pointer captured in the script would make the
      // clip keep itself alive for good.
      std::weak_ptr<rt::display::MovieClip> weak = clip;
      // On its last frame the ring stops and leaves the display. playExamineTap puts it back and
      // restarts it from frame 1.
      clip->setFrameScript(clip->totalFrames(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->stop();
        if (auto parent = self->parentShared()) parent->removeChild(self.get());
      });
      _examineTapAnimation = std::move(clip);
    } else {
      rt::trace("[AreaScreen] the built-in movie has no ExamineTapAnimation clip");
    }
  }
  // Runs from the constructor, so the names are registered before load reads an area's Amf data.
  if (!_aliasesRegistered) {
    AreaExamineData::registerClassAlias();
    AreaVrimData::registerClassAlias();
    rt::amf::registry().addTypeName<rt::ByteArray>("vector.utils.ByteArray");
    VrimFormatter::registerClasses();
    _aliasesRegistered = true;
  }
}

void AreaScreen::resetStatics() {
  showHints = true;
  _mapEnabled = false;
  _selectingMove = false;
  if (_drawnBmp) {
    if (auto parent = _drawnBmp->parentShared()) parent->removeChild(_drawnBmp.get());
  }
  _drawnBmp.reset();
  _examineTapAnimation.reset();
  _aliasesRegistered = false;
  lastBuiltAreaID_.reset();
  wentBackToOther_ = false;
}

AreaScreen::AreaScreen() {
  shouldLoad = true;
  setUpOnce();
}

AreaScreen::~AreaScreen() {
  // exitStart normally takes this listener off. Here it covers a screen destroyed while still
  // showing.
  ResizableStage::resize.remove(this);
  // layers() yields pointers to the player members themselves, some of which may be null. That is
  // why the players are tested through *player, and why destroyLayers can reset the members in the
  // same loop.
  for (auto* player : layers())
    if (*player) (*player)->destroy();
  if (_examineBox) _examineBox->destroy();
  releaseAreaFiles();
}

// ---- Loading and unloading.

void AreaScreen::load() {
  releaseAreaFiles();
  loadFailed_ = true;
  failedFile_.clear();
  boxMovieName_.clear();
  if (auto record = area.lock()) {
    if (record->boxGraphicMovie) {
      boxMovieName_ = *record->boxGraphicMovie;
      _assetsToLoad[boxMovieName_] = std::string(AssetManager::kMovieFolder) + boxMovieName_;
    }
    if (!_drawnBmp) {
      const auto [w, h] = gpuViewportPixels();
      fitDrawnBmp(w, h);
    }
    loadFailed_ = !readAreaFiles(*record);
    if (loadFailed_) rt::trace("[AreaScreen.load] the area", record->name, "cannot be built");
  } else {
    rt::trace("[AreaScreen.load] the screen has no area record", traceName());
  }
  if (loadFailed_) {
    // Nothing to show: the load completes at once and the arrival goes back.
    _assetsToLoad.clear();
    boxMovieName_.clear();
  }
  GpuScreen::load();
}

bool AreaScreen::readAreaFiles(const Area& record) {
  const TypeRow* row = typeRow(record.screenType);
  if (!row) {
    ZM_CONTRACT(false, "[AreaScreen.load]", "the area " + record.name + " has no screen type");
    return false;
  }
  const std::string stem = "img/areas/" + record.name + "/" + record.name;
  failedFile_ = stem + "Vrim.amf";
  auto data = AreaVrimData::getFromAmfFile(failedFile_);
  if (!data) return false;
  std::shared_ptr<rt::gpu::TextureAtlas> atlases[3];
  for (AtlasKind kind : {kBackAtlas, kAnimAtlas, kForeAtlas}) {
    if (!row->reads(kind)) continue;
    failedFile_ = stem + kAtlasNames[kind];
    atlases[kind] = VrimSolo::loadAtlas(failedFile_);
    if (atlases[kind]) continue;
    for (auto& made : atlases)
      if (made) made->dispose();
    return false;
  }
  failedFile_.clear();
  const std::vector<std::string> prefixes{kBackPrefix, kAnimPrefix, kForePrefix};
  auto cacheFor = [&](const std::shared_ptr<rt::gpu::TextureAtlas>& atlas) {
    return atlas ? std::make_shared<TextureCache>(atlas, prefixes) : nullptr;
  };
  type_ = row;
  _vrimData = std::move(data);
  _backAtlas = atlases[kBackAtlas];
  _animAtlas = atlases[kAnimAtlas];
  _foreAtlas = atlases[kForeAtlas];
  _backCache = cacheFor(_backAtlas);
  _animCache = cacheFor(_animAtlas);
  _foreCache = cacheFor(_foreAtlas);
  return true;
}

// Can be called repeatedly, also with nothing loaded: load, unload and the destructor all do so. A
// null type_ and _vrimData are what enterStart takes as the sign that there is nothing to build.
void AreaScreen::releaseAreaFiles() {
  for (auto* atlas : {&_backAtlas, &_animAtlas, &_foreAtlas}) {
    if (*atlas) (*atlas)->dispose();
    atlas->reset();
  }
  _backCache.reset();
  _animCache.reset();
  _foreCache.reset();
  _vrimData.reset();
  type_ = nullptr;
}

void AreaScreen::unload() {
  GpuScreen::unload();
  releaseAreaFiles();
  // exitStart sets this when a menu opens over the area. An unloaded screen must not keep it.
  runInBackground = false;
}

// ---- Arrival.

void AreaScreen::enterStart(const Ptr& oldScreen) {
  rt::trace("[AreaScreen.enterStart]", traceName());
  GpuScreen::enterStart(oldScreen);
  if (_drawnBmp) {
    if (auto parent = _drawnBmp->parentShared()) {
      parent->removeChild(_drawnBmp.get());
      if (auto* gpu = gpuStage()) gpu->show();
    }
  }
  auto record = area.lock();
  if (!record || !_vrimData || !type_) {
    loadFailed_ = true;
    goBackUnbuilt(oldScreen);
    return;
  }
  lastBuiltAreaID_ = record->id;
  wentBackToOther_ = false;
  if (!boxMovieName_.empty()) _examineBoxGraphic = getLoadedMovie(boxMovieName_);
  buildLayers(*record);

  if (_examineBoxGraphic) {
    _examineBox = std::make_shared<CentralBox>(
        _examineBoxGraphic, record->examineAudio, record->examineAudioPath,
        [this](std::uint32_t page) { handleExamine(page); }, [this] { handleExamineEnd(); });
  }
  if (_menuPlayer) _menuPlayer->graphic->setVisible(false);
  setMapEnabled(mapClueFound());
  if (_movePlayer) _movePlayer->graphic->setVisible(false);
  if (_charPlayer)
    for (const auto& name : record->characterNames) _charPlayer->stopAtFrame(kCharIdleFrame, name);
  _charsEnabled = hasCharacters();
  placeHintSparkles(*record);
  startAudio(*record);
  // A desktop window may change the viewport's height while the area shows.
  ResizableStage::resize.add(this, lifetime().bind([this] { placeMenuBar(); }));
}

void AreaScreen::goBackUnbuilt(const Ptr& oldScreen) {
  const std::string why = "[AreaScreen.enterStart] the area's files could not be read (" +
                          (failedFile_.empty() ? std::string("no record") : failedFile_) + ")";
  if (!screenManager) return;
  // Pushed, the area goes back to the screen below. In another's place (a
  // walk, a map pick, a back button, a slot continued) it takes the way
  // back itself: a pop would leave nothing on show.
  if (screenManager->currentOperation() == ScreenManager::REPLACE) {
    if (Ptr back = screenToGoBackTo(oldScreen)) {
      // A screen that is no area may hand over to this area again (a video
      // that cannot play either): it is gone back to once until an area is
      // built, so the two never take turns for good.
      if (!dynamic_cast<const AreaScreen*>(back.get())) wentBackToOther_ = true;
      rt::trace(why + "; back to", back->traceName(), "from", traceName());
      screenManager->replaceScreen(back);
      return;
    }
  }
  // A pop would leave nothing on show when nothing is below.
  if (screenManager->stackLength() < 2 && goBackToTitle(why)) return;
  rt::trace(why + "; back to the screen below", traceName());
  screenManager->popScreen();
}

bool AreaScreen::goBackToTitle(const std::string& why) {
  auto title = OptionsScreen::makeTitleScreen ? OptionsScreen::makeTitleScreen() : nullptr;
  if (!title) return false;
  rt::trace(why + "; no way back: to the title from", traceName());
  // As quitting does: the title starts its own ambience, and no music goes
  // on unheard.
  if (Audio::music) Audio::music->fadeOutAndStopLongAudio(OptionsScreen::QUIT_FADE_SECONDS);
  screenManager->replaceScreen(std::move(title));
  return true;
}

AbstractScreen::Ptr AreaScreen::screenToGoBackTo(const Ptr& oldScreen) const {
  // Never a menu (the map has left its area), nor an area that could not be
  // built either: two damaged areas do not send the player to and fro.
  auto usable = [this](const Ptr& s) {
    if (!s || s.get() == this || AbstractMenuScreen::isMenu(s.get())) return false;
    const auto* other = dynamic_cast<const AreaScreen*>(s.get());
    return !other || !other->loadFailed();
  };
  const bool oldIsArea = dynamic_cast<const AreaScreen*>(oldScreen.get()) != nullptr;
  if (oldIsArea && usable(oldScreen)) return oldScreen;
  if (lastBuiltAreaID_) {
    auto last = areaByID(*lastBuiltAreaID_);
    if (last && usable(last->screen)) return last->screen;
  }
  return !wentBackToOther_ && usable(oldScreen) ? oldScreen : nullptr;
}

void AreaScreen::buildLayers(const Area& record) {
  const AreaVrimData& data = *_vrimData;
  const auto rest = cacheOf(type_->restFrom);
  _backPlayer = addVrimPlayer(data.back, _backCache, kBackPrefix, backOffset_.x, backOffset_.y);
  _animPlayer = addVrimPlayer(data.anim, cacheOf(type_->animFrom), kAnimPrefix);
  _charPlayer = addVrimPlayer(data.char_, rest, kForePrefix);
  _gamePlayer = addVrimPlayer(data.game, rest, kForePrefix);
  _hintPlayer = addVrimPlayer(data.hint, rest, kForePrefix);
  _movePlayer = addVrimPlayer(data.move, rest, kForePrefix);
  _menuPlayer = addVrimPlayer(data.menu, rest, kForePrefix);

  if (_backPlayer) _backPlayer->setFramerate(kFogFramerate, "fog");
  if (_hintPlayer)
    for (int i = 1; i <= kHintSparkles; ++i)
      _hintPlayer->setFramerate(kHintFramerate, "hint" + std::to_string(i));

  if (_movePlayer) {
    _movePlayer->graphic->setTouchable(true);
    for (std::uint32_t id : record.pathsAll) {
      if (auto neighbour = areaByID(id))
        _movePlayer->setButtonTouchListener([this](const std::string& path) { onClickDirection(path); },
                                            neighbour->name);
    }
  }
  if (_menuPlayer) hookMenuBar();
  if (_charPlayer) {
    _charPlayer->enableTouch();
    _charPlayer->graphic->setTouchable(true);
    _charPlayer->onTouch.add(
        this, [this](const std::string& path, const rt::gpu::Touch& touch) { onClickChar(path, touch); });
  }
  if (_backPlayer) {
    _backPlayer->enableTouch();
    _backPlayer->graphic->setTouchable(true);
    _backPlayer->onTouch.add(this, [this](const std::string& path, const rt::gpu::Touch& touch) {
      onClickBackground(path, touch);
    });
  }
}

// The four buttons given a listener by setButtonTouchListener are also listed in kMenuButtons,
// from which exitStart clears them. A new button of that kind belongs in both places.
void AreaScreen::hookMenuBar() {
  VrimPlayer& menu = *_menuPlayer;
  menu.resetTimelineOnSwitch = true;
  menu.graphic->setTouchable(true);
  menu.stopAtFrame(kWalkOffFrame, "walk");
  menu.makeTimelineButton([this](const std::string&) { onClickWalk(); }, "walk.inner.back", "walk.inner");
  menu.setButtonTouchListener([this](const std::string&) { onClickBack(); }, "backButton");
  menu.setButtonTouchListener([this](const std::string&) { onClickMap(); }, "map");
  menu.setButtonTouchListener([this](const std::string&) { onClickCaseFiles(); }, "caseFiles");
  menu.setButtonTouchListener([this](const std::string&) { onClickOptions(); }, "options");
  placeMenuBar();
}

// Entry i of hints and of hintsExamines belongs to the clip numbered i + 1, so entry 0 is hint1. A
// set flag means already found, and that sparkle is hidden. The layer as a whole stays invisible
// until enterFinish shows it.
void AreaScreen::placeHintSparkles(const Area& record) {
  if (!_hintPlayer) return;
  _hintPlayer->graphic->setVisible(false);
  if (!showHints) return;
  const std::size_t sparkles = std::max(record.hints.size(), record.hintsExamines.size());
  for (std::size_t i = 0; i < sparkles; ++i)
    _hintPlayer->setVisible(!record.hints.get(i), "hint" + std::to_string(i + 1));
}

void AreaScreen::startAudio(const Area& record) {
  // The position is stored before the next track starts, while the music that was playing is still
  // the current one.
  if (Audio::music) {
    Audio::music->storeLongAudioPosition();
    Audio::music->playLongAudioID(static_cast<int>(record.musicID), record.musicVolume, kAudioCrossFade,
                                  kMusicLoops, true);
  }
  // An area without an ambience row leaves the one that plays going on.
  if (Audio::ambient)
    Audio::ambient->playLongAudioID(static_cast<int>(record.id), kAmbienceVolume, kAudioCrossFade);
}

void AreaScreen::enterFinish(const Ptr& oldScreen) {
  auto record = area.lock();
  if (loadFailed_ || !record) return;  // going back: nothing was built
  if (_menuPlayer) _menuPlayer->graphic->setVisible(true);
  setMapEnabled(mapClueFound());
  if (_menuPlayer) _menuPlayer->setVisible(true, "backButton");
  // Comes before saveGame so that the save already counts this visit.
  if (GameData::areaList) GameData::areaList->visitArea(record->id);
  saveGame();
  if (_examineBox) _examineBox->enable();
  if (_hintPlayer) _hintPlayer->graphic->setVisible(showHints);
  _examinesEnabled = hasExamineGrid();
  GpuScreen::enterFinish(oldScreen);
  scheduleStoryCheck();
}

// ---- Departure.

void AreaScreen::exitStart(const Ptr& newScreen) {
  // The order matters from here on: input is cut off, the parts that must not appear in the
  // snapshot are hidden, the layers are rendered once more, and then the GPU stage is read back.
  GpuScreen::exitStart(newScreen);
  ResizableStage::resize.remove(this);
  const AbstractScreen* next = newScreen.get();
  const bool toMenu = AbstractMenuScreen::isMenu(next);
  const bool toTalk =
      dynamic_cast<const TalkingScreen*>(next) || dynamic_cast<const TalkingOptionsScreen*>(next);
  const bool toMinds = dynamic_cast<const MindsScreen*>(next) != nullptr;
  runInBackground = toMenu;

  if (_menuPlayer) {
    // An empty function takes the listener off, so a press during the departure cannot open a
    // second screen.
    for (const char* button : kMenuButtons) _menuPlayer->setButtonTouchListener({}, button);
    _menuPlayer->graphic->setVisible(false);
    _menuPlayer->setVisible(false, "backButton");
  }
  // Behind a conversation the scene is shown without its characters. Behind a menu or the minds
  // screen they stay in the picture.
  if (_charPlayer) {
    _charPlayer->disableTouch();
    if (toTalk) _charPlayer->graphic->setVisible(false);
  }
  if (_backPlayer) _backPlayer->disableTouch();
  if (_hintPlayer) _hintPlayer->graphic->setVisible(false);
  if (_examineBox) _examineBox->disable();
  // Remembers what had been found up to now. A clue found while another screen is up then differs
  // from this value, and the story check after the next arrival opens its page.
  if (GameData::clueList) _lastClueFound = GameData::clueList->lastFound;
  // Without this the readback would still show the menu bar and sparkles hidden above, since the
  // players draw when rendered.
  renderAll();

  // A request good for one departure, whichever screen comes next. It also hides the characters,
  // which the snapshot for a menu keeps.
  if (forceDrawToBackground) {
    for (auto* player : {&_charPlayer, &_menuPlayer, &_hintPlayer})
      if (*player) (*player)->graphic->setVisible(false);
    drawToBackground(false);
    forceDrawToBackground = false;
  }
  if (toTalk || toMenu || toMinds) {
    // A push takes a fresh picture. With another operation the last snapshot is put up again,
    // unchanged.
    if (screenManager && screenManager->currentOperation() == ScreenManager::PUSH)
      drawToBackground(false);
    else
      showDrawnBackground();
  }
}

void AreaScreen::exitFinish(const Ptr& newScreen) {
  GpuScreen::exitFinish(newScreen);
  destroyLayers();
}

// Runs once the transition is over. The atlases and timelines stay until unload, so coming back
// from a pushed screen needs just buildLayers and no reading of files.
void AreaScreen::destroyLayers() {
  graphic->removeChildren(true);
  if (_examineBox) _examineBox->destroy();
  _examineBox.reset();
  // The box is destroyed first because it works on this movie. The movie is then returned under
  // the name it was loaded by.
  if (_examineBoxGraphic && !boxMovieName_.empty()) returnLoadedMovie(boxMovieName_, _examineBoxGraphic);
  _examineBoxGraphic.reset();
  for (auto* player : layers()) {
    if (*player) (*player)->destroy();
    player->reset();
  }
}

// ---- The menu bar.

bool AreaScreen::mapClueFound() {
  // Without a clue table the map counts as not found, and its button stays out of sight.
  if (!GameData::clueList) return false;
  auto clue = GameData::clueList->byID(kMapClueID);
  return clue && clue->hasFound;
}

void AreaScreen::setMapEnabled(bool enabled) {
  _mapEnabled = enabled;
  placeMapButton();
}

void AreaScreen::placeMapButton() {
  // Out of sight until the map is found, and while walk mode is on.
  if (auto* map = menuTransform("map")) map->tx = _mapEnabled && !_selectingMove ? 0 : -kMenuAway;
}

// Gives the extra matrix of a clip, creating an identity one on first use, or null if the layer or
// path does not exist. Callers write tx or ty into it at once and should not keep the bare
// pointer.
rt::Matrix* AreaScreen::extraTransform(VrimPlayer* layer, const std::string& path) {
  if (!layer || !layer->contains(path)) return nullptr;
  auto m = layer->getTransform(path);
  if (!m) {
    m = std::make_shared<rt::Matrix>();
    layer->setTransform(m, path);
  }
  return m.get();
}

rt::Matrix* AreaScreen::menuTransform(const std::string& path) {
  return extraTransform(_menuPlayer.get(), path);
}

void AreaScreen::placeMenuBar() {
  // The bar is authored for a viewport kMenuBarHeight high: on a shorter one
  // the top items come down and the bottom items go up by the same amount.
  const double d = ScreenManager::screenHeight / 2 - kMenuBarHeight / 2;
  // The values are set, not added, so repeated resizes do not pile up. On a viewport 40 units
  // shorter than kMenuBarHeight d is -20: the top items get ty = 20 and the bottom ones ty = -20.
  // On a taller viewport the signs turn round.
  for (const char* top : {"map", "caseFiles"})
    if (auto* m = menuTransform(top)) m->ty = -d;
  for (const char* bottom : {"options", "walk", "backButton"}) {
    if (auto* m = menuTransform(bottom)) {
      m->tx = 0;
      m->ty = d;
    }
  }
  if (auto* title = menuTransform("title")) {
    title->tx = 0;
    title->ty = d - kTitleLift;
  }
  // Has to come last: the loop over the bottom items set the tx of options to 0, which would bring
  // that button back into view during walk mode.
  placeMenuButtons();
}

void AreaScreen::placeMenuButtons() {
  placeMapButton();
  // In walk mode caseFiles moves off to the right and options to the left. The walk button stays
  // where it is so that the mode can be left again.
  if (auto* caseFiles = menuTransform("caseFiles")) caseFiles->tx = _selectingMove ? kMenuAway : 0;
  if (auto* options = menuTransform("options")) options->tx = _selectingMove ? -kMenuAway : 0;
}

// ---- Drawing and the snapshot.

std::shared_ptr<VrimPlayer> AreaScreen::addVrimPlayer(const std::shared_ptr<VrimClip>& clip,
                                                      const std::shared_ptr<TextureCache>& cache,
                                                      const std::string& prefix, double x, double y) {
  if (!clip) return nullptr;
  auto player = std::make_shared<VrimPlayer>(clip, cache, prefix);
  player->onlyRenderWhenDirty = false;
  graphic->addChild(player->graphic);
  // The clip's own matrix is set first because it replaces the whole placement. The offsets x and
  // y are then added to it.
  player->graphic->setTransformationMatrix(clip->originalTransform);
  player->graphic->setX(player->graphic->x() + x);
  player->graphic->setY(player->graphic->y() + y);
  return player;
}

void AreaScreen::renderAll() {
  for (auto* player : layers())
    if (*player) (*player)->render();
}

void AreaScreen::update() {
  GpuScreen::update();
  // A screen that is not running neither advances the timelines nor draws. For a running one the
  // time step precedes the render, so the new frame is the one drawn.
  if (!isRunning) return;
  VrimPlayerController::timeStep();
  renderAll();
}

// Keeps the bitmap when the size already fits, and otherwise swaps its data but keeps the Bitmap
// object, so its place in the display list is not lost. The minimum of 1 guards against a viewport
// that has no size yet.
void AreaScreen::fitDrawnBmp(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (_drawnBmp && _drawnBmp->bitmapData() && _drawnBmp->bitmapData()->width() == width &&
      _drawnBmp->bitmapData()->height() == height)
    return;
  auto data = rt::display::BitmapData::create(width, height, false, 0xFF000000);
  if (_drawnBmp)
    _drawnBmp->setBitmapData(std::move(data));
  else
    _drawnBmp = rt::display::Bitmap::create(std::move(data));
  placeDrawnBmp();
}

void AreaScreen::placeDrawnBmp() {
  // Its pixels are stage pixels: over the viewport's design units at the
  // stage's scale of the moment they were taken.
  const auto& data = _drawnBmp->bitmapData();
  // For 2048 pixels of width at scale 2 the bitmap is scaled by 0.5 and x is -512, so it spans
  // -512 to 512, centred on the origin.
  const double s = stageScale();
  _drawnBmp->setScaleX(1 / s);
  _drawnBmp->setScaleY(1 / s);
  _drawnBmp->setX(-data->width() * 0.5 / s);
  _drawnBmp->setY(-data->height() * 0.5 / s);
}

// The two steps belong together: the snapshot stands in for the GPU stage, and enterStart reverses
// both.
void AreaScreen::putDrawnBmpOnDisplay(ScreenManager& sm) {
  sm.display().vectorBack->addChild(_drawnBmp);
  if (auto* gpu = gpuStage()) gpu->hide();
}

void AreaScreen::drawToBackground(bool /*flag*/) {
  auto* gpu = gpuStage();
  if (!screenManager || !gpu) {
    rt::trace("[AreaScreen.drawToBackground] no manager or no GPU stage; no snapshot", traceName());
    return;
  }
  // The readback lives only while the snapshot is made: a stage's worth of
  // pixels the session need not hold between menus.
  rt::gpu::Bitmap shot;
  if (!gpu->readback(shot) || shot.empty()) return;  // traced by the stage
  fitDrawnBmp(shot.width, shot.height);
  placeDrawnBmp();
  auto record = area.lock();
  snapshotPass(kSnapshotDarkening * (record ? record->snapshotBrightness : 1))
      .apply(shot, *_drawnBmp->bitmapData());
  putDrawnBmpOnDisplay(*screenManager);
  rt::trace("[AreaScreen.drawToBackground]", traceName());
}

void AreaScreen::showDrawnBackground(ScreenManager* sm) {
  // The screen's own manager wins. The argument serves a screen that has none at the moment.
  ScreenManager* target = screenManager ? screenManager : sm;
  if (!target || !_drawnBmp) {
    rt::trace("[AreaScreen.showDrawnBackground] no manager or no snapshot; nothing shown", traceName());
    return;
  }
  putDrawnBmpOnDisplay(*target);
  rt::trace("[AreaScreen.showDrawnBackground]", traceName());
}

// ---- Walk mode.

void AreaScreen::setSelectingMove(bool selecting) {
  // Set before placeMenuButtons, which reads it to decide where the buttons go.
  _selectingMove = selecting;
  if (_menuPlayer) {
    rt::trace("[AreaScreen.selectingMove]", _menuPlayer->contains("map"));
    placeMenuButtons();
    _menuPlayer->stopAtFrame(selecting ? kWalkOnFrame : kWalkOffFrame, "walk");
  }
  // The sound plays on every set, also when the mode does not change.
  Audio::sfx->playShortAudioID(selecting ? Sfx::MOVE_DIRECTIONS_ON : Sfx::MOVE_DIRECTIONS_OFF);
  if (_movePlayer) _movePlayer->graphic->setVisible(selecting);
  // Walk mode shuts out examining and talking. Leaving it brings each back just where the area has
  // an examine grid or characters.
  _examinesEnabled = !selecting && hasExamineGrid();
  _charsEnabled = !selecting && hasCharacters();
}

bool AreaScreen::hasExamineGrid() const {
  auto record = area.lock();
  return record && record->examineData;
}

bool AreaScreen::hasCharacters() const {
  auto record = area.lock();
  return _charPlayer && record && !record->characterNames.empty();
}

// ---- The story check and autosave.

void AreaScreen::saveGame() { GameData::saveToSlot(); }

void AreaScreen::scheduleStoryCheck() {
  // The check runs only while the screen still runs then: one that falls
  // due after a departure has begun (a page handler opened a puzzle, a clue
  // page or a video) must not push a conversation over the screen that
  // loads. The next arrival runs its own check.
  rt::setTimeout(
      kStoryCheckDelayMs,
      [this] {
        if (isRunning) checkForStoryProgression();
      },
      lifetime().token());
}

// Opens at most one thing per check. A new clue page takes precedence, and the chapter gate waits
// for the check after the next arrival.
void AreaScreen::checkForStoryProgression() {
  if (!isRunning || !screenManager) return;
  auto record = area.lock();
  if (!record) return;
  // A clue found since the last look opens its page, in main areas only;
  // the page waits for the return to one.
  if (record->isMainArea() && GameData::clueList) {
    const std::int32_t lastFound = GameData::clueList->lastFound;
    if (lastFound != _lastClueFound) {
      auto clue = GameData::clueList->byID(static_cast<std::uint32_t>(lastFound));
      // A clue already looked at does not hold up the story: control falls through to the chapter
      // gate.
      if (clue && !clue->hasLookedAt) {
        handleNewClue(clue->id);
        return;
      }
    }
  }
  openChapterGate();
}

// The speaker and the deduction are looked up before anything is changed, so a gap in the tables
// leaves the screens and the story as they were. A deduction id of 0 means the chapter has none,
// and a chapter beyond the end of the conversation list gets conversation 0.
void AreaScreen::openChapterGate() {
  const auto& story = GameData::story;
  const auto gate = story ? story->chapterGate() : nullptr;
  if (!gate || !gate->allMet()) return;
  const auto chapter = static_cast<std::size_t>(story->chapter);
  auto speaker = GameData::charList && chapter < story->chapterDialogueChars.size()
                     ? GameData::charList->byID(story->chapterDialogueChars[chapter])
                     : nullptr;
  const std::uint32_t mindID = chapter < story->chapterMindIDs.size() ? story->chapterMindIDs[chapter] : 0;
  auto mind = mindID != 0 && GameData::mindList ? GameData::mindList->byID(mindID) : nullptr;
  if (!speaker || (mindID != 0 && !mind)) {
    rt::trace("[AreaScreen.checkForStoryProgression] chapter", story->chapter,
              "names a character or deduction the tables lack; the gate stays shut");
    return;
  }
  if (_hintPlayer) _hintPlayer->graphic->setVisible(false);
  if (_examineTapAnimation) _examineTapAnimation->setVisible(false);
  const auto& talking = GameScreens::TALKING();
  talking->setChar(speaker);
  talking->conversation =
      chapter < story->chapterDialogueConvos.size() ? story->chapterDialogueConvos[chapter] : 0;
  if (mind) {
    // The deduction comes first; the chapter conversation follows when it
    // pops.
    screenManager->pushScreen(talking, nullptr, false);
    GameScreens::MIND()->mind = mind;
    screenManager->pushScreen(GameScreens::MIND());
  } else {
    screenManager->pushScreen(talking);
  }
  // Comes last, since the lookups above need the number of the chapter being closed.
  story->advanceChapter();
}

void AreaScreen::handleNewClue(std::uint32_t clueID) {
  auto clue = GameData::clueList ? GameData::clueList->byID(clueID) : nullptr;
  if (!clue || !screenManager) {
    rt::trace("[AreaScreen.handleNewClue] no clue", clueID, "or no manager; no page");
    return;
  }
  // The clue page is a shared screen, so it must be told its clue before it is pushed.
  GameScreens::CLUE()->clue = clue;
  screenManager->pushScreen(GameScreens::CLUE(), std::make_shared<SlideIn>(kMenuSlideSeconds, true));
}

// ---- The menu-bar buttons and the map's pick.

void AreaScreen::onClickMap() {
  Audio::sfx->playShortAudioID(Sfx::MAP_OPEN);
  const auto& map = GameScreens::MAP();
  // The map reports the pick with its own manager: by then this screen has
  // left. It may also outlive the tables that hold this screen.
  std::weak_ptr<AbstractScreen> self = weak_from_this();
  map->onSelect = [self](int areaID, ScreenManager& sm) {
    // The locked pointer also keeps this screen alive during the call, in which
    // onSelectMapLocation removes it from the stack.
    if (auto screen = std::static_pointer_cast<AreaScreen>(self.lock()))
      screen->onSelectMapLocation(areaID, sm);
  };
  pushMenu(map, false);
}

void AreaScreen::onClickCaseFiles() {
  Audio::sfx->playShortAudioID(Sfx::INFO_OPEN);
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  pushMenu(GameScreens::INFO(), true);
}

void AreaScreen::onClickOptions() {
  Audio::sfx->playShortAudioID(Sfx::OPTIONS_OPEN);
  pushMenu(GameScreens::OPTIONS(), false);
}

void AreaScreen::pushMenu(const Ptr& menu, bool fromLeft) {
  if (screenManager) screenManager->pushScreen(menu, std::make_shared<SlideIn>(kMenuSlideSeconds, fromLeft));
}

void AreaScreen::onClickWalk() { setSelectingMove(!selectingMove()); }

std::shared_ptr<Area> AreaScreen::parentArea() const {
  auto record = area.lock();
  return record ? areaByID(record->parentAreaID) : nullptr;
}

// Goes to the parent in the area table, not to the screen that was shown before, and so replaces
// this screen where a pop would depend on the path taken.
void AreaScreen::onClickBack() {
  Audio::sfx->playShortAudioID(Sfx::MOVE_DIRECTION_SELECT);
  auto parent = parentArea();
  if (!parent || !parent->screen || !screenManager) {
    rt::trace("[AreaScreen.onClickBack] no parent area screen to go back to", traceName());
    return;
  }
  screenManager->replaceScreen(parent->screen);
}

void AreaScreen::onSelectMapLocation(int areaID, ScreenManager& sm) {
  auto record = area.lock();
  if (record && areaID == static_cast<int>(record->id)) return;  // here already: the map stays open
  auto picked = areaByID(areaID);
  if (!picked || !picked->screen) {
    rt::trace("[AreaScreen.onSelectMapLocation] no screen for the area", areaID, "; the map stays open");
    return;
  }
  // The journey leaves every screen under the map, each one kept loaded
  // unloaded as it goes: this area and, under a game that a conversation
  // or the talk menu opened, those too (a conversation waiting for the game
  // gives up).
  while (sm.screenBelow()) sm.removeScreenBelow();
  sm.replaceScreen(picked->screen,
                   std::make_shared<FadeOutInCover>(kMapFadeSeconds, kMapFadeSeconds, rt::Ease::None,
                                                    rt::Ease::None, kMapFadeSeconds));
  // The map has begun to leave: its marker jumps to the pick while the
  // cover darkens.
  GameScreens::MAP()->setHere(*picked);
}

// ---- Examining.

void AreaScreen::onClickBackground(const std::string& /*path*/, const rt::gpu::Touch& touch) {
  if (touch.phase != rt::gpu::TouchPhase::Began) return;
  if (_examinesEnabled) {
    auto record = area.lock();
    if (!record || !record->examineData || !_backPlayer) return;
    // The grid is in the back layer's own units: the touch there plus the
    // offset the layer was made with, not the layer's x and y, which also
    // carry its clip's original transform.
    const rt::Point local = touch.getLocation(*_backPlayer->graphic);
    if (const auto* pages = record->examineData->getFrames(local.x + backOffset_.x, local.y + backOffset_.y))
      handleTouchScreen(*pages, local);
  } else if (_selectingMove) {
    setSelectingMove(false);
  }
}

void AreaScreen::handleTouchScreen(const std::vector<std::uint32_t>& pages, rt::Point point) {
  graphic->setTouchable(false);
  Audio::sfx->playShortAudioID(Sfx::EXAMINE_1 + _examineSoundID);
  _examineSoundID = (_examineSoundID + 1) % kExamineSounds;
  if (_menuPlayer) _menuPlayer->graphic->setVisible(false);
  _examinesEnabled = false;
  playExamineTap(point);
  rt::setTimeout(
      kExamineBoxDelayMs,
      [this, pages] {
        if (!isRunning) return;
        showExamineBox(pages);
        // No box can come (its movie is missing or damaged): the place goes
        // on answering, with the touch and the menu bar the tap took away.
        if (!_examineBox || !_examineBoxGraphic) {
          if (_menuPlayer) _menuPlayer->graphic->setVisible(true);
          reEnableExamines();
        }
      },
      lifetime().token());
}

void AreaScreen::playExamineTap(rt::Point point) {
  const auto& tap = _examineTapAnimation;
  if (!tap || !screenManager) return;
  // The same point as the grid's lookup.
  screenManager->display().vectorView->addChild(tap);
  tap->setX(std::trunc(point.x + backOffset_.x));
  tap->setY(std::trunc(point.y + backOffset_.y));
  tap->setVisible(true);
  tap->gotoAndPlay(1);
}

void AreaScreen::showExamineBox(const std::vector<std::uint32_t>& pages) {
  if (!_examineBox || !_examineBoxGraphic || !screenManager) {
    if (!noBoxTraced_)
      rt::trace("[AreaScreen.showExamineBox] the area has no examine box here; pages not shown", traceName());
    noBoxTraced_ = true;
    return;
  }
  if (_menuPlayer) _menuPlayer->graphic->setVisible(false);
  graphic->setTouchable(false);
  _examinesEnabled = false;
  if (GameData::clueList) _lastClueFound = GameData::clueList->lastFound;
  screenManager->display().vectorView->addChild(_examineBoxGraphic);
  _examineBox->show(pages);
}

// With hintsExamines holding 4 and 9, page 9 is entry 1: the clip hint2 is hidden and flag 1 is
// set, which keeps the sparkle hidden on later arrivals. A page not in the list has no sparkle and
// changes nothing.
void AreaScreen::handleExamine(std::uint32_t page) {
  auto record = area.lock();
  if (!record || !_hintPlayer) return;
  const auto& pages = record->hintsExamines;
  const auto at = std::find(pages.begin(), pages.end(), page);
  if (at == pages.end()) return;
  const auto i = static_cast<std::size_t>(at - pages.begin());
  _hintPlayer->setVisible(false, "hint" + std::to_string(i + 1));
  record->hints.set(i, true);  // saved with the next save of the slot
}

void AreaScreen::handleExamineEnd() {
  if (_menuPlayer) _menuPlayer->graphic->setVisible(true);
  // Also raises the flags for examining and characters, but graphic stays untouchable until the
  // timer below fires, so the press that closed the box does not reach the scene.
  setSelectingMove(false);
  rt::setTimeout(
      kReEnableDelayMs,
      [this] {
        if (isRunning) reEnableExamines();
      },
      lifetime().token());
  scheduleStoryCheck();
}

void AreaScreen::reEnableExamines() {
  graphic->setTouchable(true);
  _examinesEnabled = hasExamineGrid();
}

// ---- Characters and walking.

void AreaScreen::onClickChar(const std::string& path, const rt::gpu::Touch& touch) {
  if (touch.phase != rt::gpu::TouchPhase::Began) return;
  // In walk mode the characters are switched off, and a press on one leaves the mode, as a press
  // on the background does.
  if (!_charsEnabled) {
    if (_selectingMove) setSelectingMove(false);
    return;
  }
  // The path names nested clips separated by dots: anna.head gives anna. Without a dot, find
  // returns npos and substr keeps the whole path.
  const std::string name = path.substr(0, path.find('.'));
  // The record first: a timeline without one is no character to talk to.
  auto character = GameData::charList ? GameData::charList->byName(name) : nullptr;
  if (!character) {
    rt::trace("[AreaScreen.onClickChar] no character named", name);
    return;
  }
  if (_charPlayer) {
    _charPlayer->stopAtFrame(kCharTappedFrame, name);
    // Draws the tapped pose at once instead of waiting for the next update.
    _charPlayer->render();
  }
  Audio::sfx->playShortAudioID(Sfx::CLICK_CHAR, kCharClickVolume);
  // The list must hold at least one clip before a random index is drawn from its size.
  if (_charSurprised && character->surprised && !character->surprised->empty()) {
    const auto& clips = *character->surprised;
    const auto& clip = clips[static_cast<std::size_t>(rt::random().nextInt(static_cast<int>(clips.size())))];
    Audio::sfx->playShortAudioFile("audio/surprised/" + character->name + "/" + clip + ".mp3");
  }
  handleTalkToChar(character);
}

void AreaScreen::handleTalkToChar(const std::shared_ptr<Char>& character) {
  if (!character) return;
  graphic->setTouchable(false);
  Ptr next;
  // A character already found leads to the choice of topics, a new one to the first conversation.
  // The shared screen is set up now and pushed after the delay.
  if (character->hasFound) {
    GameScreens::TALKING_OPTIONS()->char_ = character;
    next = GameScreens::TALKING_OPTIONS();
  } else {
    const auto& talking = GameScreens::TALKING();
    talking->setChar(character);
    talking->conversation = kFirstMeeting;
    next = talking;
  }
  rt::setTimeout(
      kTalkDelayMs,
      [this, next] {
        if (isRunning && screenManager) screenManager->pushScreen(next);
      },
      lifetime().token());
}

// Affects the present player alone. The record's character names are not changed, and the next
// arrival builds a new player.
void AreaScreen::hideChar(std::uint32_t charID) {
  auto character = GameData::charList ? GameData::charList->byID(charID) : nullptr;
  if (!character) {
    rt::trace("[AreaScreen.hideChar] no character", charID);
    return;
  }
  if (_charPlayer) _charPlayer->setVisible(false, character->name);
}

void AreaScreen::onClickDirection(const std::string& path) {
  Audio::sfx->playShortAudioID(Sfx::MOVE_DIRECTION_SELECT);
  // Walk mode ends before the lookup, so a name without an area leaves the screen in its normal
  // state.
  setSelectingMove(false);
  auto next = GameData::areaList ? GameData::areaList->byName(path) : nullptr;
  if (!next) {
    rt::trace("[AreaScreen.onClickDirection] no area named", path);
    return;
  }
  handleWalkToNewArea(next);
}

void AreaScreen::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  if (!newArea || !newArea->screen || !screenManager) {
    rt::trace("[AreaScreen.handleWalkToNewArea] no screen to walk to", newArea ? newArea->name : "");
    return;
  }
  if (auto record = area.lock()) {
    // Path sounds are keyed by the id of the destination. A path without an entry is walked
    // without one.
    const auto sound = record->pathAudio.find(newArea->id);
    if (sound != record->pathAudio.end()) Audio::ambient->playShortAudioFile(sound->second);
  }
  screenManager->replaceScreen(newArea->screen, std::make_shared<WalkingTransition>());
}
