// The case file played through on the stand-in pack from a new game in the
// Dock, then the developer shortcuts typed over the Dock and their effect
// on the case file; a picture of every step under
// build/shots/<script>/ (docs/playthrough.md).
#include <gtest/gtest.h>

#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/info/notes/menu_notes_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_minds.h"
#include "tests/tools/standin/off_path_steps.h"
#include "tests/tools/standin/playthrough_script.h"

namespace {

using namespace zmtest;

class CasefileScript : public PlaythroughScript {
 protected:
  // The case file's steps, shared with the other scripts.
  template <class Screen>
  std::shared_ptr<Screen> open(std::string_view path, const std::string& step) {
    return CaseFileSteps{*play}.open<Screen>(path, step);
  }
  bool back(const std::shared_ptr<AbstractScreen>& to, const std::string& step) {
    return CaseFileSteps{*play}.back(to, step);
  }
  bool backTo(const std::shared_ptr<AbstractScreen>& to) { return CaseFileSteps{*play}.backTo(to); }
  int frameOf(std::string_view path) const { return CaseFileSteps{*play}.frameOf(path); }

  // A fact flag of a character's saved row (rows by id).
  static bool savedFlag(const SaveData& slot, std::uint32_t charID, std::string_view field,
                        std::size_t fact) {
    if (!slot.charData || charID >= slot.charData->size()) return false;
    const auto* value = (*slot.charData)[charID].find(field);
    const auto* flags = value ? std::get_if<BoolList>(value) : nullptr;
    return flags && flags->get(fact);
  }

  static std::shared_ptr<Char> character(std::uint32_t id) { return GameData::charList->byID(id); }
  static std::shared_ptr<Clue> clue(std::uint32_t id) { return GameData::clueList->byID(id); }
};

TEST_F(CasefileScript, browsesTheCaseFileMarksAFactAndShowsWhatTheShortcutsReveal) {
  ASSERT_TRUE(newGameToTheDock());
  const auto dockScreen = dock();

  // ---- The overview, from the area's menu bar.
  const auto overview = open<MenuInfoScreen>("caseFiles", "case file");
  ASSERT_TRUE(overview);
  EXPECT_EQ(frameOf("percentage"), static_cast<int>(GameData::getPercentage()) + 1);

  // ---- The suspects: a new game has met Boggy and Remington only.
  const auto suspects = open<MenuProfileSelectScreen>("suspects", "suspects");
  ASSERT_TRUE(suspects);
  EXPECT_TRUE(play->find("boggy"));
  EXPECT_TRUE(play->find("remington"));
  EXPECT_FALSE(play->find("sally")) << "not met yet";

  const auto profile = open<MenuProfileScreen>("boggy", "boggy");
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->char_, character(ZMChars::ID_BOGGY));
  ASSERT_TRUE(play->tap("next"));
  play->wait(5);
  play->shot("next: remington");
  EXPECT_EQ(profile->char_, character(ZMChars::ID_REMINGTON));
  ASSERT_TRUE(play->tap("prev"));
  play->wait(5);
  play->shot("previous: boggy");
  EXPECT_EQ(profile->char_, character(ZMChars::ID_BOGGY));
  ASSERT_TRUE(play->tap("next"));
  play->wait(5);

  // Remington's first facts: 0, 2 and 3 found (and so marked), 1 not.
  ASSERT_TRUE(play->tap("page1Tab"));
  play->wait(5);
  play->shot("remington facts 1 to 4");
  EXPECT_TRUE(play->find("info1"));
  EXPECT_FALSE(play->find("info2")) << "fact 1 is not found";
  EXPECT_EQ(frameOf("info1.stone"), 2);

  // Unmarking fact 0 reaches the slot on disk when the page leaves.
  const auto remington = character(ZMChars::ID_REMINGTON);
  ASSERT_TRUE(play->tap("info1"));
  play->wait(15);
  play->shot("fact 1 unmarked");
  EXPECT_EQ(frameOf("info1.stone"), 1);
  EXPECT_FALSE(remington->infoSuspicious.get(0));
  ASSERT_TRUE(back(suspects, "back to the suspects"));
  {
    const auto slot = slotOnDisk(1);
    ASSERT_TRUE(slot);
    EXPECT_FALSE(savedFlag(*slot, ZMChars::ID_REMINGTON, "infoSuspicious", 0));
    EXPECT_TRUE(savedFlag(*slot, ZMChars::ID_REMINGTON, "infoSuspicious", 2)) << "the other marks kept";
  }

