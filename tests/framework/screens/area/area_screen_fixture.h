#pragma once
// The area screen's fixture: a headless stage of the game's shape on the
// manual clock, the asset manager over files in memory (recording what is
// read), small case tables, music and ambience tracks over a recording
// mixer, and an area "dock" whose seven layers are laid out so that taps and
// snapshot pixels can tell them apart:
//
//   back  "scene" covers the viewport (b1 scaled up), timeline "fog"
//   anim  "gull" at (200, -250)
//   char  timelines "sally" at (-300, -100) and "tom" at (100, -100), 40
//         frames each (frame 40 shows another image)
//   game  "part" at (300, 100)
//   hint  timelines "hint1" .. "hint6" along y = 200
//   move  buttons "area1" and "area2" (the neighbours' names) at y = 250
//   menu  buttons "map" (-480, -330), "caseFiles" (-400, -330), "options"
//         (-480, 280), "backButton" (-400, 280), timeline "walk" at
//         (400, 280) holding the timeline "inner" with the image "back",
//         and the image "title" at (150, 300)
//
// Each atlas holds b1..b7, a1..a7 and f1..f7 over one picture of its own
// colour, every texture 64 x 64.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/display/movie_file.h"
#include "tests/framework/data/case_tables.h"
#include "tests/library/audio/audio_fixture.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"
#include "tests/support/vrim_fixtures.h"

namespace zmtest {

inline constexpr std::uint32_t kBackColour = 0xFF3060A0;
inline constexpr std::uint32_t kAnimColour = 0xFF20A040;
inline constexpr std::uint32_t kForeColour = 0xFFC04020;

// Records every id asked for.
class RecordingAssetSource : public MemoryAssetSource {
 public:
  std::optional<rt::ByteArray> getByteArray(std::string_view id) override {
    asked.emplace_back(id);
    return MemoryAssetSource::getByteArray(id);
  }
  bool wasAsked(std::string_view id) const {
    for (const auto& a : asked)
      if (a == id) return true;
    return false;
  }
  std::vector<std::string> asked;
};

// A conversation screen that does only what its vector base does: these
// tests need a conversation screen to leave for, not a conversation.
class BareTalk : public TalkingScreen {
 public:
  BareTalk() { shouldLoad = false; }
  void load() override { VectorScreen::load(); }
  void unload() override { VectorScreen::unload(); }
  void enterStart(const Ptr& old) override { VectorScreen::enterStart(old); }
  void enterFinish(const Ptr& old) override { VectorScreen::enterFinish(old); }
  void exitStart(const Ptr& next) override { VectorScreen::exitStart(next); }
  void exitFinish(const Ptr& next) override { VectorScreen::exitFinish(next); }
};

// An area screen that opens its fields and notes the hooks it is given.
class TestArea : public AreaScreen {
 public:
  using AreaScreen::_animAtlas;
  using AreaScreen::_animCache;
  using AreaScreen::_animPlayer;
  using AreaScreen::_backAtlas;
  using AreaScreen::_backCache;
  using AreaScreen::_backPlayer;
  using AreaScreen::_charPlayer;
  using AreaScreen::_charsEnabled;
  using AreaScreen::_examineBox;
  using AreaScreen::_examineBoxGraphic;
  using AreaScreen::_examinesEnabled;
  using AreaScreen::_foreAtlas;
  using AreaScreen::_foreCache;
  using AreaScreen::_gamePlayer;
  using AreaScreen::_hintPlayer;
  using AreaScreen::_lastClueFound;
  using AreaScreen::_menuPlayer;
  using AreaScreen::_movePlayer;
  using AreaScreen::_vrimData;
  using AreaScreen::getLoadedMovie;

  void load() override {
    ++loads;
    AreaScreen::load();
  }
  void unload() override {
    ++unloads;
    AreaScreen::unload();
  }
  void checkForStoryProgression() override { ++storyChecks; }
  void saveGame() override {
    ++saves;
    AreaScreen::saveGame();
  }
  void enterStart(const Ptr& old) override {
    AreaScreen::enterStart(old);
    if (afterEnterStart) afterEnterStart();
  }
  void exitStart(const Ptr& next) override {
    AreaScreen::exitStart(next);
    charShownAfterExitStart = _charPlayer && _charPlayer->graphic->visible();
  }
  void drawToBackground(bool flag) override {
    ++snapshotsTaken;
    charShownAtSnapshot = _charPlayer && _charPlayer->graphic->visible();
    AreaScreen::drawToBackground(flag);
  }
  void showDrawnBackground(ScreenManager* sm) override {
    ++snapshotsShown;
    AreaScreen::showDrawnBackground(sm);
  }
  void onClickMap() override { hooks.push_back("map"); }
  void onClickCaseFiles() override { hooks.push_back("caseFiles"); }
  void onClickOptions() override { hooks.push_back("options"); }
  void onClickWalk() override { hooks.push_back("walk"); }
  void onClickBack() override { hooks.push_back("back"); }
  void onClickDirection(const std::string& path) override { hooks.push_back("direction " + path); }
  void onClickChar(const std::string& path, const rt::gpu::Touch& touch) override {
    if (touch.phase == rt::gpu::TouchPhase::Began) hooks.push_back("char " + path);
  }
  void onClickBackground(const std::string& path, const rt::gpu::Touch& touch) override {
    if (touch.phase == rt::gpu::TouchPhase::Began) hooks.push_back("background " + path);
  }

