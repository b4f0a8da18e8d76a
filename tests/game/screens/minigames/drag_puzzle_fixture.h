#pragma once
// The puzzle tests' fixture: a headless stage of the game's shape (1024 x
// 683, one design unit a pixel, (0, 0) at the centre) on the manual clock,
// the puzzle's area with its parent in memory, a game layer built in code
// with the paths the puzzle reads, and an examine box whose page clip has
// `pages` frames (with the named children a test asks for on a page).
//
// Images are 64 x 64 and centred on their positions (pivot 32, 32), so a
// part's live point is the middle of what is drawn. Pages are turned with
// `next()`, as the box's button does; touches go through the real pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/game_screens.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "tests/framework/data/case_tables.h"
#include "tests/library/audio/audio_fixture.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"
#include "tests/support/vrim_fixtures.h"

namespace zmtest {

// A layer's pieces: an image centred on (x, y), a timeline placed at 0.
inline vrimtest::LayerPtr centred(std::int32_t id, const std::string& name, double x, double y) {
  return vrimtest::image(id, name, rt::Matrix::translation(x, y), 32, 32);
}

// Opens what the tests of a puzzle read: the box, the parts and the layer.
template <class Puzzle>
class Opened : public Puzzle {
 public:
  using Puzzle::_currentDraggablePath;
  using Puzzle::_draggables;
  using Puzzle::_draggingEnabled;
  using Puzzle::_examineBox;
  using Puzzle::_gamePlayer;
  using Puzzle::_menuPlayer;
  using Puzzle::_positionLookup;
  using Puzzle::_startLookup;
  using Puzzle::onClickBack;

  rt::Point at(const std::string& path) const {
    auto it = _positionLookup.find(path);
    return it == _positionLookup.end() ? rt::Point{NAN, NAN} : *it->second;
  }
  bool shown(const std::string& path) const {
    auto* s = _gamePlayer ? _gamePlayer->getState(path) : nullptr;
    return s && s->visible;
  }
  std::int32_t frameOf(const std::string& path) const {
    return _gamePlayer ? _gamePlayer->getCurrentFrame(path) : -1;
  }
  // Every box opened, by its pages.
  void showExamineBox(const std::vector<std::uint32_t>& pages) override {
    boxes.push_back(pages);
    Puzzle::showExamineBox(pages);
  }
  std::vector<std::vector<std::uint32_t>> boxes;

  // The page on show; 0 while the box is closed.
  std::uint32_t page() const { return _examineBox ? _examineBox->currentPage() : 0; }
};

// A screen whose files take until finishLoad() to load.
class SlowScreen : public AbstractScreen {
 public:
  SlowScreen() { shouldLoad = true; }
  void load() override { loading = true; }
  void finishLoad() {
    loading = false;
    if (onLoadCallback) onLoadCallback();
  }
  bool loading = false;
};

class DragPuzzleTest : public CoreFixture {
 public:
  using CoreFixture::runFrames;
  static constexpr const char* kBoxMovie = "centralboxes/CentralBoxPuzzle.json";

  DragPuzzleTest() {
    resetAreaStatics();
    AssetManager::setAssetSource(files);
    stage = std::make_unique<AreaStage>(1024, 683, clock);
    GameData::areaList = areas;
    GameData::clueList = clues;
    GameData::charList = chars;
    GameData::mindList = minds;
    GameScreens::reset();
    // Effects whose files name their ids ("sfx/44").
    for (unsigned id = 1; id <= Sfx::CHALLENGE_LOCKED; ++id) {
      effects->addAudioFile(id, "sfx/" + std::to_string(id));
      files->add("sfx/" + std::to_string(id));
    }
    Audio::sfx = std::make_shared<AudioTrack>(effects);
  }
  ~DragPuzzleTest() override {
    GameScreens::reset();
    stage.reset();
    resetAreaStatics();
  }

  // The parent (a plain area screen) and the puzzle with its files: its
  // game layer, one atlas of `textures` 64 x 64 pictures and a box of
  // `pages` pages, with children named on their pages.
  void addPuzzle(std::uint32_t parentID, const std::string& parentName, std::uint32_t id,
                 const std::string& name, const std::shared_ptr<AreaScreen>& screen,
                 std::shared_ptr<VrimClip> game, int textures, int pages,
                 const std::map<int, std::string>& pageChildren = {}) {
    areas->addArea(parentID, parentName, std::nullopt, 0, {}, 0);
    areas->addArea(id, name, kBoxMovie, 0, {}, 0);
    areas->addParentArea(id, parentID);
    parent = std::make_shared<AreaScreen>();
    areas->setScreen(parentID, parent, AreaScreen::TYPE_ALL_IN_ONE);
    writeFiles(parentName, nullptr, 1);
    auto data = writeFiles(name, std::move(game), textures);
    areas->setScreen(id, screen, AreaScreen::TYPE_ALL_IN_ONE);
    files->files[std::string(AssetManager::kMovieFolder) + kBoxMovie] = boxMovie(pages, pageChildren);
  }

