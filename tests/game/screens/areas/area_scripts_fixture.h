/*
 * Builds a complete in-memory stage for testing area scripts and wraps each script so that a test
 * can watch it. The fixture's constructor builds the case tables, then writePlaces goes through
 * the area list, where propsFor names a place's props, placeLayers turns them into clips with
 * LayerMaker, and the results are stored under the paths the screens load. A test then swaps a
 * Probe in as an area's screen, pushes it and moves the clock with settle or waitMs. Much of the
 * state is static, so it is reset both before and after each test, and a probe must be made after
 * the last setupGameData.
 */
#pragma once
// The area scripts on the real case tables: a headless stage of the game's
// shape on the manual clock, the case built as a slot opening builds it, and
// for every one of the 38 places files in memory - an animation record with
// the place's characters, walk arrows, a menu bar and every named prop its
// script touches (the scripts' own constants), one atlas a kind and a box
// movie of 26 plain pages. Nothing else is there: a conversation, the
// deduction screen, a clue page or a video finds no files of its own.
//
// Probe<Script> opens a script's hooks and notes the pages it asks to show.
// Characters stand at (-300 + 200 i, -100) in the order of the place's
// names, 64 units square.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/areas/area_examine_data.h"
#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/area/area_vrim_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/screens/areas/area_screens.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_game_and.h"
#include "game/zm_story.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "library/vrim/export/vrim_formatter.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/core/random.h"
#include "tests/framework/screens/box/box_movie.h"
#include "tests/library/audio/audio_fixture.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"
#include "tests/support/vrim_fixtures.h"

namespace zmtest {

// A script with its hooks open; it notes every box it is asked to show.
template <class Script>
class Probe : public Script {
 public:
  using Script::_animPlayer;
  using Script::_backPlayer;
  using Script::_charPlayer;
  using Script::_examineBox;
  using Script::_examinesEnabled;
  using Script::handleExamine;
  using Script::handleNewClue;
  using Script::handleTouchScreen;
  using Script::onSelectMapLocation;

  void showExamineBox(const std::vector<std::uint32_t>& pages) override {
    // Noted before the script sees the pages, so `asked` holds the request while boxPages() gives
    // what the box really shows. The two can differ when a script swaps pages.
    asked.push_back(pages);
    Script::showExamineBox(pages);
  }
  void handleTalkToChar(const std::shared_ptr<Char>& character) override {
    ++talks;
    Script::handleTalkToChar(character);
  }
  void enterStart(const AbstractScreen::Ptr& oldScreen) override {
    Script::enterStart(oldScreen);
    // Runs once the script's own enterStart has returned, so the hook sees the frames and marks
    // the script has just set. An empty hook is skipped.
    if (afterEnterStart) afterEnterStart(*this);
  }
  // Goes through the override above, so a conversation started this way is counted in `talks` just
  // like a tap.
  void talkTo(const std::shared_ptr<Char>& character) { handleTalkToChar(character); }
  // The pages the open box shows now and still has to show; none when shut.
  std::vector<std::uint32_t> boxPages() const {
    if (!_examineBox || !_examineBox->isOpen()) return {};
    std::vector<std::uint32_t> out{_examineBox->currentPage()};
    // The page on show comes first, then those waiting: a fresh box of 13 to 17 gives 13 from
    // currentPage() and 14 to 17 from pagesLeft(). The two iterators come from separate calls, so
    // pagesLeft() has to return a reference.
    out.insert(out.end(), _examineBox->pagesLeft().begin(), _examineBox->pagesLeft().end());
    return out;
  }