  // The players bottom first, absent ones included.
  std::vector<std::shared_ptr<VrimPlayer>> players() const {
    return {_backPlayer, _animPlayer, _charPlayer, _gamePlayer, _hintPlayer, _movePlayer, _menuPlayer};
  }
  // The extra translation the menu bar gave a path ((0, 0) for none).
  rt::Point menuOffset(const std::string& path) const {
    auto m = _menuPlayer ? _menuPlayer->getTransform(path) : nullptr;
    return m ? rt::Point{m->tx, m->ty} : rt::Point{0, 0};
  }

  std::function<void()> afterEnterStart;
  int loads = 0, unloads = 0, storyChecks = 0, saves = 0, snapshotsTaken = 0, snapshotsShown = 0;
  bool charShownAfterExitStart = false, charShownAtSnapshot = false;
  std::vector<std::string> hooks;
};

// The seven layers of the fixture area (see the top of this file).
inline std::shared_ptr<AreaVrimData> dockLayers() {
  using namespace vrimtest;
  using rt::Matrix;
  auto data = std::make_shared<AreaVrimData>();
  data->back = clipOf(
      {timelineOf({frame({image(1, "scene", Matrix{16, 0, 0, 12, -512, -384}), timeline(1, "fog")})}, 2),
       repeated(2, {image(2, "mist", Matrix::translation(450, -380))}, 1)});
  data->anim = clipOf({timelineOf({frame({image(1, "gull", Matrix::translation(200, -250))})}, 1)});
  std::vector<FramePtr> poses;
  for (int f = 1; f <= 40; ++f) poses.push_back(frame({image(f < 40 ? 1 : 2, "body")}));
  data->char_ = clipOf({timelineOf({frame({timeline(1, "sally", Matrix::translation(-300, -100)),
                                           timeline(2, "tom", Matrix::translation(100, -100))})},
                                   2),
                        timelineOf(poses, 1), timelineOf(poses, 1)});
  data->game = clipOf({timelineOf({frame({image(3, "part", Matrix::translation(300, 100))})}, 1)});
  std::vector<LayerPtr> sparkles;
  std::vector<TimelinePtr> hintLibrary{nullptr};
  for (int i = 1; i <= 6; ++i) {
    sparkles.push_back(timeline(i, "hint" + std::to_string(i), Matrix::translation(-420 + 120 * i, 200)));
    hintLibrary.push_back(repeated(2, {image(4, "spark")}, 1));
  }
  hintLibrary[0] = timelineOf({frame(sparkles)}, 6);
  data->hint = clipOf(hintLibrary);
  data->move = clipOf({timelineOf({frame({button(0, "area1", Matrix::translation(-100, 250)),
                                          button(0, "area2", Matrix::translation(0, 250))})},
                                  2)},
                      {buttonOf(image(5, "up"), image(5, "over"), image(5, "down"))});
  data->menu = clipOf({timelineOf({frame({button(0, "map", Matrix::translation(-480, -330)),
                                          button(0, "caseFiles", Matrix::translation(-400, -330)),
                                          button(0, "options", Matrix::translation(-480, 280)),
                                          button(0, "backButton", Matrix::translation(-400, 280)),
                                          timeline(1, "walk", Matrix::translation(400, 280)),
                                          image(7, "title", Matrix::translation(150, 300))})},
                                  7),
                       repeated(2, {timeline(2, "inner")}, 1), repeated(3, {image(6, "back")}, 1)},
                      {buttonOf(image(5, "up"), image(5, "over"), image(5, "down"))});
  return data;
}

// Every texture name the fixture's layers draw with, 64 x 64 each.
inline std::vector<AtlasTexture> dockTextures() {
  std::vector<AtlasTexture> textures;
  for (const char* prefix : {"b", "a", "f"})
    for (int i = 1; i <= 7; ++i) textures.push_back({prefix + std::to_string(i), 0, 0, 64, 64});
  return textures;
}

class AreaScreenTest : public CoreFixture {
 protected:
  static constexpr const char* kBoxMovie = "centralboxes/CentralBoxDock.json";
  static constexpr const char* kMenuMovie = "TestMenuGraphic";

  // A menu screen (a case-file menu, the map, the options).
  static std::shared_ptr<AbstractMenuScreen> menu() {
    return std::make_shared<AbstractMenuScreen>(kMenuMovie);
  }

