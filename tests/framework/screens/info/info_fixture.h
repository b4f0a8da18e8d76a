#pragma once
// The case-file menus' fixture: the menu fixture with the case-file movies
// of data/movies/menus, a speech track, a small case (below) in the
// registry, the save store in a temporary folder with slot 1 chosen, and the
// shared screens fresh for each test.
//
// The case:
// - characters 0 "detective" (no profile), 3 "ada" (frame 1, two surprise
//   clips, a locked challenge), 4 "bram" (frame 2), 5 "cleo" (frame 3, not
//   met), 6 "emil" (frame 4, met, no button in the movies), 10 "dov"
//   (frame 8, no challenge); met: ada, bram, emil, dov, so the ring runs
//   3 > 4 > 6 > 10 > 3;
// - clues 1 "file" (clues; pages 1 2 3; 3 facts), 2 "map" (clues; page 4),
//   3 "reel" (film; pages 5 6; interactive), 4 "key" (crimeScene; page 7),
//   9 "secret" (hidden, no category, no page); categories 1 "clues",
//   2 "film", 3 "crimeScene", 4 "journal", 5 "boggyCostume"; found: 1, 3;
// - main areas 1 to 4 (2, 1, 1 and 3 notes) joined 1-2, 2-3, 3-4, and a
//   minigame 201 of area 1; visited 2, 4, then 1 (the current area).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/abstract_interactive_clue.h"
#include "library/screens/transitions/slide_in.h"
#include "runtime/core/random.h"
#include "runtime/store/local_store.h"
#include "tests/framework/data/case_tables.h"
#include "tests/framework/screens/menu/menu_fixture.h"

namespace zmtest {

inline const std::string kInfoMovieData = ZM_SOURCE_DIR "/tests/framework/screens/info/data";

class HintStory : public Story {
 public:
  unsigned getMenuHintFrame() override { return hintFrame; }
  unsigned hintFrame = 5;
};

// An interactive part that writes down each call and the clip it got.
class SpyInteractive : public AbstractInteractiveClue {
 public:
  struct Call {
    std::string what;
    const rt::display::MovieClip* clip;
    int frame;
  };
  void create(const std::shared_ptr<rt::display::MovieClip>& page) override {
    calls.push_back({"create", page.get(), page->currentFrame()});
  }
  void destroy(const std::shared_ptr<rt::display::MovieClip>& page) override {
    calls.push_back({"destroy", page.get(), page->currentFrame()});
  }
  std::vector<Call> calls;
};

class InfoFixture : public MenuFixture {
 protected:
  InfoFixture() {
    GameScreens::reset();
    addMovies(kInfoMovieData);
    char folder[] = "/tmp/zm-casefile-XXXXXX";
    storeDir = mkdtemp(folder);
    rt::store::setDataDirectory(storeDir);
    rt::store::resetStores();
    SaveData::registerClassAlias();
    SaveData::reset();
    GameData::reset();
    rt::random().seed(7);
    for (int r = 1; r <= 11; ++r) {
      assets->add("audio/menus/chars/QuorMenuSuspicious" + std::to_string(r) + ".mp3");
      if (r <= 7) assets->add("audio/menus/chars/QuorMenuNotSuspicious" + std::to_string(r) + ".mp3");
    }
    for (const char* clip : {"s1", "s2"}) assets->add(std::string("audio/surprised/ada/") + clip + ".mp3");
    Audio::speech = std::make_shared<AudioTrack>(std::make_shared<TestAudioList>());
    fillCase(*chars, *clues, *areas, interactive);
    install(chars, clues, areas);
    GameData::setSaveSlotID(1);
  }
  ~InfoFixture() override {
    manager->clear();
    GameScreens::reset();
    GameData::reset();
    SaveData::reset();
    rt::store::setDataDirectory({});
    rt::store::resetStores();
    std::filesystem::remove_all(storeDir);
  }

