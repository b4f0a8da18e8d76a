// The playthrough harness on the title's code-built art: finding objects on
// both lists by their paths, taps, waits and pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/screens/video/video_screen.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/title_screen.h"
#include "tests/game/title/title_art.h"
#include "tests/support/playthrough.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

TEST(Playthrough, findsAndTapsObjectsOnBothListsByPath) {
  char folder[] = "/tmp/zm-title-tree-XXXXXX";
  // mkdtemp writes the unique name over the six X's, so the template has to be a writable array.
  const fs::path tree = ::mkdtemp(folder);
  titletest::writeTree(tree);
  {
    Playthrough play({.assets = tree, .name = "harness"});
    auto title = play.waitForScreen<TitleScreen>(60);
    ASSERT_TRUE(title);
    auto play1 = play.find("playButton");
    ASSERT_TRUE(play1);
    EXPECT_EQ(play1->list, Playthrough::Found::List::Gpu);
    EXPECT_NEAR(play1->design.x, -300, 1e-6);
    EXPECT_NEAR(play1->design.width, 60, 1e-6);
    EXPECT_FALSE(play.find("saveSlot1")) << "not on this page";
    play.shot("title");
    ASSERT_TRUE(play.tap("playButton"));
    auto slot = play.find("saveSlot2");
    ASSERT_TRUE(slot) << "a timeline: the images drawn under it";
    EXPECT_NEAR(slot->design.x, titletest::kSlotX[1], 1e-6);
    EXPECT_FALSE(play.find("delete2")) << "hidden";
    // Slot 1 is empty, so this tap only starts its creation, which fills slot frames 2 to 20 in
    // the title art. The wait carries it past the end, where its delete button appears.
    ASSERT_TRUE(play.tap("saveSlot1"));
    play.wait(30);
    ASSERT_TRUE(play.find("delete1"));
    ASSERT_TRUE(play.tap("delete1"));
    auto yes = play.find("yesButton");
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->list, Playthrough::Found::List::Vector);
    play.shot("question");
    ASSERT_TRUE(play.tap("noButton"));
    EXPECT_FALSE(play.find("yesButton"));
    // The title takes touches again only a short while after the answer, so the next tap has to
    // wait.
    play.wait(4);
    // No kept the created slot, so a single tap opens it.
    ASSERT_TRUE(play.tap("saveSlot1"));
    ASSERT_TRUE(play.waitForScreen<HeadphonesScreen>(10));
    play.shot("headphones");
    ASSERT_TRUE(play.tap("quitButton"));
    ASSERT_TRUE(play.waitForScreen<VideoScreen>(10));
    EXPECT_EQ(play.shotFolder(), fs::path(ZM_BINARY_DIR) / "shots" / "harness");
    // Shots are numbered in the order taken: title, question, headphones, hence 03.
    EXPECT_TRUE(fs::exists(play.shotFolder() / "03-headphones.png"));
  }
  // The inner block has closed, so the harness is gone before its asset tree is removed.
  fs::remove_all(tree);
}

}  // namespace
}  // namespace zmtest
