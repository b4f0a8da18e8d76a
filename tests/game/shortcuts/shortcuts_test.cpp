// The developer key sequences, typed on the running game's keyboard: their
// effect on a fresh case built from the real tables, the talk-to picker over
// an area, and nothing at all before a slot is opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "framework/screens/game_screens.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "game/game_session.h"
#include "library/audio/audio.h"
#include "library/screens/transitions/slide_in.h"
#include "library/screens/transitions/slide_out.h"
#include "library/utils/key_log.h"
#include "library/utils/omni_tick.h"
#include "runtime/app/headless.h"
#include "tests/framework/screens/menu/menu_fixture.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/game/title/title_art.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;
using Ids = std::set<std::uint32_t>;
using Stack = std::vector<std::shared_ptr<AbstractScreen>>;

// What the sequences change, read from the live case.
struct CaseState {
  std::int32_t chapter = 0;
  Ids cluesFound;
  unsigned clueFactsFound = 0;  // over every clue, the office key too
  std::int32_t lastClueFound = 0;
  Ids charsMet;
  Ids charsSolved;
  Ids charsWithAllFacts;   // every fact found...
  Ids charsAllSuspicious;  // ...and every fact marked suspicious
  Ids areasVisited;        // main areas
  std::int32_t currentArea = -1;
  unsigned notesFound = 0;  // over the main areas