  static void fillCase(TestChars& chars, TestClues& clues, TestAreas& areas,
                       const std::shared_ptr<AbstractInteractiveClue>& interactive) {
    chars.addChar(0, "detective");
    chars.byID(0)->meetable = chars.byID(0)->profiled = false;
    chars.addChar(3, "ada", 1, 0, 0, 0, std::vector<std::string>{"s1", "s2"});
    chars.addChar(4, "bram", 2);
    chars.addChar(5, "cleo", 3);
    chars.addChar(6, "emil", 4);
    chars.addChar(10, "dov", 8);
    chars.addChallenge(3, 1);
    for (std::uint32_t id : {3u, 4u, 6u, 10u}) chars.meetChar(id);
    chars.meetChar(0);

    clues.addCatagory(1, "clues");
    clues.addCatagory(2, "film");
    clues.addCatagory(3, "crimeScene");
    clues.addCatagory(4, "journal");
    clues.addCatagory(5, "boggyCostume");
    clues.addClue(1, "file", 1, {1, 2, 3}, 3);
    clues.addClue(2, "map", 1, {4}, 2);
    clues.addClue(3, "reel", 2, {5, 6}, 2, interactive);
    clues.addClue(4, "key", 3, {7}, 1);
    clues.addClue(9, "secret", 9, {}, 1)->isHidden = true;
    clues.findClue(1);
    clues.findClue(3);

    areas.main(1, 2);
    areas.main(2, 1);
    areas.main(3, 1);
    areas.main(4, 3);
    areas.minigame(201, 1);
    areas.addPath(1, 2);
    areas.addPath(2, 3);
    areas.addPath(3, 4);
    for (std::uint32_t id : {2u, 4u, 1u}) areas.visitArea(id);
  }
  void install(std::shared_ptr<TestChars> c, std::shared_ptr<TestClues> k, std::shared_ptr<TestAreas> a) {
    story->chapter = 1;
    GameData::charList = std::move(c);
    GameData::clueList = std::move(k);
    GameData::areaList = std::move(a);
    GameData::story = story;
  }

  // The case as a new run finds it in slot 1 on disk: fresh tables with the
  // slot laid over them; none when there is no such slot.
  struct SavedCase {
    std::shared_ptr<TestChars> chars = std::make_shared<TestChars>();
    std::shared_ptr<TestClues> clues = std::make_shared<TestClues>();
    std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  };
  std::optional<SavedCase> caseOnDisk() {
    rt::store::resetStores();
    SaveData::reset();
    SaveData::loadFromDisk();
    if (!SaveData::slots[1]) return std::nullopt;
    SavedCase fresh;
    fillCase(*fresh.chars, *fresh.clues, *fresh.areas, nullptr);
    const auto liveChars = GameData::charList;
    const auto liveClues = GameData::clueList;
    const auto liveAreas = GameData::areaList;
    const auto liveStory = GameData::story;
    GameData::charList = fresh.chars;
    GameData::clueList = fresh.clues;
    GameData::areaList = fresh.areas;
    GameData::story = std::make_shared<Story>();
    GameData::applySaveData(*SaveData::slots[1]);
    GameData::charList = liveChars;
    GameData::clueList = liveClues;
    GameData::areaList = liveAreas;
    GameData::story = liveStory;
    return fresh;
  }

  // Pushes a menu over the base as the game does: a 0.5 s slide in from the
  // left, settled.
  void open(const std::shared_ptr<AbstractScreen>& menu) {
    if (manager->screenStack().empty()) showBase();
    manager->pushScreen(menu, std::make_shared<SlideIn>(0.5, true));
    settle();
  }

  // A named child of a clip (or of a clip inside it, by a dotted path).
  static std::shared_ptr<rt::display::MovieClip> clipAt(const rt::display::DisplayObjectContainer& root,
                                                        const std::string& path) {
    const rt::display::DisplayObjectContainer* at = &root;
    std::shared_ptr<rt::display::MovieClip> found;
    std::size_t start = 0;
    while (at) {
      const std::size_t dot = path.find('.', start);
      found = at->child<rt::display::MovieClip>(path.substr(start, dot - start));
      if (dot == std::string::npos || !found) return found;
      at = found.get();
      start = dot + 1;
    }
    return nullptr;
  }
  static int frameOf(const rt::display::DisplayObjectContainer& root, const std::string& path) {
    auto clip = clipAt(root, path);
    return clip ? clip->currentFrame() : -1;
  }

  // The sound files played so far (effects show as "sfx/<id>").
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& p : sound.mixer->plays) out.push_back(p->soundText());
    return out;
  }
  // The sound files played below a folder, in order.
  std::vector<std::string> soundsUnder(const std::string& folder) const {
    std::vector<std::string> out;
    for (const std::string& s : sounds())
      if (s.rfind(folder, 0) == 0) out.push_back(s);
    return out;
  }

  std::filesystem::path storeDir;
  std::shared_ptr<SpyInteractive> interactive = std::make_shared<SpyInteractive>();
  std::shared_ptr<TestChars> chars = std::make_shared<TestChars>();
  std::shared_ptr<TestClues> clues = std::make_shared<TestClues>();
  std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  std::shared_ptr<HintStory> story = std::make_shared<HintStory>();
};

}  // namespace zmtest
