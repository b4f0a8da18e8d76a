// The pieces the pack is made of, each checked by the reader the game uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>

#include "framework/data/areas/area_examine_data.h"
#include "library/texture/texture_cache.h"
#include "library/vrim/export/vrim_formatter.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/amf/amf.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/movie_file.h"
#include "runtime/display/text_field.h"
#include "runtime/gpu/atlas.h"
#include "runtime/gpu/bitmap.h"
#include "tests/support/test_support.h"
#include "tools/standin/area_art.h"
#include "tools/standin/atlas_builder.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/movie_writer.h"
#include "tools/standin/pack.h"

namespace {

using standin::ClipBuilder;

// maxImages sizes the player's image pool: a clip that counts too few draws
// too few images, one that counts too many wastes the pool.
TEST(ClipBuilder, countsTheMostImagesAFrameDrawsThroughNestedTimelines) {
  // Each row builds into its own fresh ClipBuilder, and main is the maxImages expected on the main
  // timeline once finish() has run.
  const struct {
    const char* what;
    std::function<void(ClipBuilder&)> build;
    int main;
  } cases[] = {
      {"nothing", [](ClipBuilder&) {}, 0},
      {"two images",
       [](ClipBuilder& b) {
         b.image(ClipBuilder::kMain, 1, 0, "a", 0, 0);
         b.image(ClipBuilder::kMain, 1, 1, "b", 0, 0);
       },
       2},
      {"a button and an image",
       [](ClipBuilder& b) {
         // The button symbol is given three images but adds only one to the count: one for the
         // button and one for "b" make 2, not 4.
         b.button(ClipBuilder::kMain, 1, b.buttonSymbol(0, 1, 2), "go", 0, 0);
         b.image(ClipBuilder::kMain, 1, 3, "b", 0, 0);
       },
       2},
      {"the fuller of two frames of a child",
       [](ClipBuilder& b) {
         // Frames of one timeline are never on screen together, so the child counts by its fullest
         // frame: frame 1 has one image, frame 2 has two, and with "c" beside it the main timeline
         // needs 2 + 1 = 3.
         const int t = b.timeline(2);
         b.image(t, 1, 0, "a", 0, 0);
         b.image(t, 2, 0, "a", 0, 0);
         b.image(t, 2, 1, "b", 0, 0);
         b.child(ClipBuilder::kMain, 1, t, "kid");
         b.image(ClipBuilder::kMain, 1, 2, "c", 0, 0);
       },
       3},
      {"a child made after the timeline that nests it",
       [](ClipBuilder& b) {
         // The outer timeline gets its number before the inner one and has no images itself, so
         // its count has to be worked out from the child, whatever the order of creation. The
         // inner one draws 2, the outer one therefore 2, and nesting the outer one twice in the
         // same frame gives 4.
         const int outer = b.timeline(1);
         const int inner = b.timeline(1);
         b.image(inner, 1, 0, "a", 0, 0);
         b.image(inner, 1, 1, "b", 0, 0);
         b.child(outer, 1, inner, "inner");
         b.child(ClipBuilder::kMain, 1, outer, "outer");
         b.child(ClipBuilder::kMain, 1, outer, "again");
       },
       4},
  };
  for (const auto& c : cases) {
    ClipBuilder b;
    c.build(b);
    const auto clip = b.finish();
    EXPECT_EQ(clip->mainTimeline()->maxImages, c.main) << c.what;
  }
}

// Builds a long child timeline, sends it through AMF bytes and checks the clip that was read, so a
// fault in the repeating, the writing or the reading shows up here.
TEST(ClipBuilder, repeatedFramesShowTheSameLayersAndSurviveTheFile) {
  ClipBuilder b;
  const int t = b.timeline(40);
  b.image(t, 1, 0, "pose", 10, 20);
  // The repeat carries the layers of frame 1 on to frame 39. Frame 40 lies outside it and gets its
  // own layer with another image number, which shows that the repeat stops where it was told to.
  b.repeat(t, 1, 39);
  b.image(t, 40, 1, "pose", 10, 20);
  b.child(ClipBuilder::kMain, 1, t, "sally");
  VrimFormatter::registerClasses();
  const auto read = VrimFormatter::getFromAmfBytes(VrimFormatter::getAmfFile(*b.finish()));
  ASSERT_TRUE(read);
  // Frames are numbered from 1 and stored under their own number, so 40 frames make a vector of 41
  // and index 0 is not one the test looks at.
  const auto& frames = read->timelineLibrary.at(1)->frames;
  ASSERT_EQ(frames.size(), 41u);
  for (int f : {1, 20, 39}) EXPECT_EQ(frames[static_cast<std::size_t>(f)]->layers.at(0)->libraryID, 0) << f;
  EXPECT_EQ(frames[40]->layers.at(0)->libraryID, 1);
  EXPECT_EQ(frames[40]->layers.at(0)->matrix.tx, 10);
  // The player has to find the child by the instance name given in child(), and to reach its last
  // frame.
  VrimPlayer player(read);
  EXPECT_TRUE(player.stopAtFrame(40, "sally"));
}

// Makes a picture filled with one opaque colour. The caller owns it and hands it on to the atlas,
// and the lack of transparency lets the test compare pixels exactly.
standin::PicturePtr solid(int w, int h, double r, double g, double bl) {
  auto p = std::make_unique<standin::Picture>(w, h);
  cairo_set_source_rgb(p->cr(), r, g, bl);
  cairo_paint(p->cr());
  return p;
}

TEST(AtlasBuilder, packsPicturesThatTheAtlasReaderFindsWhereTheyWereDrawn) {
  // The sizes are deliberately uneven, from 1024 × 768 down to a single pixel, and the prefixes
  // are mixed, so that neither placing nor numbering can lean on the order of adding.
  standin::AtlasBuilder atlas;
  struct Put {
    const char* prefix;
    int w, h;
    std::uint32_t argb;
  } puts[] = {{"b", 1024, 768, 0xFFFF0000},
              {"f", 30, 40, 0xFF00FF00},
              {"f", 200, 10, 0xFF0000FF},
              {"b", 64, 64, 0xFFFFFFFF},
              {"a", 1, 1, 0xFF000000}};
  // The shift binds tighter than the mask, so each term picks one byte of the colour and scales it
  // to the range 0 to 1: 0xFFFF0000 becomes 1, 0, 0.
  for (const auto& p : puts) {
    atlas.add(p.prefix, solid(p.w, p.h, (p.argb >> 16 & 255) / 255.0, (p.argb >> 8 & 255) / 255.0,
                              (p.argb & 255) / 255.0));
  }
  const auto packed = atlas.pack();
  std::string error;
  auto loaded = rt::gpu::TextureAtlas::load(packed.png, "t.png", packed.xml, "t.xml", &error);
  ASSERT_TRUE(loaded) << error;
  rt::gpu::Bitmap picture;
  ASSERT_TRUE(rt::gpu::decodePng(packed.png, "t.png", picture, error)) << error;
  TextureCache cache(loaded, {"b", "a", "f"});
  // Numbers run separately for each prefix in the order of adding: the second "f" is f1 although
  // "b" was added between other pictures, and the late "b" is b1.
  const struct {
    const char* prefix;
    int id;
    const Put& put;
  } expect[] = {
      {"b", 0, puts[0]}, {"f", 0, puts[1]}, {"f", 1, puts[2]}, {"b", 1, puts[3]}, {"a", 0, puts[4]}};
  for (const auto& e : expect) {
    SCOPED_TRACE(std::string(e.prefix) + std::to_string(e.id));
    const auto t = cache.getTexture(e.prefix, e.id);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), e.put.w);
    EXPECT_EQ(t->height(), e.put.h);
    const auto& r = t->region();
    // The first and last pixel of the region are compared, so a wrong offset and a wrong size both
    // show. The right edge is exclusive: a picture 30 wide at x has its last column at x + 29.
    for (auto [x, y] : {std::pair{r.x, r.y}, {r.right() - 1, r.bottom() - 1}}) {
      EXPECT_EQ(picture.at(static_cast<int>(x), static_cast<int>(y)), e.put.argb) << x << ", " << y;
    }
  }
  // Two "f" pictures were added, with numbers 0 and 1, so number 2 must give null rather than some
  // other picture.
  EXPECT_FALSE(cache.getTexture("f", 2));
}

