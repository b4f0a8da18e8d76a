// The whole case, as one player plays it, on the stand-in pack: the title,
// a new game, the opening, the four chapters with every puzzle, close-up,
// conversation, challenge game and deduction the case needs, what its path
// passes by (offThePath: a close-up, puzzle or page off the path, the case
// file, and a second game in slot 2 for the bridge's other video), the
// ending and the title again; then the slot saved on the way continued and
// deleted.
// At each chapter's end the slot is checked at the title as it draws it and
// as the store's file holds it, and continued from there. Every step leaves
// a picture under build/shots/<test>/, and all of them together one contact
// sheet. At the end the run must have asked for no file the pack lacks, and
// read every file of the pack but those listed unused (docs/standin-pack.md).
#include <gtest/gtest.h>

#include "tests/tools/standin/case_script.h"

namespace zmtest {
namespace {

class WholeCase : public CaseScript {
 protected:
  // The fixture's run, made again with a contact sheet.
  WholeCase() {
    play.reset();
    play = std::make_unique<Playthrough>(
        Playthrough::Options{.assets = standinPack(), .name = scriptName(), .contactSheet = true});
  }
};

TEST_F(WholeCase, fromTheTitleThroughFourChaptersAndTheEndingBackToTheTitle) {
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(chapterOne());
  ASSERT_TRUE(checkTheSlotAtTheTitle(2, "chapter 1 done"));
  ASSERT_TRUE(museumTreehouseAndTent());
  ASSERT_TRUE(chapterTwo());
  ASSERT_TRUE(checkTheSlotAtTheTitle(3, "chapter 2 done"));
  ASSERT_TRUE(chapterThreeClues());
  ASSERT_TRUE(chapterThreeTalks());
  ASSERT_TRUE(checkTheSlotAtTheTitle(4, "chapter 3 done"));
  ASSERT_TRUE(offThePath());
  ASSERT_TRUE(theEnding());

  // The title again: the finished case's slot drawn, continued, then
  // deleted.
  ASSERT_TRUE(play->waitForScreen<TitleScreen>());
  const auto finished = slotOnDisk(1);
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->storyChapter, 4);
  EXPECT_EQ(finished->challenges, 7u) << "every suspect challenged";
  ASSERT_TRUE(openSlot(1, "the finished case"));
  const auto saved = GameData::areaList->byID(static_cast<std::uint32_t>(finished->areaCurrent));
  ASSERT_TRUE(saved);
  ASSERT_TRUE(play->waitForScreen(saved->screen));
  play->wait(10);
  play->shot("the finished case continued");
  EXPECT_EQ(GameData::story->chapter, 4);
  ASSERT_TRUE(deleteSlot(1, "delete the slot"));
  EXPECT_FALSE(slotOnDisk(1)) << "the store's file holds no slot 1";

  expectThePackWhole();
}

}  // namespace
}  // namespace zmtest
