// The examine box: the order of its pages, its handlers and its close;
// speech per page; fact markers; a show while open; destroy.
#include "framework/screens/area/central_box.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "runtime/display/stage.h"
#include "runtime/store/local_store.h"
#include "tests/framework/data/case_tables.h"
#include "tests/framework/screens/box/box_movie.h"
#include "tests/library/audio/audio_fixture.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"

namespace zmtest {
namespace {

// A clip's path is this folder, the page's name and ".mp3", so page 3 speaks
// "audio/examine/Box/line3.mp3".
constexpr const char* kSpeechFolder = "audio/examine/Box/";

// A 1024 x 768 vector stage with the box's parent centred on it; effects
// whose ids name their files ("sfx/24"); speech clips "line1" .. "line15"
// in the speech folder; a clue table and save slot 1 over a store of its
// own.
class CentralBoxTest : public CoreFixture {
 protected:
  // The box reaches audio, assets, clues and saves through global state, so everything is reset
  // first and then filled with this test's own fakes. The store is pointed at a new temporary
  // folder before anything can be saved.
  CentralBoxTest() {
    // mkdtemp writes the folder's final name over the X's, so it needs a writable array and not a
    // string literal.
    char folder[] = "/tmp/zm-box-XXXXXX";
    storeDir = mkdtemp(folder);
    rt::store::setDataDirectory(storeDir);
    rt::store::resetStores();
    rt::display::resetDisplayServices();
    SaveData::registerClassAlias();
    SaveData::reset();
    GameData::reset();
    Audio::reset();
    AssetManager::setAssetSource(files);
    for (unsigned id : {Sfx::CLICK, Sfx::UPDATE_CLUE}) {
      effectList->addAudioFile(id, "sfx/" + std::to_string(id));
      files->add("sfx/" + std::to_string(id));
    }
    Audio::sfx = std::make_shared<AudioTrack>(effectList);
    for (int i = 1; i <= 15; ++i) {
      names.push_back("line" + std::to_string(i));
      files->add(std::string(kSpeechFolder) + names.back() + ".mp3");
    }
    clues->addCatagory(1, "clues");
    clues->addClue(9, "photo", 1, {1}, 3);
    GameData::clueList = clues;
    GameData::setSaveSlotID(1);

    stage = rt::display::Stage::create(1024, 768);
    // The holder sits at half of 1024 x 768, so the box's own origin falls on the centre of the
    // stage.
    holder->setX(512);
    holder->setY(384);
    stage->addChild(holder);
  }
  ~CentralBoxTest() override {
    // The box goes first, while the audio and display services it uses are still in place; a test
    // that dropped its box leaves nothing to destroy.
    if (box) box->destroy();
    GameData::reset();
    SaveData::reset();
    Audio::reset();
    AssetManager::setAssetSource(nullptr);
    rt::display::resetDisplayServices();
    // The store lets go of the folder before the folder is removed.
    rt::store::setDataDirectory({});
    rt::store::resetStores();
    std::filesystem::remove_all(storeDir);
  }

  // A box over a fresh clip on display; its handlers write to the log what
  // the player sees when they run.
  void make(const std::vector<BoxPage>& pages, std::vector<std::string> speech) {
    clip = boxClip(pages);
    ASSERT_TRUE(clip);
    holder->addChild(clip);
    // Both handlers read the box member, which is assigned only when the constructor has returned,
    // so they rely on the constructor not calling them.
    box = std::make_shared<CentralBox>(
        clip, std::move(speech), kSpeechFolder,
        [this](std::uint32_t page) {
          // The entry pairs the reported page with the page current at that moment. "page 2 after
          // 3" means that page 2 was reported when page 3 was already showing; "after 0" means
          // that the box had closed.
          std::string entry = "page " + std::to_string(page) + " after " + std::to_string(box->currentPage());
          if (box->speech() && box->speech()->playing()) entry += " speaking " + speaking();
          log.push_back(entry);
          // The hook comes last because it may let go of the box, which the lines above still
          // read.
          if (onPage) onPage(page);
        },
        [this] {
          log.push_back(clip->parent() ? "end, box on display" : "end, box off");
          if (onEnd) onEnd();
        });
  }
  void make(int pageCount) { make(plainPages(pageCount), names); }