  bool operator==(const CaseState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ids& ids) {
  out << "{";
  for (auto id : ids) out << " " << id;
  return out << " }";
}

std::ostream& operator<<(std::ostream& out, const CaseState& s) {
  return out << "chapter " << s.chapter << ", clues found " << s.cluesFound << ", facts " << s.clueFactsFound
             << ", last found " << s.lastClueFound << ", met " << s.charsMet << ", solved " << s.charsSolved
             << ", with all facts " << s.charsWithAllFacts << ", all suspicious " << s.charsAllSuspicious
             << ", areas visited " << s.areasVisited << ", current " << s.currentArea << ", notes "
             << s.notesFound;
}

template <class Record>
bool allOf(const Record& r, const BoolList& flags) {
  for (std::uint32_t i = 0; i < r.infoNum; ++i)
    if (!flags.get(i)) return false;
  return true;
}

CaseState readCase() {
  CaseState s;
  s.chapter = GameData::story->chapter;
  for (const auto& clue : GameData::clueList->items()) {
    if (clue->hasFound) s.cluesFound.insert(clue->id);
    s.clueFactsFound += clue->getInfoFoundNum();
  }
  s.lastClueFound = GameData::clueList->lastFound;
  for (const auto& item : GameData::charList->items()) {
    const auto& c = static_cast<const Char&>(*item);
    if (c.hasFound) s.charsMet.insert(c.id);
    if (c.challengeStatus == Char::CHAL_SOLVED) s.charsSolved.insert(c.id);
    if (allOf(c, c.info)) s.charsWithAllFacts.insert(c.id);
    if (allOf(c, c.infoSuspicious)) s.charsAllSuspicious.insert(c.id);
  }
  for (const auto& item : GameData::areaList->items()) {
    const auto& a = static_cast<const Area&>(*item);
    if (!a.isMainArea()) continue;
    if (a.hasFound) s.areasVisited.insert(a.id);
    s.notesFound += a.getInfoFoundNum();
  }
  s.currentArea = GameData::areaList->currentAreaID;
  return s;
}

Ids range(std::uint32_t first, std::uint32_t last) {
  Ids ids;
  for (auto id = first; id <= last; ++id) ids.insert(id);
  return ids;
}

void add(Ids& to, const Ids& ids) { to.insert(ids.begin(), ids.end()); }

// What every chapter jump finds and meets.
const Ids kChapter2Clues = {2, 22, 13, 10, 9, 16, 6, 20, 5, 18, 8, 7, 21, 3, 19};
const Ids kChapter2Meets = {2, 7, 6, 4, 8, 9, 5, 3};
// What the jumps to 3 and 4 find besides.
const Ids kChapter3Clues = {14, 15, 11, 17, 12};

void jumpedTo(CaseState& s, std::int32_t chapter, std::int32_t lastClueFound) {
  s.chapter = chapter;
  s.lastClueFound = lastClueFound;
  const auto known = s.cluesFound.size();
  add(s.cluesFound, kChapter2Clues);
  add(s.charsMet, kChapter2Meets);
  if (chapter >= 3) add(s.cluesFound, kChapter3Clues);
  // Finding a clue finds its first fact alone.
  s.clueFactsFound += static_cast<unsigned>(s.cluesFound.size() - known);
  if (chapter >= 4) {
    add(s.charsSolved, range(3, 9));
    add(s.charsWithAllFacts, range(3, 11));
    add(s.charsAllSuspicious, range(3, 11));
  }
}

// A menu without a movie of its own.
class PlainMenu : public AbstractMenuScreen {
 public:
  PlainMenu() : AbstractMenuScreen("PlainMenuGraphic") {}
};

class ShortcutsTest : public TablesTest {
 protected:
  ShortcutsTest()
      : clock(std::make_shared<rt::ManualClock>()),
        tree(fs::temp_directory_path() / ("zm-shortcuts-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    rt::resetCoreServices();
    rt::setClock(clock);
    resetStatics();
    fs::remove_all(tree);
    fs::create_directories(tree);
    titletest::writeTree(tree);  // a title that cannot be built ends the game
    driver = std::make_unique<rt::app::HeadlessDriver>(rt::app::HeadlessOptions{}, clock);
    files = std::make_unique<rt::app::ExpansionFiles>(tree);
    GameSession::Options options;
    options.audioDevice = false;
    session = std::make_unique<GameSession>(driver->app(), *files, options);
    for (int n = 0; n < 60 && session->game()->state() != ZMGameAnd::State::Running; ++n) driver->step();
    // The case's files come from memory from here on.
    AssetManager::setAssetSource(assets);
    settle();
  }
  ~ShortcutsTest() override {
    session.reset();
    driver.reset();
    resetStatics();
    rt::resetCoreServices();
    rt::setClock(nullptr);
    fs::remove_all(tree);
  }

  static void resetStatics() {
    KeyLog::reset();
    OmniTick::reset();
    Audio::reset();
    GameScreens::reset();
    AbstractMenuScreen::resetStatics();
    ResizableStage::resetStatics();
    VectorScreen::showHideBlackBars = nullptr;
  }

  ScreenManager& manager() { return *session->game()->screenManager(); }
  Stack stack() { return manager().screenStack(); }
  // Frames until no swap is under way.
  void settle() {
    driver->step();
    for (int n = 0; n < 120 && manager().currentOperation() != ScreenManager::NONE; ++n) driver->step();
  }
  void show(const std::shared_ptr<AbstractScreen>& screen) {
    manager().pushScreen(screen);
    settle();
  }
  // The keys as the stage delivers them: all in the next frame.
  void typeKeys(std::string_view text) {
    driver->type(text);
    driver->step();
  }

  // A swap under way, frame by frame to its end: how long it took and how
  // far left and right the screen's graphic went.
  struct Slide {
    double ms = 0, minX = 0, maxX = 0;
  };
  Slide watchSlide(const VectorScreen& screen) {
    Slide s;
    const double start = clock->nowMs();
    for (int n = 0; n < 120 && manager().currentOperation() != ScreenManager::NONE; ++n) {
      s.minX = std::min(s.minX, screen.graphic->x());
      s.maxX = std::max(s.maxX, screen.graphic->x());
      driver->step();
    }
    s.ms = clock->nowMs() - start;
    return s;
  }

  std::shared_ptr<rt::ManualClock> clock;
  fs::path tree;
  std::unique_ptr<rt::app::HeadlessDriver> driver;
  std::unique_ptr<rt::app::ExpansionFiles> files;
  std::unique_ptr<GameSession> session;
};

TEST_F(ShortcutsTest, eachSequenceChangesAFreshCaseAsItShouldAndNothingOnScreen) {
  struct Case {
    std::vector<std::string_view> typed;
    std::function<void(CaseState&)> expect;  // from the fresh case
  };
  const Case cases[] = {
      // The clue found last tells the order: the map first, the head piece last.
      {{"lunqmaw2"}, [](CaseState& s) { jumpedTo(s, 2, 19); }},
      {{"lunqmaw3"}, [](CaseState& s) { jumpedTo(s, 3, 19); }},
      {{"lunqmaw4"}, [](CaseState& s) { jumpedTo(s, 4, 19); }},
      // The finds of chapter 2 stay; only the chapter-3 clues are new.
      {{"lunqmaw2", "lunqmaw4"}, [](CaseState& s) { jumpedTo(s, 4, 12); }},
      // Back to chapter 2 with every find kept.
      {{"lunqmaw4", "lunqmaw2"},
       [](CaseState& s) {
         jumpedTo(s, 4, 19);
         s.chapter = 2;
       }},
      // In id order: the museum is the current area after it.
      {{"zentrofy"},
       [](CaseState& s) {
         s.areasVisited = range(0, 13);
         s.currentArea = 13;
       }},
      // Every clue but the hidden office key, with all its facts.
      {{"pimbrosk"},
       [](CaseState& s) {
         s.cluesFound = range(1, 22);
         s.clueFactsFound = 50;  // what the 22 clues carry
         s.lastClueFound = 22;
       }},
      // Everyone met and solved, with every fact, also those without a challenge.
      {{"pimbrath"},
       [](CaseState& s) {
         s.charsMet = s.charsSolved = s.charsWithAllFacts = s.charsAllSuspicious = range(0, 12);
       }},
      {{"pimbrule"},
       [](CaseState& s) {
         s.areasVisited = range(0, 13);
         s.currentArea = 13;
         s.notesFound = 36;
       }},
  };
  for (const Case& c : cases) {
    std::string name;
    for (auto t : c.typed) name += std::string(t) + " ";
    SCOPED_TRACE(name);
    build();
    CaseState expected = readCase();
    c.expect(expected);
    manager().clear();
    show(std::make_shared<BareArea>());
    const Stack onShow = stack();

    for (auto typed : c.typed) typeKeys(typed);
    EXPECT_EQ(readCase(), expected);
    EXPECT_EQ(stack(), onShow);
    EXPECT_EQ(manager().currentOperation(), ScreenManager::NONE);
    EXPECT_FALSE(AbstractMenuScreen::isCheating);
  }
}

TEST_F(ShortcutsTest, aChapterJumpRunsNoChapterHook) {
  for (auto typed : {"lunqmaw2", "lunqmaw3", "lunqmaw4"}) {
    SCOPED_TRACE(typed);
    auto b = build();
    typeKeys(typed);
    ASSERT_TRUE(b.clues->byID(9)->hasFound);
    // Reaching chapter 2 through the story sets the photo's fact 2.
    EXPECT_FALSE(b.clues->byID(9)->info.get(2));
  }
}

TEST_F(ShortcutsTest, visitingEveryAreaFromArea3LeavesTheMuseumInTheNextSave) {
  auto b = build();
  b.areas->visitArea(0);
  b.areas->visitArea(3);
  ASSERT_EQ(GameData::makeSaveData()->areaCurrent, 3);
  typeKeys("zentrofy");
  EXPECT_EQ(GameData::makeSaveData()->areaCurrent, 13);
  // The ring keeps the order of the visits: the dock, area 3, then the rest.
  EXPECT_EQ(b.areas->byID(0)->nextFound, 3u);
  EXPECT_EQ(b.areas->byID(3)->nextFound, 1u);
  EXPECT_EQ(b.areas->byID(13)->nextFound, 0u);
}

TEST_F(ShortcutsTest, everyClueLeavesTheOfficeKeyAndCompletesTheCountedFacts) {
  auto b = build();
  typeKeys("pimbrosk");
  EXPECT_FALSE(b.clues->byID(23)->hasFound);
  EXPECT_FALSE(b.clues->byID(23)->info.get(0));
  EXPECT_EQ(b.clues->getPercentage(), 100u);
}

TEST_F(ShortcutsTest, everyCharacterSolvesEveryChallenge) {
  auto b = build();
  typeKeys("pimbrath");
  EXPECT_EQ(b.chars->getChallengesComplete(), 7u);
  EXPECT_EQ(b.chars->getPercentage(), 100u);
}

TEST_F(ShortcutsTest, everyNoteFindsAll36) {
  auto b = build();
  typeKeys("pimbrule");
  EXPECT_EQ(b.areas->getPercentage(), 100u);
  EXPECT_EQ(readCase().notesFound, 36u);
}

TEST_F(ShortcutsTest, talkingToAnyoneOverAnAreaOpensThePickerAndAPickOpensThatTalkMenu) {
  auto b = build();
  show(std::make_shared<BareArea>());
  const Stack below = stack();
  const auto& picker = GameScreens::PROFILE_SELECT();
  const auto& talk = GameScreens::TALKING_OPTIONS();

  typeKeys("wembix");
  EXPECT_TRUE(AbstractMenuScreen::isCheating);
  EXPECT_EQ(manager().currentScreen(), picker);
  ASSERT_TRUE(picker->onSelect);
  EXPECT_TRUE(std::dynamic_pointer_cast<SlideIn>(manager().lastTransition()));
  const Slide in = watchSlide(*picker);
  EXPECT_LT(in.minX, -100);  // from the left
  EXPECT_EQ(in.maxX, 0);
  EXPECT_NEAR(in.ms, 500, 1.5 * rt::FRAME_MS);  // half a second, to the frame
  Stack withPicker = below;
  withPicker.push_back(picker);
  EXPECT_EQ(stack(), withPicker);

  const auto pick = picker->onSelect;
  pick(ZMChars::ID_HARPER, manager());
  EXPECT_EQ(talk->char_, b.chars->byID(ZMChars::ID_HARPER));
  EXPECT_TRUE(std::dynamic_pointer_cast<SlideOut>(manager().lastTransition()));
  const Slide out = watchSlide(*picker);
  EXPECT_LT(out.minX, -100);  // off to the left
  EXPECT_EQ(out.maxX, 0);
  EXPECT_NEAR(out.ms, 500, 1.5 * rt::FRAME_MS);  // half a second, to the frame
  Stack withTalk = below;
  withTalk.push_back(talk);
  EXPECT_EQ(stack(), withTalk);  // the picker is replaced, not left below
  EXPECT_EQ(manager().currentScreen(), talk);
  EXPECT_TRUE(AbstractMenuScreen::isCheating);  // the talk menu opens every topic
}

TEST_F(ShortcutsTest, aPickOfNoCharacterLeavesThePickerOnShow) {
  auto b = build();
  show(std::make_shared<BareArea>());
  typeKeys("wembix");
  settle();
  const Stack withPicker = stack();
  rt::TraceCapture traces;
  const auto pick = GameScreens::PROFILE_SELECT()->onSelect;
  ASSERT_TRUE(pick);
  for (int id : {-1, 13, 99}) pick(id, manager());
  settle();
  EXPECT_EQ(stack(), withPicker);
  EXPECT_EQ(GameScreens::TALKING_OPTIONS()->char_, nullptr);
  EXPECT_TRUE(traces.contains("[ZMGameAnd.onTalkToSelect] no character 99"));
}

TEST_F(ShortcutsTest, talkingToAnyoneDoesNothingAwayFromAnArea) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<AbstractScreen>()> make;
  };
  const Case cases[] = {
      {"a vector screen, as the title is", [] { return std::make_shared<VectorScreen>(); }},
      {"a menu", [] { return std::make_shared<PlainMenu>(); }},
      {"a GPU screen that is no area", [] { return std::make_shared<GpuScreen>(); }},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager().clear();
    show(c.make());
    const Stack onShow = stack();
    typeKeys("wembix");
    settle();
    EXPECT_EQ(stack(), onShow);
    EXPECT_FALSE(AbstractMenuScreen::isCheating);
    EXPECT_FALSE(GameScreens::PROFILE_SELECT()->onSelect);
  }
}

TEST_F(ShortcutsTest, everySequenceBeforeASlotIsOpenedChangesNothing) {
  show(std::make_shared<BareArea>());
  const Stack onShow = stack();
  rt::TraceCapture traces;
  for (auto typed :
       {"lunqmaw2", "lunqmaw3", "lunqmaw4", "zentrofy", "pimbrosk", "pimbrath", "pimbrule", "wembix"})
    typeKeys(typed);
  settle();
  EXPECT_FALSE(GameData::areaList || GameData::charList || GameData::clueList || GameData::story);
  EXPECT_EQ(stack(), onShow);
  EXPECT_FALSE(AbstractMenuScreen::isCheating);
  EXPECT_TRUE(traces.contains("[ZMGameAnd.onTalkTo] no case is open"));
}

}  // namespace
}  // namespace zmtest
