#pragma once
// The fixture of the playthrough scripts (docs/playthrough.md): the game on
// the stand-in pack with a picture of every step under build/shots/<script>/,
// and the steps several scripts share (a new game to the Dock, walking,
// reading boxes, conversations and deductions played through, the way to the
// clearing, the slot as it is on disk).
//
// Sections of the class: the title, slots and the Dock; boxes, walking and
// hotspots; conversations; deductions; the way to the clearing; the slot on
// disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/central_box.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/cutscenes/chapter1_video_screen.h"
#include "game/screens/cutscenes/rarad_intro_screen.h"
#include "game/screens/minigames/gate_minigame.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_game_and.h"
#include "game/zm_minds.h"
#include "runtime/amf/amf.h"
#include "runtime/store/local_store.h"
#include "tests/support/playthrough.h"
#include "tests/tools/standin/standin_fixture.h"
#include "tests/tools/standin/standin_videos.h"
#include "tools/common/files.h"
#include "tools/standin/fact_table.h"

namespace zmtest {

namespace fs = std::filesystem;

// An area's examine box is its own (protected); read as a subclass may.
struct AreaBox : AreaScreen {
  static std::shared_ptr<CentralBox> of(AreaScreen& screen) { return screen.*(&AreaBox::_examineBox); }
};

// The gate puzzle's world and its left latch (the screen's own; read as a
// subclass may), and its game layer's units in design units: the layer is
// shown 1.34 times larger, 45 units down.
struct GateParts : GateMinigame {
  static rt::physics::World* world(GateMinigame& g) { return (g.*&GateParts::_space).get(); }
  static rt::physics::Body left(GateMinigame& g) { return g.*&GateParts::_linkLeft; }
  static rt::Point toDesign(rt::physics::Vec p) {
    return {p.x * GateMinigame::kLayerScale, p.y * GateMinigame::kLayerScale + GateMinigame::kLayerY};
  }
};

// Its steps are public: the whole case's chapters (case_script.h) are
// played by steps of their own that call these.
class PlaythroughScript : public ::testing::Test {
 public:
  PlaythroughScript() {
    installVideos(standinPack());
    play = std::make_unique<Playthrough>(Playthrough::Options{.assets = standinPack(), .name = scriptName()});
  }
  static std::string scriptName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  std::string slotLabel(int n) const {
    auto title = std::dynamic_pointer_cast<TitleScreen>(play->top());
    return title && title->title()
               ? title->title()->player->getCurrentFrameLabel("saveSlot" + std::to_string(n))
               : std::string("(no title)");
  }
  // ---- The title, slots and the Dock.
  std::shared_ptr<AbstractScreen> dock() const {
    return GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_AREA_A_Dock)->screen : nullptr;
  }
  // From an area: the options, the quit question, yes; gives the new title.
  std::shared_ptr<TitleScreen> quitToTheTitle(const std::string& step) {
    if (!play->tap("options")) return nullptr;
    if (!play->waitForScreen<OptionsScreen>()) return nullptr;
    play->wait(10);
    play->shot(step + " options");
    if (!play->tap("quitButton")) return nullptr;
    play->wait(3);
    play->shot(step + " quit question");
    if (!play->tap("yesButton")) return nullptr;
    auto title = play->waitForScreen<TitleScreen>();
    play->wait(5);
    play->shot(step + " title");
    return title;
  }
  // From an area: quits to the title and deletes slot n (its delete button,
  // yes); true when the page then shows it empty.
  bool deleteSlot(int n, const std::string& step) {
    const std::string number = std::to_string(n);
    if (!quitToTheTitle(step) || !play->tap("playButton") || !play->tap("delete" + number)) return false;
    play->wait(2);
    play->shot(step + " question");
    if (!play->tap("yesButton")) return false;
    play->wait(5);
    play->shot(step + " done");
    return slotLabel(n) == SaveSlot::LABEL_EMPTY;
  }
  // From the main page: the slots, then slot n through the headphones (a new
  // slot is created first).
  bool openSlot(int n, const std::string& step) {
    const std::string slot = "saveSlot" + std::to_string(n);
    if (!play->tap("playButton")) return false;
    play->shot(step + " slots");
    if (!play->tap(slot)) return false;
    if (slotLabel(n) == SaveSlot::LABEL_CREATE) {
      play->wait(30);
      play->shot(step + " slot created");
      EXPECT_EQ(slotLabel(n), SaveSlot::LABEL_NEW_SAVE_UP);
      if (!play->tap(slot)) return false;
    }
    if (!play->waitForScreen<HeadphonesScreen>()) return false;
    play->shot(step + " headphones");
    return play->tap(HeadphonesScreen::BUTTON_PATH);
  }
  bool openSlot1(const std::string& step) { return openSlot(1, step); }