// A cell belongs to a hotspot when the hotspot holds the cell's centre; a
// point goes to the nearest cell centre, halves going up.
TEST(ExamineGrid, givesAHotspotToThePointsWhoseNearestCellCentreItHolds) {
  AreaExamineData::registerClassAlias();
  const rt::Rectangle hotspot{0, 0, 16, 16};  // holds the cell centres 0 and 8 on each axis
  auto bytes = rt::amf::encodeRecord(standin::examineGrid({hotspot}, {{3, 4}}));
  auto grid = rt::amf::decodeAs<AreaExamineData>(bytes);
  ASSERT_TRUE(grid);
  ASSERT_EQ((*grid)->examineFrames.size(), 2u);
  EXPECT_FALSE((*grid)->examineFrames[0]) << "byte 0 is written as null (no hotspot), not as an empty list";
  // Cells are 8 apart. At x = -4 the point is halfway between -8 and 0 and goes up to 0, which is
  // inside; -4.01 goes to -8. At 11.99 the nearest centre is 8, while 12 goes up to 16, which lies
  // on the hotspot's far edge and does not count as held.
  const struct {
    double x, y;
    bool in;
  } cases[] = {{0, 0, true},   {8, 8, true},  {-4, 0, true},  {-4.01, 0, false},   {11.99, 0, true},
               {12, 0, false}, {0, -4, true}, {0, 12, false}, {-512, -384, false}, {600, 0, false}};
  for (const auto& c : cases) {
    const auto* pages = (*grid)->getFrames(c.x, c.y);
    EXPECT_EQ(pages != nullptr, c.in) << c.x << ", " << c.y;
    // Guards the dereference when the expectation above has already failed, so that one bad row
    // does not crash the rest.
    if (pages && c.in) {
      EXPECT_EQ(*pages, (std::vector<std::uint32_t>{3, 4}));
    }
  }
}

}  // namespace