  // Marking it again: the slot on disk has the mark once the page has left.
  ASSERT_TRUE(open<MenuProfileScreen>("remington", "remington again"));
  ASSERT_TRUE(play->tap("page1Tab"));
  play->wait(2);
  ASSERT_TRUE(play->tap("info1"));
  play->wait(15);
  play->shot("fact 1 marked suspicious");
  EXPECT_EQ(frameOf("info1.stone"), 2);
  ASSERT_TRUE(back(suspects, "the suspects after the mark"));
  {
    const auto slot = slotOnDisk(1);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(savedFlag(*slot, ZMChars::ID_REMINGTON, "infoSuspicious", 0));
  }

  // ---- The clues: the police file alone, its three pages by their tabs.
  const auto clues = std::dynamic_pointer_cast<MenuClueSelectScreen>(GameScreens::CLUE_SELECT());
  ASSERT_TRUE(play->tap("next"));
  ASSERT_TRUE(play->waitForScreen(clues));
  play->wait(20);
  play->shot("clues");
  EXPECT_TRUE(play->find("clue1"));
  EXPECT_FALSE(play->find("clue2")) << "the map is not found yet";

  const auto cluePage = open<MenuClueScreen>("clue1", "police file page 1");
  ASSERT_TRUE(cluePage);
  EXPECT_EQ(frameOf("page1"), 2);
  EXPECT_EQ(frameOf("info1"), 2) << "found, in chapter 1's words";
  ASSERT_TRUE(play->tap("page2"));
  play->wait(2);
  play->shot("police file page 2");
  EXPECT_EQ(frameOf("page2"), 2);
  EXPECT_EQ(frameOf("page1"), 1);
  ASSERT_TRUE(back(clues, "back to the clues"));

  // ---- The notes: the Dock is the only place visited, and here.
  const auto notes = std::dynamic_pointer_cast<MenuNotesSelectScreen>(GameScreens::NOTES_SELECT());
  ASSERT_TRUE(play->tap("next"));
  ASSERT_TRUE(play->waitForScreen(notes));
  play->wait(20);
  play->shot("notes");
  EXPECT_EQ(frameOf("locations.areaA"), 2);
  EXPECT_EQ(frameOf("locations.areaB"), 1);
  EXPECT_TRUE(play->find("locations.areaA.here"));
  const auto notesPage = open<MenuNotesScreen>("locations.areaA", "dock notes");
  ASSERT_TRUE(notesPage);
  ASSERT_TRUE(back(notes, "back to the notes"));

  // ---- Back to the area.
  ASSERT_TRUE(back(overview, "back to the overview"));
  ASSERT_TRUE(back(dockScreen, "back in the dock"));

  // ---- "lunqmaw2": chapter 2, with what it reveals; nothing redraws at once.
  play->type("lunqmaw2");
  play->shot("lunqmaw2 typed");
  EXPECT_EQ(play->top(), dockScreen);
  EXPECT_EQ(GameData::story->chapter, 2);
  EXPECT_TRUE(character(ZMChars::ID_SALLY)->hasFound);
  EXPECT_TRUE(clue(ZMClues::ID_EXPLORERS_JOURNAL)->hasFound);

  ASSERT_TRUE(open<MenuInfoScreen>("caseFiles", "case file in chapter 2"));
  ASSERT_TRUE(open<MenuClueSelectScreen>("clues", "clues in chapter 2"));
  EXPECT_TRUE(play->find("clue16"));
  EXPECT_FALSE(play->find("clue11")) << "found only from chapter 3 on";
  EXPECT_EQ(frameOf("journal"), 2) << "the header follows the chapter";
  EXPECT_EQ(frameOf("clues"), 2);

  // The journal: its first fact found, in chapter 2's words, the second not,
  // on both of its pages.
  const auto journal = clue(ZMClues::ID_EXPLORERS_JOURNAL);
  ASSERT_TRUE(open<MenuClueScreen>("clue16", "journal page 1"));
  EXPECT_EQ(cluePage->clue, journal);
  EXPECT_EQ(frameOf("info1"), 3);
  EXPECT_EQ(frameOf("info2"), 1);
  ASSERT_TRUE(play->tap("page2"));
  play->wait(2);
  play->shot("journal page 2");
  EXPECT_EQ(frameOf("info1"), 3);
  EXPECT_EQ(frameOf("info2"), 1);