  // A tap on the next button, as the stage delivers it.
  void press() {
    ASSERT_TRUE(box->nextButton());
    // The bounds serve as stage coordinates. With the box on display the button's centre is at 512
    // + 300 + 40 = 852 across and 384 + 200 + 20 = 604 down.
    const rt::Rectangle b = box->nextButton()->getBounds(nullptr);
    const double x = b.x + b.width / 2, y = b.y + b.height / 2;
    stage->pointer({rt::PointerInput::Kind::Down, x, y});
    stage->pointer({rt::PointerInput::Kind::Up, x, y});
  }

  // The stem of the speech clip playing last.
  std::string speaking() const {
    // This reads the last sound started, of whatever kind, so it names the speech only where the
    // speech starts after the click effect. The 4 taken off is the length of ".mp3": "line3.mp3"
    // gives "line3".
    const std::string text = sound.mixer->last().soundText();
    const auto slash = text.find_last_of('/');
    return text.substr(slash + 1, text.size() - slash - 1 - 4);
  }
  // How often an effect was played.
  int effectCount(unsigned id) const {
    int n = 0;
    // Counts every play still in the mixer's list, so a test that clears the list starts again
    // from zero.
    for (const auto& p : sound.mixer->plays) n += p->soundText() == "sfx/" + std::to_string(id) ? 1 : 0;
    return n;
  }
  static int saves(const rt::TraceCapture& traces) {
    int n = 0;
    // rfind from position 0 matches only at the start of the line, so a trace that merely mentions
    // a save is not counted.
    for (const auto& line : traces.lines()) n += line.rfind("[GameData.saveToSlot]", 0) == 0 ? 1 : 0;
    return n;
  }