  // From a new game in slot n to the Dock, as a player plays the opening:
  // the title, the slot created and opened, the headphones, the intro video
  // to its end, the officer's first briefing over the backdrop, the police
  // file and back, the second briefing, the chapter video until its start
  // button, the button, the Dock's first arrival texts read. Gives the title
  // it started from.
  std::shared_ptr<TitleScreen> newGameToTheDock(int slot = 1) {
    const auto title = play->waitForScreen<TitleScreen>(120);
    if (!title) return nullptr;
    play->wait(5);
    play->shot("title");
    if (!openSlot(slot, "new game")) return nullptr;
    if (!play->waitForScreen<VideoScreen>()) return nullptr;
    play->wait(45);  // it starts half a second in and the black box fades
    play->shot("intro video");
    const auto intro = play->waitForScreen<RaradIntroScreen>(240);
    if (!intro) return nullptr;
    play->wait(2);
    play->shot("opening backdrop fading in");
    EXPECT_TRUE(intro->backdrop() && intro->backdrop()->cover()) << "the backdrop starts black";
    if (!briefing("first briefing", ZMChars::RARAD_INTRO_1)) return nullptr;
    const auto file = play->waitForScreen<MenuClueScreen>();
    if (!file) return nullptr;
    EXPECT_EQ(file->clue, ZMClues::POLICE_FILE);
    play->wait(10);
    play->shot("police file");
    if (!play->tap("backButton")) return nullptr;
    if (!play->waitForScreen(intro)) return nullptr;
    if (!briefing("second briefing", ZMChars::RARAD_INTRO_2)) return nullptr;
    const auto chapter = play->waitForScreen<Chapter1VideoScreen>();
    if (!chapter) return nullptr;
    play->wait(60);
    play->shot("chapter video");
    if (!play->waitUntil(
            "the chapter video's start button", [&] { return chapter->buttonShown(); }, 400))
      return nullptr;
    EXPECT_GE(VideoScreen::stageVideoPlayer()->time(), Chapter1VideoScreen::BUTTON_TIME) << "by its time";
    play->wait(15);  // half faded in
    play->shot("chapter video start button");
    if (!play->tap(Chapter1VideoScreen::START_BUTTON)) return nullptr;
    if (!play->settleOn(dock(), "dock")) return nullptr;
    if (!readTheBox("dock arrival")) return nullptr;
    return title;
  }

  // One of the officer's briefings, from its push to its end.
  bool briefing(const std::string& step, unsigned special) {
    const auto talk = play->waitForScreen<TalkingScreen>(30);
    if (!talk) return false;
    EXPECT_EQ(talk->getChar(), ZMChars::OFFICER_RARAD);
    EXPECT_EQ(talk->conversation, Conversations::special(special));
    play->wait(20);
    play->shot(step);
    if (!playConversation()) return false;
    play->wait(2);
    play->shot(step + " over");
    return true;
  }

  // ---- Boxes, walking and hotspots.
  // Reads an open examine box to its end (its next button), then waits for
  // touch to come back; true when no box is open. `pages` gets the pages
  // read when the box is the top area's.
  bool readTheBox(const std::string& step, std::vector<std::uint32_t>* pages = nullptr) {
    const auto screen = play->top();
    auto* area = dynamic_cast<AreaScreen*>(screen.get());
    const auto box = area ? AreaBox::of(*area) : nullptr;
    // A last page may hand over to another screen (a puzzle, a deduction):
    // its boxes are not this one's.
    for (int page = 0; page < 30 && play->top() == screen && play->find("next"); ++page) {
      if (page == 0) play->shot(step);
      if (pages && box) pages->push_back(box->currentPage());
      if (!play->tap("next")) return false;
      play->wait(3);
    }
    play->wait(6);  // touch comes back 100 ms after the box
    return play->top() != screen || !play->find("next");
  }
  // Waits for a box to open (at most `most` frames), then reads it; gives
  // the pages read (none when no box came).
  std::vector<std::uint32_t> readTheBoxWhenItOpens(const std::string& step, int most = 60) {
    std::vector<std::uint32_t> pages;
    if (!play->waitUntil(
            step + ": a box", [&] { return play->settled() && play->find("next"); }, most))
      return pages;
    play->wait(3);
    EXPECT_TRUE(readTheBox(step, &pages)) << step;
    return pages;
  }