  std::vector<std::vector<std::uint32_t>> asked;
  int talks = 0;
  std::function<void(Probe&)> afterEnterStart;
};

// The named props of the places the scripts read, by layer.
struct PlaceProps {
  // `anim` and `back` become looping timelines, `backTwoFrames` a shut and an open frame, and
  // `backPictures` still pictures. An entry in `charPictures` is either "figure.picture", drawn
  // inside that figure, or a plain name, drawn beside the figures.
  std::vector<std::string> anim, back, backTwoFrames, backPictures, charPictures;
};

inline PlaceProps propsFor(std::uint32_t id) {
  using A = ZMAreas;
  // Copies a script's own list of names, so a prop added to that list gets its clip here without a
  // second edit.
  auto names = [](const auto& list) { return std::vector<std::string>(list.begin(), list.end()); };
  PlaceProps p;
  switch (id) {
    case A::ID_AREA_A_Dock:
      p.anim = names(AreaADock::kRated);
      break;
    case A::ID_AREA_B_Entrance:
      p.backTwoFrames = {AreaBEntrance::kGate};
      p.charPictures = {AreaBEntrance::kShadow};
      break;
    case A::ID_AREA_C_Crossroads:
      p.anim = names(AreaCCrossroads::kRated);
      break;
    case A::ID_AREA_D_Protest:
      p.anim = names(AreaDProtest::kRated);
      break;
    case A::ID_AREA_E_Clearing:
      p.anim = names(AreaEClearing::kRated);
      break;
    case A::ID_AREA_F_Path:
      p.anim = names(AreaFPath::kRated);
      p.backPictures = {AreaFPath::kDoor};
      break;
    case A::ID_AREA_G_Woods:
      p.anim = names(AreaGWoods::kRandomStarts);
      break;
    case A::ID_AREA_H_Bridge:
      p.back = names(AreaHBridge::kBackRated);
      break;
    case A::ID_AREA_I_Cafe:
      p.anim = names(AreaICafe::kRated);
      break;
    case A::ID_AREA_J_Giftshop:
      p.anim = names(AreaJGiftshop::kRated);
      for (const char* r : AreaJGiftshop::kRipples) p.anim.emplace_back(r);
      p.charPictures = {AreaJGiftshop::kSallyBack};
      break;
    case A::ID_AREA_K_Treehouse:
      p.anim = names(AreaKTreehouse::kRated);
      break;
    case A::ID_AREA_L_Outside_Office:
      p.anim = names(AreaLOutsideOffice::kRated);
      break;
    case A::ID_AREA_N_Museum:
      p.anim = names(AreaNMuseum::kRated);
      break;
    // A place with no entry has no named props, but placeLayers still gives it a background,
    // arrows and a menu.
    default:
      break;
  }
  return p;
}

// Builds the clip of one layer: a main timeline of one frame and a library
// of timelines it names.
class LayerMaker {
 public:
  // Returns the timeline's number in the finished clip. The first one added gets 1, because
  // finish() puts the main timeline at 0.
  int add(vrimtest::TimelinePtr t) {
    library_.push_back(std::move(t));
    return static_cast<int>(library_.size());
  }
  void place(vrimtest::LayerPtr l) { main_.push_back(std::move(l)); }
  // A looping timeline of n frames showing picture `id`, at a path: "a.b"
  // nests "b" in a timeline "a" of one frame.
  void animated(const std::string& path, int n, int id, double x) {
    using namespace vrimtest;
    const int t = add(repeated(n, {image(id, "mote", rt::Matrix::translation(x, -260))}, 1));
    const auto dot = path.find('.');
    // A name without a dot goes straight onto the main timeline. Otherwise only the first dot
    // splits it, so "a.b.c" becomes "b.c" inside "a".
    if (dot == std::string::npos) return place(timeline(t, path));
    const std::string outer = path.substr(0, dot);
    // Props with the same outer name share one holder: "a.b" followed by "a.c" gives a single "a"
    // with two layers, not two timelines called "a".
    for (auto& [name, holder] : holders_) {
      if (name != outer) continue;
      holder.push_back(timeline(t, path.substr(dot + 1)));
      return;
    }
    holders_.emplace_back(outer, std::vector<LayerPtr>{timeline(t, path.substr(dot + 1))});
  }
  std::shared_ptr<VrimClip> finish(std::vector<std::shared_ptr<VrimButton>> buttons = {}) {
    using namespace vrimtest;
    // Holders are closed only now, since their layers aren't complete until the last prop is
    // added. This grows both the library and the main timeline, so it must come before the list
    // below is put together. Call finish() once, or the holders would be placed twice.
    for (auto& [name, layers] : holders_) {
      const auto count = static_cast<std::int32_t>(layers.size());
      place(timeline(add(timelineOf({frame(layers)}, count)), name));
    }
    // The main timeline goes first and the library follows in the order added, which keeps the
    // numbers handed out by add() correct.
    std::vector<TimelinePtr> all{timelineOf({frame(main_)}, static_cast<std::int32_t>(main_.size()) * 2)};
    all.insert(all.end(), library_.begin(), library_.end());
    return clipOf(all, std::move(buttons));
  }

