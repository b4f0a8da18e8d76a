/*
 * Loads texture atlases from PNG bytes and an XML description held in memory, and checks what
 * comes out or which error is given. Most tests share one small generated picture and one
 * well-formed description, then spoil one of the two. The textures of an atlas share a single
 * picture, so opacity, regions and disposal are all checked against that sharing. Errors are
 * expected to start with the name of the input at fault. The upload report arrives only when
 * frames are run after loading, and the last test covers PNG coding and alpha conversion without
 * an atlas.
 */
#include "runtime/gpu/atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using rt::gpu::Bitmap;
using rt::gpu::TextureAtlas;

// A 64 x 32 picture: opaque on the left half, half transparent on the right.
std::vector<std::uint8_t> picturePng() {
  // The colours are ARGB with straight alpha. The change at column 32 falls exactly between "b10",
  // columns 0 to 31, and "b2", which starts at 32.
  Bitmap b(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) b.at(x, y) = x < 32 ? 0xFF102030u : 0x80405060u;
  std::vector<std::uint8_t> png;
  std::string error;
  // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
  // returns one.
  EXPECT_TRUE(rt::gpu::encodePng(b, png, error)) << error;
  return png;
}

// "b10" comes before "b2" on purpose for the order check: a sort by number would swap them. The
// trimmed entry holds 10 x 8 pixels of a 20 x 12 picture, and at offset (3, 2) they reach to 13
// and 10, inside the full size.
const char* kGoodXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<atlas>
  <texture name="b10" x="0" y="0" width="32" height="16"/>
  <!-- a comment between entries -->
  <texture name="b2" x="32" y="0" width="16" height="16"/>
  <texture name="trimmed" x="0" y="16" width="10" height="8"
           offsetX="3" offsetY="2" fullWidth="20" fullHeight="12"/>
</atlas>
)";

class Atlas : public zmtest::CoreFixture {};

TEST_F(Atlas, ReadsNamedTexturesInFileOrder) {
  const auto png = picturePng();
  std::string error;
  auto atlas = TextureAtlas::load(png, "area.png", kGoodXml, "area.xml", &error);
  ASSERT_TRUE(atlas) << error;
  EXPECT_EQ(atlas->names(), (std::vector<std::string>{"b10", "b2", "trimmed"}));

  auto b10 = atlas->texture("b10");
  ASSERT_TRUE(b10);
  EXPECT_EQ(b10->width(), 32);
  EXPECT_EQ(b10->height(), 16);
  // Opacity is judged by the texture's own region: "b10" is opaque although half of the shared
  // picture is not.
  EXPECT_TRUE(b10->opaque());
  auto b2 = atlas->texture("b2");
  EXPECT_EQ(b2->region(), (rt::Rectangle{32, 0, 16, 16}));
  EXPECT_FALSE(b2->opaque());
  EXPECT_EQ(b2->data(), b10->data());  // one picture behind every texture

  // A trimmed texture stands for its full picture; its pixels lie inside it.
  auto t = atlas->texture("trimmed");
  EXPECT_EQ(t->width(), 20);
  EXPECT_EQ(t->height(), 12);
  // content is where the pixels lie within the full 20 x 12, region is where they are taken from
  // in the picture. Both have the same size but different origins.
  EXPECT_EQ(t->content(), (rt::Rectangle{3, 2, 10, 8}));
  EXPECT_EQ(t->region(), (rt::Rectangle{0, 16, 10, 8}));

  // A name must match in full; "b1" is only the beginning of "b10".
  EXPECT_EQ(atlas->texture("b1"), nullptr);
  EXPECT_EQ(atlas->texture(""), nullptr);
}

