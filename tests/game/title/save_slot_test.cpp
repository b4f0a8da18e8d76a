// The slot widgets on the title's save-slot page: what a slot shows with and
// without a record, creating a slot in two taps, and which touches count.
#include <gtest/gtest.h>

#include "framework/audio/sfx.h"
#include "tests/game/title/title_fixture.h"

namespace zmtest {
namespace {

class SaveSlotTest : public TitleFixture {
 protected:
  // The title on its save-slot page, drawn.
  void showSlots() {
    title = showTitle();
    title->gotoFrame(TitleScreen::FRAME_SLOTS);
    runFrames(1);
    player = title->title()->player;
    ASSERT_TRUE(player);
  }
  bool deleteShown(int n) const {
    auto* state = player->getState("delete" + std::to_string(n));
    return state && state->visible;
  }
  std::string label(int n) const { return player->getCurrentFrameLabel("saveSlot" + std::to_string(n)); }
  int frameOf(int n, const char* child) const {
    return player->getCurrentFrame("saveSlot" + std::to_string(n) + "." + child);
  }

  std::shared_ptr<TitleScreen> title;
  std::shared_ptr<VrimPlayer> player;
};

TEST_F(SaveSlotTest, aSlotWithARecordShowsItsValuesPlusOneAndItsDeleteButton) {
  struct Case {
    int slot;
    std::uint32_t percentage, challenges;
    std::int32_t area;
  };
  const Case cases[] = {{1, 37, 2, 5}, {2, 100, 7, 13}, {3, 0, 0, 0}};
  storeSlots({{1, record(37, 2, 5)}, {2, record(100, 7, 13)}, {3, record(0, 0, 0)}});
  rt::TraceCapture traces;
  showSlots();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(label(c.slot), "saveUp");
    EXPECT_EQ(frameOf(c.slot, "slotNum"), c.slot);
    EXPECT_EQ(frameOf(c.slot, "percentage"), static_cast<int>(c.percentage) + 1);
    EXPECT_EQ(frameOf(c.slot, "challenges"), static_cast<int>(c.challenges) + 1);
    EXPECT_EQ(frameOf(c.slot, "area"), c.area + 1);
    EXPECT_TRUE(deleteShown(c.slot));
  }
  EXPECT_TRUE(traces.contains("[SaveSlot.SaveSlot] HAS DATA saveSlot2 7 100 13"));
}

TEST_F(SaveSlotTest, aSlotWithoutARecordShowsEmptyAndHidesItsDeleteButton) {
  storeSlots({{2, record(10, 1, 3)}});
  rt::TraceCapture traces;
  showSlots();
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(label(n), "empty");
    EXPECT_EQ(frameOf(n, "slotNum"), n);
    EXPECT_FALSE(deleteShown(n));
  }
  EXPECT_TRUE(traces.contains("[SaveSlot.SaveSlot] NO DATA"));
  // Where the hidden button would be, a tap asks nothing.
  tapDelete(1);
  runFrames(2);
  EXPECT_FALSE(title->deleteDialogue());
  EXPECT_TRUE(title->graphic->touchable());
}

TEST_F(SaveSlotTest, aSlotSavedBeforeItsFirstAreaShowsNoAreaPicture) {
  storeSlots({{1, record(4, 0, -1)}});
  showSlots();
  EXPECT_EQ(label(1), "saveUp");
  EXPECT_EQ(frameOf(1, "area"), 0);  // frame 0 draws nothing
}

TEST_F(SaveSlotTest, creatingASlotTakesATapAndTheAnimationThenATapOpensItOnce) {
  showSlots();
  const auto before = effects().size();
  tapSlot(1);
  EXPECT_EQ(label(1), "create");
  EXPECT_EQ(effects().size(), before + 1);
  EXPECT_EQ(effects().back(), Sfx::CREATE_SAVE);
  runFrames(1);
  EXPECT_GT(player->getCurrentFrame("saveSlot1"), 2) << "the creation animation plays";
  EXPECT_FALSE(deleteShown(1));

  // Taps while it plays do nothing.
  tapSlot(1);
  EXPECT_EQ(setups, 0);
  EXPECT_EQ(effects().size(), before + 1);

  runFrames(30);  // past its frame 20
  EXPECT_EQ(label(1), "newSaveUp");
  EXPECT_TRUE(deleteShown(1));
  EXPECT_EQ(setups, 0) << "created, not opened";

  tapSlot(1);
  tapSlot(1);
  EXPECT_EQ(setups, 1) << "the second tap opens it, once";
  ASSERT_TRUE(headphones());
}

TEST_F(SaveSlotTest, aWidgetReportsItsOpeningOnceAndNothingOnceDestroyed) {
  showSlots();
  title->saveSlot(1)->destroy();  // the title's own widget hears nothing now
  auto widget = std::make_shared<SaveSlot>(player, "saveSlot1", "delete1", 1, record(5, 0, 2));
  std::vector<int> loads, deletes;
  widget->onLoad.add([&](int n) { loads.push_back(n); });
  widget->onDelete.add([&](int n) { deletes.push_back(n); });
  runFrames(1);
  tapSlot(1);
  tapSlot(1);
  EXPECT_EQ(loads, std::vector<int>{1});
  tapDelete(1);
  EXPECT_EQ(deletes, std::vector<int>{1});

  widget->destroy();
  tapDelete(1);
  EXPECT_EQ(deletes, std::vector<int>{1});
  auto again = std::make_shared<SaveSlot>(player, "saveSlot2", "delete2", 2);
  again->onLoad.add([&](int n) { loads.push_back(n); });
  tapSlot(2);
  again->destroy();
  runFrames(30);  // its creation's end comes to no one
  tapSlot(2);
  EXPECT_EQ(loads, std::vector<int>{1});
  EXPECT_EQ(label(2), "create");
  EXPECT_EQ(setups, 0);
}

TEST_F(SaveSlotTest, onlyPressesInsideTheSlotCount) {
  showSlots();
  // A hover and a release over slot 1 create nothing.
  const rt::Point at = stagePoint(titletest::kSlotX[0] + 60, titletest::kSlotY + 30);
  gpu.pointer({rt::PointerInput::Kind::Move, at.x, at.y});
  gpu.pointer({rt::PointerInput::Kind::Up, at.x, at.y});
  EXPECT_EQ(label(1), "empty");
  // A press on slot 2 creates slot 2 alone.
  tapSlot(2);
  EXPECT_EQ(label(1), "empty");
  EXPECT_EQ(label(2), "create");
  EXPECT_EQ(label(3), "empty");
}

TEST_F(SaveSlotTest, leavingThePageDropsTheWidgetsAndComingBackMakesThemFromMemory) {
  showSlots();
  tapSlot(3);  // the creation under way is dropped with its widget
  ASSERT_TRUE(title->saveSlot(3));
  title->gotoFrame(TitleScreen::FRAME_MAIN);
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(title->saveSlot(n));
  runFrames(30);
  SaveData::slots[2] = record(50, 3, 8);  // a record put in memory meanwhile
  title->gotoFrame(TitleScreen::FRAME_SLOTS);
  runFrames(1);
  EXPECT_EQ(label(2), "saveUp");
  EXPECT_EQ(frameOf(2, "percentage"), 51);
  EXPECT_EQ(label(3), "empty");
  EXPECT_FALSE(deleteShown(3));
  EXPECT_EQ(setups, 0);
}

}  // namespace
}  // namespace zmtest