  std::filesystem::path storeDir;
  FakeSoundService sound;
  std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
  std::shared_ptr<TestAudioList> effectList = std::make_shared<TestAudioList>();
  std::shared_ptr<TestClues> clues = std::make_shared<TestClues>();
  // Speech names in page order: the entry at index 0 belongs to page 1.
  std::vector<std::string> names;
  std::shared_ptr<rt::display::Stage> stage;
  std::shared_ptr<rt::display::Sprite> holder = rt::display::Sprite::create();
  rt::display::DisplayObjectPtr clip;
  std::shared_ptr<CentralBox> box;
  std::vector<std::string> log;
  // Extra behaviour for single tests, run after the log entry; empty unless a test sets it.
  std::function<void(std::uint32_t)> onPage;
  std::function<void()> onEnd;
};

// A page is reported when it is left, not when it appears. With {2, 3} the first press shows page
// 3 and then reports 2; the second closes the box, calls the end handler and only then reports 3.
// The owner therefore hears of the last page after the box is off display.
TEST_F(CentralBoxTest, reportsEachPageOnceTheNextShowsAndTheLastAfterTheEnd) {
  struct Case {
    std::vector<std::uint32_t> pages;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {{5}, {"end, box off", "page 5 after 0"}},
      {{2, 3}, {"page 2 after 3 speaking line3", "end, box off", "page 3 after 0"}},
      {{13, 14, 15},
       {"page 13 after 14 speaking line14", "page 14 after 15 speaking line15", "end, box off",
        "page 15 after 0"}},
      // An empty list closes the box at once.
      {{}, {"end, box off", "page 0 after 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pages.size() << " pages");
    log.clear();
    make(15);
    box->show(c.pages);
    if (!c.pages.empty()) {
      EXPECT_TRUE(log.empty()) << "no page is reported before the player moves on";
      EXPECT_EQ(box->graphic()->currentFrame(), static_cast<int>(c.pages.front()));
      EXPECT_EQ(speaking(), "line" + std::to_string(c.pages.front()));
    }
    // One press per page closes the box, since the press on the last page ends it; the empty list
    // needs none.
    for (std::size_t i = 0; i < c.pages.size(); ++i) press();
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->currentPage(), 0u);
    // Closed, the button no longer turns pages.
    press();
    EXPECT_EQ(log, c.log);
    // The extra press after the close adds no click, so the count equals the number of pages.
    EXPECT_EQ(effectCount(Sfx::CLICK), static_cast<int>(c.pages.size()));
    box->destroy();
    // Plays are counted per case, so the list must not carry over into the next one.
    sound.mixer->plays.clear();
  }
}

TEST_F(CentralBoxTest, aPressStopsThePlayingSpeechAndASilentPageSaysNothing) {
  // Page 2 has an empty name; page 4 lies past the list.
  make(plainPages(4), {"line1", "", "line3"});
  box->show({1, 2, 3, 4});
  // The reference is to the play itself and not to its slot in the list, so it holds when later
  // plays make the list grow.
  auto& first = *sound.mixer->plays.back();
  ASSERT_EQ(speaking(), "line1");
  press();
  EXPECT_TRUE(first.stopped) << "cut before the next page";
  // The empty name leaves the box without a speech object at all, and the next press still turns
  // the page.
  EXPECT_FALSE(box->speech());
  press();
  ASSERT_EQ(speaking(), "line3");
  auto& third = *sound.mixer->plays.back();
  press();
  EXPECT_TRUE(third.stopped);
  EXPECT_FALSE(box->speech());
  EXPECT_EQ(box->currentPage(), 4u);
}

TEST_F(CentralBoxTest, disableSilencesThePageAndThePressDoesNotReachTheScreenBelow) {
  int below = 0;
  // A click bubbles from the button through the box to this parent, so a listener here stands in
  // for the screen below and counts what the box lets through.
  holder->addEventListener(rt::display::EventType::Click, this, [&](rt::display::Event&) { ++below; });
  make(3);
  box->show({1, 2});
  auto& speech = *sound.mixer->plays.back();
  box->disable();
  EXPECT_TRUE(speech.stopped);
  EXPECT_FALSE(box->speech());
  // After disable the button still works: the press turns to page 2, and it is kept from the
  // parent.
  press();
  EXPECT_EQ(box->currentPage(), 2u);
  EXPECT_EQ(below, 0);
}

// The marker's name carries clue and fact, the fact counted from 1: "clue9_2" is index 1 of clue
// 9. Showing its page records the fact; a fact already known hides the marker and causes neither
// save nor sound.
TEST_F(CentralBoxTest, aNewFactIsFoundSavedAndSoundedOnceAndAKnownOneHidesItsMarker) {
  struct Case {
    const char* name;
    bool knownBefore;
    bool markerShown;
    int saves, sounds;
  };
  for (const Case c : {Case{"new", false, true, 1, 1}, Case{"known", true, false, 0, 0}}) {
    SCOPED_TRACE(c.name);
    // The clue table outlives the first case, which leaves the fact found, so each case sets it
    // explicitly.
    clues->byID(9)->info.set(1, c.knownBefore);
    sound.mixer->plays.clear();
    // Page 1 carries the second fact of clue 9; page 2 carries nothing.
    make({{"clue9_2", "a photo"}, {"", "nothing"}}, names);
    rt::TraceCapture traces;
    box->show({1, 2});
    // The movie places the marker beneath the text, so on page 1 it is child 0.
    auto marker = box->graphic()->getChildAt(0);
    ASSERT_EQ(marker->name(), "clue9_2");
    EXPECT_TRUE(clues->byID(9)->info.get(1));
    EXPECT_EQ(marker->visible(), c.markerShown);
    press();
    press();
    // Shown again, the same page finds nothing new.
    box->show({1});
    // The count covers both shows of page 1, so the single save and sound of a new fact come from
    // the first.
    EXPECT_EQ(saves(traces), c.saves);
    EXPECT_EQ(effectCount(Sfx::UPDATE_CLUE), c.sounds);
    if (c.saves > 0) {
      EXPECT_TRUE(SaveData::slots[1]);
    }
    box->destroy();
  }
}

// The new list replaces the old one. Page 1 was showing and is reported once page 3 has taken its
// place; page 2 was never shown and is never reported.
TEST_F(CentralBoxTest, aSecondShowWhileOpenTakesTheNewPagesWithOneListener) {
  make(6);
  box->show({1, 2});
  box->show({3, 4});
  EXPECT_EQ(log, (std::vector<std::string>{"page 1 after 3 speaking line3"}));
  press();
  // Had the second show added another click listener, this press would have turned two pages and
  // closed the box.
  EXPECT_EQ(box->currentPage(), 4u) << "one press turns one page";
  EXPECT_EQ(effectCount(Sfx::CLICK), 1);
  press();
  EXPECT_EQ(log, (std::vector<std::string>{"page 1 after 3 speaking line3", "page 3 after 4 speaking line4",
                                           "end, box off", "page 4 after 0"}));
  // After the close, a new show reports no page for its first one.
  holder->addChild(clip);
  box->show({6});
  // No page was showing when this show began, so there was none to report and the log keeps its
  // four entries.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(CentralBoxTest, stopsItsPageClipOnTheFirstFrameWithoutPointerInput) {
  make(3);
  const auto& pages = box->graphic();
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->name(), "centralBox");
  EXPECT_EQ(pages->currentFrame(), 1);
  // A playing clip would run through the pages by itself, one per frame.
  EXPECT_FALSE(pages->isPlaying());
  // The page art takes no pointer input, so it cannot catch presses meant for the box.
  EXPECT_FALSE(pages->mouseEnabled());
  EXPECT_FALSE(pages->mouseChildren());
  EXPECT_EQ(box->nextButton()->name(), "next");
}

TEST_F(CentralBoxTest, destroyLetsGoOfEverythingAndLaterPressesDoNothing) {
  make(3);
  box->show({1, 2});
  // The test keeps its own hold on the button, because its listener can be checked only after the
  // box has let go of it.
  const auto button = box->nextButton();
  box->destroy();
  EXPECT_FALSE(box->clip());
  EXPECT_FALSE(box->graphic());
  EXPECT_FALSE(box->nextButton());
  EXPECT_FALSE(box->speech());
  EXPECT_FALSE(button->hasEventListener(rt::display::EventType::Click));
  // Neither call may bring a destroyed box back to life: no handler runs and nothing is logged.
  box->show({3});
  box->nextFrame();
  EXPECT_TRUE(log.empty());
}

// The box has to survive until its turn is over, although the handler drops the owner's pointer in
// the middle of it. Nothing more may be reported after that: in the end case the report of page 1,
// which would normally follow, is left out.
TEST_F(CentralBoxTest, aHandlerThatLetsGoOfTheBoxEndsTheTurnThere) {
  // The owner's screen leaves from a handler and drops its box.
  struct Case {
    const char* name;
    bool fromEnd;
    std::vector<std::uint32_t> pages;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"a page handler", false, {1, 2}, {"page 1 after 2 speaking line2"}},
      {"the end handler", true, {1}, {"end, box off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    make(3);
    // A weak pointer watches the box without keeping it alive, so it shows whether something else
    // still does.
    std::weak_ptr<CentralBox> weak = box;
    auto drop = [this] {
      box->destroy();
      box.reset();
    };
    onPage = c.fromEnd ? nullptr : std::function<void(std::uint32_t)>([&](std::uint32_t) { drop(); });
    onEnd = c.fromEnd ? std::function<void()>(drop) : nullptr;
    box->show(c.pages);
    box->nextFrame();
    EXPECT_EQ(log, c.log);
    EXPECT_TRUE(weak.expired()) << "gone once the turn has ended";
    // The page hook refers to the local drop by reference, so it must not outlive this pass of the
    // loop.
    onPage = nullptr;
    onEnd = nullptr;
  }
}

TEST_F(CentralBoxTest, aClipWithoutItsPartsStillOpensAndCloses) {
  // Without "next" the whole box takes the press; without "centralBox" the
  // pages show nothing but are still reported.
  auto plate = rt::display::Sprite::create();
  // The plate reaches 100 to each side of the origin, so the press at the stage centre, (512,
  // 384), lands on it.
  plate->graphics().beginFill(0xffffff).drawRect(-100, -100, 200, 200).endFill();
  holder->addChild(plate);
  rt::TraceCapture traces;
  box = std::make_shared<CentralBox>(
      plate, names, kSpeechFolder,
      [this](std::uint32_t page) { log.push_back("page " + std::to_string(page)); },
      [this] { log.push_back("end"); });
  EXPECT_TRUE(traces.contains("[CentralBox] the box clip has no page clip"));
  EXPECT_TRUE(traces.contains("[CentralBox] the box clip has no \"next\" button"));
  box->show({2, 3});
  stage->pointer({rt::PointerInput::Kind::Down, 512, 384});
  stage->pointer({rt::PointerInput::Kind::Up, 512, 384});
  EXPECT_EQ(box->currentPage(), 3u);
  // Called directly, this takes the same path as a press: from page 3, the last one, it closes the
  // box.
  box->nextFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"page 2", "end", "page 3"}));
  EXPECT_FALSE(plate->parent());
}

}  // namespace
}  // namespace zmtest