namespace {

// Paths come from the tables; one that would leave the pack is refused
// before anything is written.
TEST(Pack, writesBelowItsRootAndRefusesAPathThatLeavesIt) {
  // mkdtemp writes the generated name into the buffer it is given, so this has to be a writable
  // array and not a pointer to a literal.
  char tmpl[] = "/tmp/zm-pack-XXXXXX";
  const std::filesystem::path root = mkdtemp(tmpl);
  // The pack lies one level below the temporary folder, so a path that climbed out by one step
  // would land where the test can look for it and where the clean-up removes it.
  standin::Pack pack(root / "pack");
  const struct {
    const char* path;
    bool ok;
  } cases[] = {{"img/areas/a/aVrim.amf", true},
               {"audio/music/Track 08 - Action Time!.mp3", true},
               {"a..b/c", true},
               {"", false},
               {"/etc/passwd", false},
               {"../outside", false},
               {"img/../../outside", false}};
  for (const auto& c : cases) {
    if (c.ok) {
      pack.write(c.path, std::string_view("x"));
      EXPECT_TRUE(std::filesystem::exists(root / "pack" / c.path)) << c.path;
    } else {
      EXPECT_THROW(pack.write(c.path, std::string_view("x")), standin::PackError) << c.path;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(root / "outside"));
  // Only the three accepted paths are recorded; a refused write must leave no entry.
  EXPECT_EQ(pack.written().size(), 3u);
  std::filesystem::remove_all(root);
}

// A movie written by the writer is read back by the game's movie reader with
// its children on the frames they were placed on, its labels and stops, and
// the fields of its placements.
TEST(MovieWriter, writesAMovieTheReaderLoadsAsItWasBuilt) {
  using namespace standin;
  MovieWriter m("Main");
  m.shape("Dot", {Circle(0, 0, 10, "#ff0000"), Rect(-5, -5, 10, 10, "#00ff00").alpha(0.5).rounded(2)});
  m.text("Caption", TextSpec(200, 40).plain("hello").sized(20).aligned("center"));
  m.plateButton("OkButton", 120, 40, "#333333", "OK");
  m.clip("Main", ClipSpec(3)
                     .label("first", 1)
                     .label("last", 3)
                     .stopsAt({1, 3})
                     .place(Placement("Dot").named("dot").at(10, 20).scaled(2, 3).withAlpha(0.25))
                     .place(Placement("Caption").named("caption").onDepth(1).onFrames(2, 3))
                     .place(Placement("OkButton").named("ok").onDepth(2).onFrames(3, 3).at(-60, 50)));
  // The span passed to the parser only points into this string, so the string has to be a named
  // variable that outlives the call.
  const std::string json = m.json();
  const auto parsed = rt::display::parseMovie(
      std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), "test.json", {});
  ASSERT_TRUE(parsed.library) << parsed.error;
  auto clip = std::dynamic_pointer_cast<rt::display::MovieClip>(parsed.library->instantiate("Main"));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->totalFrames(), 3);
  // The dot has no frame range and stays on all three frames, the caption is placed on frames 2 to
  // 3, and the button on frame 3 alone.
  const struct {
    int frame;
    bool caption, ok;
  } frames[] = {{1, false, false}, {2, true, false}, {3, true, true}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.frame);
    clip->gotoAndStop(f.frame);
    ASSERT_TRUE(clip->getChildByName("dot"));
    EXPECT_EQ(clip->getChildByName("caption") != nullptr, f.caption);
    EXPECT_EQ(clip->getChildByName("ok") != nullptr, f.ok);
  }
  // The loop has left the clip on frame 3, the one frame where all three children exist, so each
  // of them can be looked up from here on.
  auto dot = clip->getChildByName("dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_DOUBLE_EQ(dot->x(), 10);
  EXPECT_DOUBLE_EQ(dot->y(), 20);
  EXPECT_DOUBLE_EQ(dot->scaleY(), 3);
  EXPECT_DOUBLE_EQ(dot->alpha(), 0.25);
  auto caption = clip->child<rt::display::TextField>("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "hello");
  auto ok = std::dynamic_pointer_cast<rt::display::MovieClip>(clip->getChildByName("ok"));
  ASSERT_NE(ok, nullptr);
  // The bounds are taken in the button's own space, so its place at (-60, 50) has no part in the
  // width.
  EXPECT_NEAR(ok->getBounds(ok.get()).width, 120, 1e-6) << "the plate sets the button's size";
  clip->gotoAndStop("last");
  EXPECT_EQ(clip->currentFrame(), 3);
}

}  // namespace