  // The walk toggle, then the arrow of the neighbour of that record name;
  // what follows is the area's to say (a walk, pages, a conversation, a
  // puzzle, a video).
  bool tryToWalkTo(const std::string& name) {
    if (!play->tap("walk.inner.back")) return false;
    play->wait(3);
    play->shot("walk to " + name);
    return play->tap(name);
  }
  // From a main area to its neighbour of that record name, as a player
  // walks: the walk toggle, then the neighbour's arrow; gives the neighbour.
  std::shared_ptr<Area> walkTo(const std::string& name) {
    const auto area = GameData::areaList ? GameData::areaList->byName(name) : nullptr;
    if (!area) {
      ADD_FAILURE() << "no area " << name;
      return nullptr;
    }
    if (!tryToWalkTo(name)) return nullptr;
    if (!play->settleOn(area->screen, name)) return nullptr;
    return area;
  }
  // Taps the hotspot of the top area that opens exactly `pages` and reads
  // the box it opens; gives the pages read.
  std::vector<std::uint32_t> examine(std::uint32_t areaID, const std::vector<std::uint32_t>& pages,
                                     const std::string& step) {
    const auto spot = Playthrough::hotspotOf(areaID, pages);
    if (!spot) return {};
    play->tapAt(*spot);
    return readTheBoxWhenItOpens(step);
  }

  // ---- Conversations.
  // A tap on the stage away from every button: over the talk clip's empty
  // top right.
  void tapAnywhere() { play->tapAt({420, -250}); }
  // The conversation on top, played as a player plays it: it runs, the
  // first answer of a question is taken, a title card goes on; a paused
  // clip is tapped on. Stops when `until` holds or the screen has left.
  bool playConversation(const std::function<bool()>& until = {}) {
    const auto screen = GameScreens::TALKING();
    for (int i = 0; i < 3000; ++i) {
      if (until && until()) return true;
      if (play->settled() && play->top() != screen) return !until || until();
      if (!play->settled() || play->top() != screen || !screen->convo()) {
        play->wait(1);
      } else if (screen->convo()->getChildByName("option1")) {
        if (!play->tap("option1")) return false;
      } else if (screen->convo()->getChildByName("continueBtn")) {
        if (!play->tap("continueBtn")) return false;
      } else if (screen->isPaused()) {
        tapAnywhere();
      } else {
        play->wait(1);
      }
    }
    ADD_FAILURE() << "the conversation " << screen->conversation << " never got there";
    return false;
  }

  // ---- Deductions.
  // Item `item` (0 to 7) dragged into slot 1 or 2, left to glide in.
  bool dragThought(int item, int slot) {
    if (!play->drag("item" + std::to_string(item + 1), slot == 1 ? MindsScreen::SLOT_1 : MindsScreen::SLOT_2))
      return false;
    play->wait(8);
    return GameScreens::MIND()->slotOccupant(slot) == item;
  }
  // Quick taps on the reel's lower part (each brings the next statement)
  // until it shows `option`.
  bool turnReel(const std::string& name, SentenceSelector* reel, int option) {
    for (int taps = 0; taps < 4 && reel && reel->option() != option; ++taps) {
      const auto found = play->find(name);
      if (!found) return false;
      play->tapAt({found->middle().x, found->middle().y + 50});
      play->wait(8);  // the snap
    }
    return reel && reel->option() == option;
  }
  // The deduction on top solved as a player does: any remark box read,
  // the answer's two thoughts dragged into the slots, the reels turned to
  // its statements, confirm; true once the screen has gone.
  bool solveDeduction(const std::string& step) {
    const auto minds = GameScreens::MIND();
    if (!play->waitForScreen(minds)) return false;
    play->wait(5);
    if (!readTheBox(step + " remarks")) return false;
    const std::string answer = minds->mind->winningSentence;
    const auto digit = [&](std::size_t at) { return answer[at] - '0'; };
    if (answer.size() != 4) {
      ADD_FAILURE() << "the answer " << answer;
      return false;
    }
    if (!dragThought(digit(0), 1) || !dragThought(digit(2), 2)) return false;
    if (!turnReel("joiner1", minds->reel1(), digit(1)) || !turnReel("joiner2", minds->reel2(), digit(3)))
      return false;
    play->shot(step + " solved");
    if (!play->tap("confirm")) return false;
    // A story deduction closes; a suspect's shows its unlock page once the
    // sentence is spoken, and its confirm closes it.
    const auto gone = [&] { return play->settled() && play->top() != minds; };
    if (!play->waitUntil(
            step + ": the sentence spoken",
            [&] { return gone() || (minds->onUnlockPage() && !minds->speaking()); }, 600))
      return false;
    if (gone()) return true;
    play->wait(5);
    play->shot(step + " unlocked");
    if (!play->tap("confirm")) return false;
    return play->waitUntil(step + ": the deduction gone", gone, 120);
  }