 private:
  using LayerPtr = vrimtest::LayerPtr;
  std::vector<LayerPtr> main_;
  std::vector<vrimtest::TimelinePtr> library_;
  std::vector<std::pair<std::string, std::vector<LayerPtr>>> holders_;
};

inline std::shared_ptr<AreaVrimData> placeLayers(const Area& place, const AreaList& areas) {
  using namespace vrimtest;
  using rt::Matrix;
  const PlaceProps props = propsFor(place.id);
  // Random starts run from 1 to 89, so with 90 frames each of them exists in the clip.
  const int frames = AreaScript::kRandomStartFrames + 1;
  auto data = std::make_shared<AreaVrimData>();

  LayerMaker back;
  // Scales the 64-unit picture to 1024 by 768 and centres it on the origin, which covers the whole
  // 1024 by 683 stage.
  back.place(image(1, "scene", Matrix{16, 0, 0, 12, -512, -384}));
  double x = 100;
  // The step is added before use, so the first prop stands at 170. The count carries on through
  // the next two loops, which keeps background props from sharing a spot.
  for (const auto& name : props.back) back.animated(name, frames, 2, x += 70);
  for (const auto& name : props.backTwoFrames)
    back.place(timeline(back.add(timelineOf({frame({image(2, "shut")}), frame({image(3, "open")})}, 1)), name,
                        Matrix::translation(x += 70, -300)));
  for (const auto& name : props.backPictures) back.place(image(2, name, Matrix::translation(x += 70, -300)));
  data->back = back.finish();

  LayerMaker anim;
  anim.place(image(1, "ambient"));
  x = -420;
  for (const auto& name : props.anim) anim.animated(name, frames, 2, x += 60);
  data->anim = anim.finish();

  // A place without characters gets no character clip at all, rather than an empty one.
  if (!place.characterNames.empty()) {
    LayerMaker chars;
    for (std::size_t i = 0; i < place.characterNames.size(); ++i) {
      const std::string& who = place.characterNames[i];
      std::vector<LayerPtr> idle{image(1, "body")}, tapped{image(2, "body")};
      for (const auto& pic : props.charPictures) {
        // Keeps only pictures whose name starts with this figure and a dot. For the figure
        // "sally", "sally.hat" passes and is placed as "hat".
        if (pic.rfind(who + ".", 0) != 0) continue;
        idle.push_back(image(3, pic.substr(who.size() + 1), Matrix::translation(0, 40)));
        tapped.push_back(image(3, pic.substr(who.size() + 1), Matrix::translation(0, 40)));
      }
      std::vector<FramePtr> poses;
      // Frames 1 to 39 are the idle pose and frame 40 the tapped one. Both poses use the same
      // layer names, so a lookup such as "sally.body" works in either.
      for (int f = 1; f <= 40; ++f) poses.push_back(frame(f < 40 ? idle : tapped));
      const auto count = static_cast<std::int32_t>(idle.size());
      chars.place(timeline(chars.add(timelineOf(poses, count)), who,
                           Matrix::translation(-300 + 200 * static_cast<double>(i), -100)));
    }
    // Names without a dot belong to no figure, so they go on the main timeline next to the
    // figures.
    for (const auto& pic : props.charPictures)
      if (pic.find('.') == std::string::npos) chars.place(image(3, pic, Matrix::translation(-300, 100)));
    data->char_ = chars.finish();
  }

  auto upOverDown = buttonOf(image(5, "up"), image(5, "over"), image(5, "down"));
  LayerMaker move;
  x = -500;
  // Each arrow is named after the place it leads to. An id that isn't in the list is skipped and
  // leaves no gap, as x moves only when an arrow is placed.
  for (std::uint32_t id : place.pathsAll)
    if (auto to = areas.byID(id)) move.place(button(0, to->name, Matrix::translation(x += 150, 250)));
  data->move = move.finish({upOverDown});

  LayerMaker menu;
  menu.place(button(0, "map", Matrix::translation(-480, -330)));
  menu.place(button(0, "caseFiles", Matrix::translation(-400, -330)));
  menu.place(button(0, "options", Matrix::translation(-480, 280)));
  menu.place(button(0, "backButton", Matrix::translation(-400, 280)));
  // Built from the inside out, because a timeline can only refer to a number that add() has
  // already returned. The result is a three-frame picture inside "inner" inside "walk".
  const int back3 = menu.add(repeated(3, {image(6, "back")}, 1));
  const int inner = menu.add(repeated(2, {timeline(back3, "inner")}, 1));
  menu.place(timeline(inner, "walk", Matrix::translation(400, 280)));
  data->menu = menu.finish({upOverDown});
  return data;
}

class AreaScriptsTest : public CoreFixture {
 protected:
  AreaScriptsTest() {
    resetAreaStatics();
    GameScreens::reset();
    Conversations::reset();
    // Set before the stage is made, so whatever the stage or its screens load comes from the
    // in-memory files.
    AssetManager::setAssetSource(files);
    stage = std::make_unique<AreaStage>(1024, 683, clock);
    Audio::sfx = std::make_shared<AudioTrack>(effects);
    Audio::music = std::make_shared<AudioTrack>(effects);
    Audio::ambient = std::make_shared<AudioTrack>(effects);
    AreaExamineData::registerClassAlias();
    AreaVrimData::registerClassAlias();
    VrimFormatter::registerClasses();
    // A fixed seed makes random starts repeat from run to run. Tests that need a certain sequence
    // seed again themselves.
    rt::random().seed(7);
    // This first build gives writePlaces an area list to go through. The second, after the files
    // are written, is the one the test begins with.
    ZMGameAnd::setupGameData();
    writePlaces();
    ZMGameAnd::setupGameData();
  }
  ~AreaScriptsTest() override {
    // The stack is emptied while the stage and the case data still exist, so screens on their way
    // out can still reach both. The asset source is dropped last.
    stage->manager->clear();
    stage.reset();
    ZMGameAnd::clearGameData();
    Conversations::reset();
    GameScreens::reset();
    ZMStory::resetStatics();
    resetAreaStatics();
    AssetManager::setAssetSource(nullptr);
  }

