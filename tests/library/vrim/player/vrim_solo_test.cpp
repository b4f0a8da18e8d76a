// VrimSolo: one animation from its picture, atlas description and clip.
#include "library/vrim/player/vrim_solo.h"

#include <gtest/gtest.h>

#include "library/assets/asset_manager.h"
#include "library/vrim/export/vrim_formatter.h"
#include "runtime/core/trace.h"
#include "runtime/gpu/bitmap.h"
#include "tests/library/vrim/player/player_fixture.h"
#include "tests/support/memory_asset_source.h"

namespace {

using namespace vrimtest;

// The constructor writes a picture, an atlas and a clip into an in-memory source and installs it
// through the static AssetManager setter. The destructor clears that setting again, so no later
// test reads from this fixture's files.
class Solo : public PlayerTest {
 protected:
  Solo() {
    std::vector<std::uint8_t> png;
    std::string error;
    EXPECT_TRUE(rt::gpu::encodePng(rt::gpu::Bitmap(32, 16, 0xFF336699), png, error)) << error;
    // The one layer draws image 1, which with the prefix "h" leads to the atlas entry h1. The
    // drawn width must therefore be 24; a mix-up with h0 would give 8.
    auto clip = clipOf({timelineOf({frame({image(1, "sign", rt::Matrix::translation(5, 5))})}, 1)});
    const auto amf = VrimFormatter::getAmfFile(*clip);
    source->files[kPath + ".png"] = std::string(png.begin(), png.end());
    source->files[kPath + ".xml"] =
        "<atlas><texture name=\"h0\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/>"
        "<texture name=\"h1\" x=\"8\" y=\"0\" width=\"24\" height=\"16\"/></atlas>";
    source->files[kPath + ".amf"] = std::string(amf.begin(), amf.end());
    AssetManager::setAssetSource(source);
  }
  ~Solo() override { AssetManager::setAssetSource(nullptr); }

  // Counts the onLoad calls, so a test can tell the return of load() from the later report of the
  // upload.
  struct Counting : VrimSolo {
    using VrimSolo::VrimSolo;
    void onLoad() override { ++loads; }
    int loads = 0;
  };

  // Both members have initializers here, so they are ready when the constructor body fills in the
  // files.
  const std::string kPath = "img/menus/headphones/headphones";
  std::shared_ptr<zmtest::MemoryAssetSource> source = std::make_shared<zmtest::MemoryAssetSource>();
};

TEST_F(Solo, LoadsItsThreeFilesAndPlays) {
  Counting solo(kPath, "h");
  ASSERT_TRUE(solo.load());
  ASSERT_NE(solo.player, nullptr);
  EXPECT_EQ(solo.cache->textureAtlas, solo.atlas);
  EXPECT_EQ(solo.player->getTextureCache(), solo.cache);
  solo.player->render();
  EXPECT_EQ(slots(*solo.player), "1");
  EXPECT_EQ(slot(*solo.player, 0)->imageWidth(), 24);
  EXPECT_EQ(solo.loads, 0) << "the upload reports in a later frame";
  runFrames(1);
  EXPECT_EQ(solo.loads, 1);

  // Taken before unload(), because solo.player is null afterwards and the graphic could no longer
  // be reached through it.
  auto graphic = solo.player->graphic;
  solo.unload();
  EXPECT_EQ(solo.player, nullptr);
  EXPECT_EQ(solo.atlas, nullptr);
  EXPECT_EQ(VrimPlayerController::playerCount(), 0u);
  EXPECT_EQ(graphic->numChildren(), 1u) << "the graphic stays with whoever placed it";
}

TEST_F(Solo, AMissingOrDamagedFileLoadsNothing) {
  for (const char* ext : {".png", ".xml", ".amf"}) {
    SCOPED_TRACE(ext);
    // Put back at the end of the pass, so that exactly one of the three files is bad at any time.
    const std::string saved = source->files[kPath + ext];
    for (const bool missing : {true, false}) {
      if (missing) {
        source->files.erase(kPath + ext);
      } else {
        // The pass before this one erased the entry, so the assignment creates it again with
        // content that is no valid picture, atlas or clip.
        source->files[kPath + ext] = "damaged";
      }
      rt::TraceCapture trace;
      VrimSolo solo(kPath, "h");
      EXPECT_FALSE(solo.load());
      EXPECT_EQ(solo.player, nullptr);
      EXPECT_EQ(solo.atlas, nullptr);
      EXPECT_FALSE(trace.lines().empty());
    }
    source->files[kPath + ext] = saved;
  }
  EXPECT_EQ(VrimPlayerController::playerCount(), 0u);
}

}  // namespace