  // Browsing the ring of found clues from the journal and back.
  const std::uint32_t after = journal->nextFound;
  ASSERT_TRUE(play->tap("next"));
  play->wait(5);
  play->shot("next clue");
  ASSERT_TRUE(cluePage->clue);
  EXPECT_EQ(cluePage->clue->id, after);
  ASSERT_TRUE(play->tap("prev"));
  play->wait(5);
  play->shot("previous clue: the journal");
  EXPECT_EQ(cluePage->clue, journal);
  ASSERT_TRUE(backTo(clues));
  ASSERT_TRUE(backTo(overview));
  ASSERT_TRUE(back(dockScreen, "back in the dock in chapter 2"));

  // ---- "pimbrule": every main area visited, with every note; the last one
  // visited is the current area.
  play->type("pimbrule");
  EXPECT_EQ(GameData::areaList->currentAreaID, static_cast<std::int32_t>(ZMAreas::ID_AREA_N_Museum));
  ASSERT_TRUE(open<MenuInfoScreen>("caseFiles", "case file with every note"));
  ASSERT_TRUE(open<MenuNotesSelectScreen>("notes", "every place"));
  EXPECT_EQ(frameOf("locations.areaB"), 2);
  EXPECT_TRUE(play->find("locations.areaAareaB")) << "a path between two visited places";
  EXPECT_TRUE(play->find("locations.areaN.here"));
  EXPECT_FALSE(play->find("locations.areaA.here"));
  ASSERT_TRUE(open<MenuNotesScreen>("locations.areaB", "entrance notes"));
  EXPECT_EQ(notesPage->area, GameData::areaList->byID(ZMAreas::ID_AREA_B_Entrance));
  EXPECT_EQ(frameOf("note1"), 1) << "found";
  ASSERT_TRUE(play->tap("next"));
  play->wait(5);
  play->shot("next place: the crossroads");
  EXPECT_EQ(notesPage->area, GameData::areaList->byID(ZMAreas::ID_AREA_C_Crossroads));
  ASSERT_TRUE(backTo(notes));
  ASSERT_TRUE(backTo(overview));
  ASSERT_TRUE(back(dockScreen, "back in the dock with every note"));

  // ---- "wembix": any character to talk to, through the suspects' picker.
  play->type("wembix");
  ASSERT_TRUE(play->waitForScreen(suspects));
  play->wait(20);
  play->shot("wembix: anyone to talk to");
  EXPECT_FALSE(play->find("next")) << "a picker does not browse";
  const auto talk = open<TalkingOptionsScreen>("folder", "folder's talk menu");
  ASSERT_TRUE(talk);
  EXPECT_EQ(talk->char_, character(ZMChars::ID_FOLDER));
  ASSERT_TRUE(play->tap("back"));
  ASSERT_TRUE(play->waitForScreen(dockScreen));
  play->wait(10);
  play->shot("back in the dock after the talk menu");

  // ---- "pimbrosk": every clue with every fact.
  play->type("pimbrosk");
  EXPECT_TRUE(journal->info.get(1));
  ASSERT_TRUE(open<MenuInfoScreen>("caseFiles", "case file with every clue"));
  ASSERT_TRUE(open<MenuClueSelectScreen>("clues", "every clue"));
  EXPECT_TRUE(play->find("clue11"));
  EXPECT_FALSE(play->find("clue23")) << "the office key is listed nowhere";
  ASSERT_TRUE(open<MenuClueScreen>("clue16", "journal with every fact"));
  EXPECT_EQ(frameOf("info1"), 3);
  EXPECT_EQ(frameOf("info2"), 3);
  ASSERT_TRUE(backTo(clues));
  ASSERT_TRUE(backTo(overview));
  // Back in the Dock the story check finds chapter 2's gate open (every
  // clue is found): the chapter's deduction comes, over the detective's
  // conversation, and the story moves on to chapter 3.
  ASSERT_TRUE(backTo(dockScreen));
  const auto deduction = play->waitForScreen<MindsScreen>();
  ASSERT_TRUE(deduction);
  play->wait(20);
  play->shot("chapter 2 to 3 deduction");
  ASSERT_TRUE(deduction->mind);
  EXPECT_EQ(deduction->mind->id, ZMMinds::ID_CHAPTER_2_TO_3);
  EXPECT_EQ(GameData::story->chapter, 3);
}

}  // namespace