  void writePlaces() {
    std::vector<AtlasTexture> textures;
    // Makes the names b1 to b7, a1 to a7 and f1 to f7, all on the same 64-unit square. Each of the
    // three atlases gets all 21, so a picture is found whichever atlas it is looked up in.
    for (const char* prefix : {"b", "a", "f"})
      for (int i = 1; i <= 7; ++i) textures.push_back({prefix + std::to_string(i), 0, 0, 64, 64});
    const auto box = boxMovieJson(plainPages(26));
    for (const auto& item : GameData::areaList->items()) {
      const auto& place = static_cast<const Area&>(*item);
      // The place's name is both folder and file prefix: a place called "X" gets
      // "img/areas/X/XVrim.amf".
      const std::string stem = "img/areas/" + place.name + "/" + place.name;
      addVrimFile(*files, stem + "Vrim.amf", *placeLayers(place, *GameData::areaList));
      for (const char* atlas : {"Back", "Anim", "Fore"})
        addAtlas(*files, stem + atlas, 0xFF406080, 64, textures);
      if (place.boxGraphicMovie)
        files->files[std::string(AssetManager::kMovieFolder) + *place.boxGraphicMovie] = box;
    }
  }

  // The place's screen swapped for a probe of its script class.
  template <class Script>
  std::shared_ptr<Probe<Script>> probe(const std::shared_ptr<Area>& place) {
    auto screen = std::make_shared<Probe<Script>>();
    screen->area = place;
    // Replacing the area's own screen means that walking or travelling to the place also lands on
    // the probe, not only pushing it by hand.
    place->screen = screen;
    return screen;
  }
  // Pushed onto an empty stack, arrived, and past the story check.
  template <class Script>
  std::shared_ptr<Probe<Script>> enter(const std::shared_ptr<Area>& place) {
    auto screen = probe<Script>(place);
    manager().pushScreen(screen);
    settle();
    // The extra frame lets the arrival's story check run, so boxes it opens are already there when
    // the test looks.
    runFrames(1);
    return screen;
  }

  void settle() {
    // Stops after 120 frames even if the screen change hasn't ended, and reports nothing. A stuck
    // change therefore appears as a failed expectation later, not as a hang.
    for (int i = 0; i < 120 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  }
  // Cuts to whole frames and adds one, so the wait is never too short: a time of exactly three
  // frames runs four.
  void waitMs(double ms) { runFrames(static_cast<int>(ms / rt::FRAME_MS) + 1); }
  void tap(double x, double y) {
    stage->driver.tap(x, y);
    runFrames(1);
  }
  ScreenManager& manager() { return *stage->manager; }
  std::shared_ptr<AbstractScreen> top() {
    const auto& stack = manager().screenStack();
    // Null for an empty stack, so a comparison fails cleanly instead of reading past the end.
    return stack.empty() ? nullptr : stack.back();
  }
  static void setChapter(std::int32_t chapter) { GameData::story->chapter = chapter; }
  // Sets the mark on the current area object, so it has to be called again after each
  // setupGameData.
  static void findOfficeNote() { ZMAreas::AREA_L_Outside_Office->info.set(1, true); }

  std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
  FakeSoundService sound;
  std::shared_ptr<TestAudioList> effects = std::make_shared<TestAudioList>();
  // Declared last, so it would be destroyed before the files and sound it uses, even without the
  // explicit reset in the destructor.
  std::unique_ptr<AreaStage> stage;
};

}  // namespace zmtest