  // ---- The way to the clearing, as a new game goes now.
  // At the entrance: the walk on to the crossroads plays the girl's
  // special 10; back, the box shows [8, 9], the map is found and its button
  // on, and no page opens for it.
  bool meetTheGirl() {
    const auto entrance = GameData::areaList->byID(ZMAreas::ID_AREA_B_Entrance);
    if (!tryToWalkTo(GameData::areaList->byID(ZMAreas::ID_AREA_C_Crossroads)->name)) return false;
    if (!play->waitForScreen(GameScreens::TALKING(), 30)) return false;
    EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::LITTLE_GIRL_CONVO_1));
    play->wait(5);
    play->shot("the girl");
    if (!playConversation([&] { return play->settled() && play->top() == entrance->screen; })) return false;
    EXPECT_EQ(readTheBoxWhenItOpens("back from the girl"), (std::vector<std::uint32_t>{8, 9}));
    EXPECT_TRUE(ZMClues::MAP->hasFound && ZMClues::MAP->hasLookedAt) << "the map";
    EXPECT_TRUE(std::dynamic_pointer_cast<AreaScreen>(entrance->screen)->mapEnabled());
    EXPECT_EQ(play->top(), entrance->screen) << "the map's page does not open";
    return play->top() == entrance->screen;
  }
  // From the Dock to the crossroads: the entrance, the girl (above), then
  // the next walk shows [11], whose page brings the gate puzzle. Gives the
  // crossroads, its tutorial not yet read.
  std::shared_ptr<Area> toTheCrossroads() {
    const auto& areas = *GameData::areaList;
    const auto entrance = walkTo(areas.byID(ZMAreas::ID_AREA_B_Entrance)->name);
    const auto crossroads = areas.byID(ZMAreas::ID_AREA_C_Crossroads);
    if (!entrance || !meetTheGirl()) return nullptr;

    if (!tryToWalkTo(crossroads->name)) return nullptr;
    EXPECT_EQ(readTheBoxWhenItOpens("the gate is shut"), std::vector<std::uint32_t>{11});
    if (!openTheGate()) return nullptr;
    return crossroads;
  }
  // The gate puzzle on top (the entrance's page 11 opened it), played as a
  // player plays it: its pages, the left latch taken by its slider, pulled
  // down and in and held until the gate gives, its pages, the gate video
  // skipped, the crossroads.
  bool openTheGate() {
    const auto record = ZMAreas::MINIGAME_Gate;
    auto gate = std::dynamic_pointer_cast<GateMinigame>(record->screen);
    if (!gate || !play->waitForScreen(gate)) return false;
    if (readTheBoxWhenItOpens("gate intro").empty()) return false;
    play->wait(20);
    play->shot("gate settled");
    auto* world = GateParts::world(*gate);
    if (!world) return false;
    const rt::physics::Vec latch = world->position(GateParts::left(*gate));
    const rt::Point from = GateParts::toDesign({latch.x - GateMinigame::kSliderOffset, latch.y}),
                    to = GateParts::toDesign({-40, 215});
    play->press(from);
    for (int i = 1; i <= 6; ++i)
      play->moveTo({from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6});
    play->shot("gate latch pulled");
    if (!play->waitUntil(
            "the gate to open", [&] { return record->hasSolved; }, 120))
      return false;
    play->release(to);
    play->wait(3);
    play->shot("gate open");
    readTheBoxWhenItOpens("gate opened");
    if (!play->waitForScreen<VideoScreen>()) return false;
    play->wait(20);
    play->shot("gate video");
    play->type(VideoScreen::SKIP_SEQUENCE);
    return play->settleOn(ZMAreas::AREA_C_Crossroads->screen, "crossroads");
  }
  // A puzzle on top that the script does not play: STANDING IN for its
  // play, its solved flag is set here, as its win sets it, and its area
  // comes back.
  bool solveDirectly(const std::shared_ptr<Area>& puzzle, const std::shared_ptr<Area>& parent) {
    if (!play->settleOn(puzzle->screen, puzzle->name + " puzzle")) return false;
    puzzle->hasSolved = true;
    play->manager().replaceScreen(parent->screen);
    if (!play->waitForScreen(parent->screen)) return false;
    play->wait(5);
    return true;
  }
  // The crossroads' tutorial: [11, 12], the intro deduction solved, then
  // [13, 14] and the tutorial marked.
  bool crossroadsTutorial() {
    const auto crossroads = GameData::areaList->byID(ZMAreas::ID_AREA_C_Crossroads);
    EXPECT_EQ(readTheBoxWhenItOpens("the tutorial"), (std::vector<std::uint32_t>{11, 12}));
    EXPECT_EQ(GameScreens::MIND()->mind, ZMMinds::INTRO);
    if (!solveDeduction("intro deduction") || !play->waitForScreen(crossroads->screen)) return false;
    EXPECT_EQ(readTheBoxWhenItOpens("the tutorial's end"), (std::vector<std::uint32_t>{13, 14}));
    EXPECT_TRUE(GameData::shownTut.get(1));
    return !::testing::Test::HasFatalFailure();
  }
  // From the Dock to the clearing once the suspects have come: the
  // entrance and the crossroads as above (the tutorial in the run's first
  // game only), the protest, the clearing, the
  // outside office's page 5 (its note 1), back to the clearing, where the
  // suspects' remark comes 2 s after the arrival. Gives the clearing.
  std::shared_ptr<Area> toTheClearing() {
    // The tutorial flags are the run's: a later new game has no tutorial.
    const bool tutorialDue = !GameData::shownTut.get(1);
    if (!toTheCrossroads() || (tutorialDue && !crossroadsTutorial())) return nullptr;
    const auto& areas = *GameData::areaList;
    const auto clearing = areas.byID(ZMAreas::ID_AREA_E_Clearing);
    const auto office = areas.byID(ZMAreas::ID_AREA_L_Outside_Office);
    if (!walkTo(areas.byID(ZMAreas::ID_AREA_D_Protest)->name) || !walkTo(clearing->name) ||
        !walkTo(office->name))
      return nullptr;
    examine(office->id, {pageOf({standin::FactList::Note, office->id, 2})}, "the outside office's note");
    EXPECT_TRUE(office->info.get(1)) << "the outside office's note 1";
    // The remark comes 2 s after the arrival (its walk starts at the tap).
    if (!tryToWalkTo(clearing->name)) return nullptr;
    int frames = 0;
    if (!play->waitUntil(
            "the suspects' remark", [&] { return ++frames && play->find("next"); }, 150))
      return nullptr;
    EXPECT_TRUE(play->top() == clearing->screen && play->settled());
    EXPECT_GE(frames, 60) << "the remark waits 2 s";
    play->wait(3);
    play->shot("the suspects have come");
    std::vector<std::uint32_t> remark;
    EXPECT_TRUE(readTheBox("the suspects' remark", &remark));
    EXPECT_EQ(remark, (std::vector<std::uint32_t>{9, 10}));
    return clearing;
  }
  // The examine page that carries a fact's marker in the pack (0: none).
  static std::uint32_t pageOf(const standin::Fact& fact) {
    const standin::FactRow* row = standin::rowOf(fact);
    const auto* on = row ? std::get_if<standin::OnPage>(&row->source) : nullptr;
    EXPECT_TRUE(on) << standin::markerName(fact) << " is on no examine page";
    return on ? on->page : 0;
  }

  // ---- The slot on disk.
  // Slot n as the store's file on disk holds it now (none when the file or
  // the slot cannot be read).
  std::shared_ptr<SaveData> slotOnDisk(std::size_t n) const {
    const fs::path file = play->storeFolder() / (std::string(SaveData::STORE_NAME) + ".zmstore");
    std::vector<std::uint8_t> bytes;
    std::span<const std::uint8_t> payload;
    std::string error;
    if (!tools::readFile(file.string(), bytes)) {
      ADD_FAILURE() << file << ": cannot be read";
      return nullptr;
    }
    if (!rt::store::unpackFile(bytes, payload, error)) {
      ADD_FAILURE() << file << ": " << error;
      return nullptr;
    }
    const auto data = rt::amf::decode(payload);
    if (!data) return nullptr;
    const auto object = data->asObject();
    const auto slots = object ? object->get(SaveData::SLOTS_PROPERTY).asArray() : nullptr;
    return slots ? SaveData::fromValue(slots->at(n)) : nullptr;
  }

  std::unique_ptr<Playthrough> play;
};

}  // namespace zmtest