  std::shared_ptr<AreaVrimData> writeFiles(const std::string& name, std::shared_ptr<VrimClip> game,
                                           int textures) {
    using namespace vrimtest;
    auto data = std::make_shared<AreaVrimData>();
    data->back = clipOf({timelineOf({frame({image(0, "scene", rt::Matrix{16, 0, 0, 12, -512, -384})})}, 1)});
    data->game = std::move(game);
    // A menu bar with one picture (the last texture).
    data->menu = clipOf({timelineOf({frame({centred(textures, "title", 0, 300)})}, 1)});
    const std::string stem = "img/areas/" + name + "/" + name;
    addVrimFile(*files, stem + "Vrim.amf", *data);
    std::vector<AtlasTexture> pictures{{"b0", 0, 0, 64, 64}};
    for (int i = 0; i <= textures; ++i) pictures.push_back({"f" + std::to_string(i), 0, 0, 64, 64});
    addAtlas(*files, stem + "Back", 0xFF406080, 64, pictures);
    return data;
  }

  static std::string boxMovie(int pages, const std::map<int, std::string>& children) {
    std::string placements;
    for (const auto& [page, child] : children) {
      if (!placements.empty()) placements += ",";
      placements += R"({"symbol": "Mark", "name": ")" + child + R"(", "from": )" + std::to_string(page) +
                    R"(, "to": )" + std::to_string(page) + "}";
    }
    std::string stops;
    for (int p = 1; p <= pages; ++p) stops += (p > 1 ? "," : "") + std::to_string(p);
    return R"({"format": "zm-movie", "version": 1, "main": "Box", "symbols": {
      "Mark": {"type": "shape", "shapes": [{"kind": "rect", "x": 0, "y": 0, "width": 10, "height": 10, "fill": "#ffcc00"}]},
      "Pages": {"type": "clip", "frames": )" +
           std::to_string(pages) + R"(, "stops": [)" + stops + R"(], "placements": [)" + placements + R"(]},
      "Box": {"type": "clip", "placements": [{"symbol": "Pages", "name": "centralBox"}]}}})";
  }

  void settle() {
    for (int i = 0; i < 20 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  }
  void push(const std::shared_ptr<AbstractScreen>& screen) {
    manager().pushScreen(screen);
    settle();
  }
  void replace(const std::shared_ptr<AbstractScreen>& screen) {
    manager().replaceScreen(screen);
    settle();
  }
  // Runs frames until `ms` milliseconds of the clock have passed, and one
  // more (a step due then runs in it).
  void waitMs(double ms) { runFrames(static_cast<int>(std::ceil(ms / rt::FRAME_MS - 1e-9)) + 1); }

  // Ways a puzzle is left part-way: popped (it leaves the stack), or covered
  // by a screen that takes long to load, so that the puzzle has begun to
  // leave (its exitStart has run) and is not gone yet for `windowMs`;
  // `during` runs at the end of that time, then the cover arrives and is
  // popped, and the puzzle is entered anew.
  enum class Leave { Popped, Covered };
  static const char* nameOf(Leave how) { return how == Leave::Popped ? "popped" : "covered"; }
  void leave(Leave how, const std::function<void()>& during = {}, double windowMs = 500) {
    if (how == Leave::Popped) {
      manager().popScreen();
      settle();
      return;
    }
    manager().pushScreen(cover);
    waitMs(windowMs);
    EXPECT_TRUE(cover->loading) << "the puzzle is still leaving";
    if (during) during();
    cover->finishLoad();
    settle();
    manager().popScreen();
    settle();
  }

  void press(rt::Point p) {
    stage->driver.pointerDown(p.x, p.y);
    runFrames(1);
  }
  void moveTo(rt::Point p) {
    stage->driver.pointerMove(p.x, p.y);
    runFrames(1);
  }
  void release(rt::Point p) {
    stage->driver.pointerUp(p.x, p.y);
    runFrames(1);
  }
  void drag(rt::Point from, rt::Point to) {
    press(from);
    moveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
    moveTo(to);
    release(to);
  }
  void tapAt(rt::Point p) {
    press(p);
    release(p);
  }

  // A sound file the puzzle plays by path: its bytes are its path.
  void addSound(const std::string& path) { files->add(path); }
  // The effect ids and the files played since the last clear, in order.
  std::vector<unsigned> effectsPlayed() const { return sound.mixer->effectsPlayed(); }
  std::vector<std::string> filesPlayed(const std::string& folder) const {
    return sound.mixer->soundsUnder(folder);
  }
  void clearSounds() { sound.mixer->plays.clear(); }

  ScreenManager& manager() { return *stage->manager; }

  std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
  std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  std::shared_ptr<TestClues> clues = std::make_shared<TestClues>();
  std::shared_ptr<TestChars> chars = std::make_shared<TestChars>();
  std::shared_ptr<TestMinds> minds = std::make_shared<TestMinds>();
  std::shared_ptr<TestAudioList> effects = std::make_shared<TestAudioList>();
  FakeSoundService sound;
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<AreaScreen> parent;
  std::shared_ptr<SlowScreen> cover = std::make_shared<SlowScreen>();
};

}  // namespace zmtest