TEST_F(Atlas, MalformedDescriptionsAreErrorsNamingTheFile) {
  struct Case {
    const char* what;
    const char* xml;
    const char* expected;  // part of the message, after "area.xml: "
  };
  const Case cases[] = {
      {"not XML", "<atlas><texture", "line 1: malformed XML"},
      {"wrong root", "<sheet/>", "the root element must be <atlas>"},
      {"unknown element", "<atlas>\n<sprite name='x'/></atlas>", "line 2: unexpected element <sprite>"},
      {"no name", "<atlas><texture x='0' y='0' width='1' height='1'/></atlas>",
       "a texture without a name"},
      {"missing size", "<atlas><texture name='a' x='0' y='0' width='4'/></atlas>",
       "missing attribute \"height\""},
      {"negative", "<atlas><texture name='a' x='-1' y='0' width='4' height='4'/></atlas>",
       "attribute \"x\" must be a whole number"},
      {"not a number", "<atlas><texture name='a' x='1.5' y='0' width='4' height='4'/></atlas>",
       "attribute \"x\" must be a whole number"},
      {"empty", "<atlas><texture name='a' x='0' y='0' width='0' height='4'/></atlas>",
       "texture \"a\" is empty"},
      {"outside the picture",
       "<atlas><texture name='a' x='60' y='0' width='8' height='4'/></atlas>",
       "texture \"a\" (60, 0, 8 x 4) lies outside the picture of 64 x 32"},
      {"twice the same name",
       "<atlas><texture name='a' x='0' y='0' width='1' height='1'/>\n"
       "<texture name='a' x='1' y='0' width='1' height='1'/></atlas>",
       "line 2: texture \"a\" is named twice"},
      {"trim bigger than the full size",
       "<atlas><texture name='a' x='0' y='0' width='8' height='8' offsetX='4' "
       "fullWidth='10' fullHeight='8'/></atlas>",
       "does not fit inside its full size 10 x 8"},
  };
  const auto png = picturePng();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The capture must exist before the load, because the same message that goes into error is
    // also expected in the trace.
    rt::TraceCapture traces;
    EXPECT_EQ(TextureAtlas::load(png, "area.png", c.xml, "area.xml", &error), nullptr);
    EXPECT_EQ(error.rfind("area.xml: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_TRUE(traces.contains(error));
  }
}

TEST_F(Atlas, DamagedPicturesAreErrorsNamingThePicture) {
  const auto png = picturePng();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* expected;
  };
  // The first 8 bytes of a PNG are its signature, so "header only" passes for a PNG and fails as
  // damaged, while the first two cases fail on the signature itself. Cutting at 60 bytes leaves
  // the image header whole and breaks off later; the generated picture must stay longer than that.
  const Case cases[] = {
      {"empty file", {}, "area.png: not a PNG file"},
      {"another format", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "area.png: not a PNG file"},
      {"cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + 60), "area.png: damaged PNG"},
      {"header only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), "area.png: damaged PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The description is valid here, so the error has to come from the picture and carry its name.
    EXPECT_EQ(TextureAtlas::load(c.bytes, "area.png", kGoodXml, "area.xml", &error), nullptr);
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

std::vector<std::uint8_t> stripPng(int w, int h) {
  std::vector<std::uint8_t> png;
  std::string error;
  EXPECT_TRUE(rt::gpu::encodePng(Bitmap(w, h, 0xFF000000u), png, error)) << error;
  return png;
}

// A texture takes at most 8192 pixels a side, checked from the header: a
// small file cannot claim gigabytes of pixels.
TEST_F(Atlas, PicturesPastTheSideCapAreRefusedNamingThePicture) {
  struct Case {
    int w, h;
    bool ok;
  } cases[] = {{8192, 1, true}, {1, 8192, true}, {8193, 1, false}, {1, 8193, false}};
  // Each side is tried at the limit and one past it while the other stays at 1, so a check of only
  // one side, or of the total number of pixels, would not pass.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    std::string error;
    rt::TraceCapture traces;
    auto texture = rt::gpu::Texture::fromPng(stripPng(c.w, c.h), "strip.png", &error);
    EXPECT_EQ(texture != nullptr, c.ok) << error;
    // An accepted picture has no message to compare.
    if (c.ok) continue;
    EXPECT_EQ(error, "strip.png: picture of " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                         " pixels is out of range (1 to 8192 a side)");
    EXPECT_TRUE(traces.contains("[Texture.fromPng] " + error));
  }
}

TEST_F(Atlas, UploadIsReportedInALaterFrameWhileTheAtlasLives) {
  const auto png = picturePng();
  int reports = 0;
  auto atlas = TextureAtlas::load(png, "a.png", kGoodXml, "a.xml", nullptr, [&] { ++reports; });
  ASSERT_TRUE(atlas);
  // Nothing may be reported from inside load, since the caller does not hold the atlas yet at that
  // point.
  EXPECT_EQ(reports, 0);
  runFrames(1);
  EXPECT_EQ(reports, 1);
  runFrames(2);
  EXPECT_EQ(reports, 1);

  auto gone = TextureAtlas::load(png, "a.png", kGoodXml, "a.xml", nullptr, [&] { ++reports; });
  // Dropping the atlas before the next frame cancels its report, so the count stays at the 1 from
  // the first atlas.
  gone.reset();
  runFrames(1);
  EXPECT_EQ(reports, 1);
}

TEST_F(Atlas, DisposeEmptiesEveryTextureOfThePicture) {
  const auto png = picturePng();
  auto atlas = TextureAtlas::load(png, "a.png", kGoodXml, "a.xml");
  // The texture is fetched before the atlas is disposed and kept: holding it does not keep the
  // pixels, which are released for every holder at once.
  auto b2 = atlas->texture("b2");
  atlas->dispose();
  EXPECT_TRUE(atlas->disposed());
  EXPECT_TRUE(b2->disposed());
  EXPECT_EQ(b2->data()->pixels().pixels.size(), 0u);
}

TEST(Png, RoundTripKeepsStraightAlpha) {
  Bitmap b(3, 2);
  // Covers opaque, half transparent, faint and fully clear pixels. They must come back bit for
  // bit, which would fail if the colours were multiplied by alpha on the way.
  const std::uint32_t px[] = {0xFF000000, 0x00000000, 0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF};
  for (int i = 0; i < 6; ++i) b.pixels[static_cast<std::size_t>(i)] = px[i];
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(rt::gpu::encodePng(b, bytes, error));
  Bitmap back;
  ASSERT_TRUE(rt::gpu::decodePng(bytes, "x.png", back, error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.pixels, b.pixels);
  // Red 255 at alpha 128 becomes 255 * 128 / 255 = 128, or 0x80, and dividing by the alpha brings
  // back 255.
  EXPECT_EQ(rt::gpu::premultiply(0x80FF0000), 0x80800000u);
  EXPECT_EQ(rt::gpu::unpremultiply(0x80800000), 0x80FF0000u);
  // At alpha 0 the colour cannot be recovered and a division would be by zero, so the result is
  // fully clear black.
  EXPECT_EQ(rt::gpu::unpremultiply(0x00123456), 0u);
}

}  // namespace