  explicit AreaScreenTest(int width = 1024, int height = 683) {
    rt::display::resetDisplayServices();
    ResizableStage::resetStatics();
    VrimPlayerController::reset();
    AreaScreen::resetStatics();
    GameData::reset();
    Audio::reset();
    AssetManager::setAssetSource(files);
    stage = std::make_unique<AreaStage>(width, height, clock);

    music->addAudioFile(4, music->getMP3Path("harbour"));
    music->addAudioFile(5, music->getMP3Path("woods"));
    ambience->addAudioFile(0, ambience->getMP3Path("waves"));
    for (const auto& path :
         {music->getMP3Path("harbour"), music->getMP3Path("woods"), ambience->getMP3Path("waves")})
      files->add(path);
    Audio::music = std::make_shared<AudioTrack>(music, 0.7);
    Audio::ambient = std::make_shared<AudioTrack>(ambience, 0.4);

    areas->addArea(0, "dock", kBoxMovie, 2, {4, 5}, 4);
    areas->main(1);
    areas->main(2);
    areas->addPath(0, 1, AreaList::UP_DOWN);
    areas->addPath(0, 2, AreaList::LEFT_RIGHT);
    areas->addCharacters(0, {"sally", "tom"});
    clues->addCatagory(1, "clues");
    clues->addClue(1, "letter", 1, {1}, 1);
    clues->addClue(kMapClue, "map", 1, {2}, 1);
    chars->addChar(0, "sally");
    chars->addChar(1, "tom");
    GameData::areaList = areas;
    GameData::clueList = clues;
    GameData::charList = chars;

    AbstractMenuScreen::resetStatics();
    addMenuMovie(*files, std::string(AssetManager::kMovieFolder) + "menus/" + kMenuMovie + ".json");
    TestArea{};  // the first area screen registers the aliases the files need
    writeArea("dock", dockLayers());
    writeArea("area1", dockLayers());
    writeArea("area2", dockLayers());
  }
  ~AreaScreenTest() override {
    stage.reset();
    AbstractMenuScreen::resetStatics();
    AreaScreen::resetStatics();
    VrimPlayerController::reset();
    GameData::reset();
    Audio::reset();
    AssetManager::setAssetSource(nullptr);
    ResizableStage::resetStatics();
    rt::display::resetDisplayServices();
  }

  static constexpr std::uint32_t kMapClue = AreaScreen::kMapClueID;

  // The area's record file, its three atlases and its box movie.
  void writeArea(const std::string& name, const std::shared_ptr<AreaVrimData>& layers) {
    const std::string stem = "img/areas/" + name + "/" + name;
    addVrimFile(*files, stem + "Vrim.amf", *layers);
    addAtlas(*files, stem + "Back", kBackColour, 64, dockTextures());
    addAtlas(*files, stem + "Anim", kAnimColour, 64, dockTextures());
    addAtlas(*files, stem + "Fore", kForeColour, 64, dockTextures());
    addBoxMovie(*files, std::string(AssetManager::kMovieFolder) + kBoxMovie);
  }

  // The screen of an area of the table, of a screen type.
  std::shared_ptr<TestArea> screenFor(std::uint32_t areaID, std::int32_t type = AreaScreen::TYPE_SEPARATE) {
    auto screen = std::make_shared<TestArea>();
    areas->setScreen(areaID, screen, type);
    return screen;
  }
  std::shared_ptr<TestArea> dock(std::int32_t type = AreaScreen::TYPE_SEPARATE) { return screenFor(0, type); }

  // Frames until the swap under way has ended (the box movie loads in a
  // later frame; a transition takes its time).
  void settle() {
    for (int i = 0; i < 90 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  }
  void push(const std::shared_ptr<AbstractScreen>& screen) {
    manager().pushScreen(screen);
    settle();
  }
  void replace(const std::shared_ptr<AbstractScreen>& screen) {
    manager().replaceScreen(screen);
    settle();
  }
  void pop() {
    manager().popScreen();
    settle();
  }

  // Ends every screen (the snapshot goes with the layers) and shows the GPU
  // layer again: a fresh start within a test.
  void clearStage() {
    manager().clear();
    gpu().show();
  }
  ScreenManager& manager() { return *stage->manager; }
  rt::gpu::Stage& gpu() { return stage->driver.gpu(); }
  bool snapshotShown() {
    const auto& bmp = AreaScreen::drawnBmp();
    return bmp && bmp->parent() == manager().display().vectorBack.get();
  }
  // A tap at design coordinates, delivered and handled in the next frame.
  void tap(double x, double y) {
    stage->driver.tap(x, y);
    runFrames(1);
  }

  std::shared_ptr<RecordingAssetSource> files = std::make_shared<RecordingAssetSource>();
  FakeSoundService sound;
  std::shared_ptr<TestAudioList> music = std::make_shared<TestAudioList>();
  std::shared_ptr<TestAudioList> ambience = std::make_shared<TestAudioList>();
  std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  std::shared_ptr<TestClues> clues = std::make_shared<TestClues>();
  std::shared_ptr<TestChars> chars = std::make_shared<TestChars>();
  std::unique_ptr<AreaStage> stage;
};

}  // namespace zmtest
