// The game played through on the stand-in pack, as a player would, with a
// picture of every step under build/shots/<script>/ (docs/playthrough.md).
#include <gtest/gtest.h>

#include "tests/tools/standin/playthrough_script.h"

namespace {

using namespace zmtest;

TEST_F(PlaythroughScript, newGameQuitContinueAndDelete) {
  const auto first = newGameToTheDock();
  ASSERT_TRUE(first);
  ASSERT_TRUE(SaveData::slots[1]);
  EXPECT_EQ(SaveData::slots[1]->areaCurrent, static_cast<std::int32_t>(ZMAreas::ID_AREA_A_Dock))
      << "the arrival saved";

  const auto second = quitToTheTitle("quit");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(play->manager().stackLength(), 1u);

  // Continuing slot 1 opens the Dock of the tables built for it.
  ASSERT_TRUE(play->tap("playButton"));
  EXPECT_EQ(slotLabel(1), SaveSlot::LABEL_SAVE_UP);
  play->wait(1);
  play->shot("slots with the game");
  const auto before = dock();
  ASSERT_TRUE(play->tap("saveSlot1"));
  ASSERT_TRUE(play->waitForScreen<HeadphonesScreen>());
  ASSERT_TRUE(play->tap(HeadphonesScreen::BUTTON_PATH));
  ASSERT_NE(dock(), before) << "fresh tables";
  ASSERT_TRUE(play->waitForScreen(dock()));
  play->wait(10);
  play->shot("dock continued");

  // Deleting slot 1 empties it on the page and in the store.
  ASSERT_TRUE(deleteSlot(1, "delete"));
  EXPECT_FALSE(play->find("delete1"));
  rt::store::resetStores();
  SaveData::reset();
  SaveData::loadFromDisk();
  EXPECT_FALSE(SaveData::slots[1]) << "the store holds no slot 1";
}

}  // namespace
