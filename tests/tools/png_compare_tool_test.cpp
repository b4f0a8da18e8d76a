// The png-compare tool, as the window test runs it: the same picture, small
// differences within the tolerance, and the differences it must catch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/gpu/bitmap.h"
#include "tests/tools/tool_fixture.h"

namespace {

using rt::gpu::Bitmap;

class PngCompareTool : public zmtest::ToolTest {
 protected:
  PngCompareTool() : ToolTest("tools/png-compare/png-compare") {}

  std::string png(const std::string& name, const Bitmap& picture) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // An EXPECT, since the ASSERT macros can't be used in a function that returns a value.
    EXPECT_TRUE(rt::gpu::encodePng(picture, bytes, error)) << error;
    return put(name, bytes).string();
  }
};

// A black stage with a grey panel, like a screenshot.
Bitmap stage(int width = 64, int height = 40) {
  // Opaque black, 64 * 40 = 2560 pixels by default. The panel covers 20 * 10 = 200 of them. The
  // expected messages below quote these counts, so changing the sizes here means changing them
  // too.
  Bitmap b(width, height, 0xFF000000);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) b.at(x, y) = 0xFF808080;
  return b;
}

TEST_F(PngCompareTool, TellsSamePicturesFromDifferentOnes) {
  // The text in says is the start of the tool's output, so a case may leave out the counts that
  // follow.
  struct Case {
    const char* name;
    Bitmap other;
    std::string options;
    int status;
    const char* says;
  };
  Bitmap blendedEdge = stage();
  // 0x86 - 0x80 = 6 in each colour channel, which lies between the tolerance of 5 that one case
  // asks for and the default of 8.
  blendedEdge.at(10, 10) = 0xFF868686;  // 6 apart: a renderer's rounding
  Bitmap onePixel = stage();
  // White on the black ground outside the panel: the largest possible difference, but in one pixel
  // of 2560. That separates the tolerance, which is per pixel, from the share of pixels allowed to
  // exceed it.
  onePixel.at(40, 30) = 0xFFFFFFFF;
  Bitmap panelGone(64, 40, 0xFF000000);
  Bitmap seeThrough = stage();
  // Alpha drops from 255 to 0 everywhere while the colours stay, so all 2560 pixels differ by 255.
  for (auto& p : seeThrough.pixels) p &= 0x00FFFFFF;  // only alpha differs
  const Case cases[] = {
      {"identical", stage(), "", 0, "same: largest difference 0 of 255, 0 of 2560 pixels more than 8 apart"},
      {"within the tolerance", blendedEdge, "", 0, "same: largest difference 6 of 255"},
      {"below the tolerance asked for", blendedEdge, "--tolerance 5 --outliers 0", 1,
       "different: largest difference 6 of 255, 1 of 2560 pixels more than 5 apart"},
      {"one stray pixel is within the default share", onePixel, "", 0,
       "same: largest difference 255 of 255, 1 of 2560 pixels more than 8 apart"},
      {"but not when none is allowed", onePixel, "--outliers 0", 1, "different: largest difference 255"},
      {"a panel missing", panelGone, "", 1, "different: largest difference 128 of 255, 200 of 2560"},
      {"alpha counts", seeThrough, "", 1, "different: largest difference 255 of 255, 2560 of 2560"},
      {"another size", stage(64, 41), "", 1, "different: 64x40 against 64x41"},
  };
  const std::string a = png("a.png", stage());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case under the same name, while a.png stays the reference.
    const std::string b = png("b.png", c.other);
    const auto r = run(a + " " + b + " " + c.options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.out.starts_with(c.says)) << r.out;
    // The order of the two files does not matter.
    EXPECT_EQ(run(b + " " + a + " " + c.options).status, c.status);
  }
}

// Status 2 keeps a failed comparison apart from status 1, which means the pictures differ; a
// caller that tests only for non-zero would mix them up.
TEST_F(PngCompareTool, BadFilesAndFlagsAreNotAnAnswer) {
  const std::string a = png("a.png", stage());
  const std::string text = put("notes.png", std::string("not a picture")).string();
  struct Case {
    std::string args;
    const char* err;
  };
  // Each command line is wrong in one way: an unreadable file, too few or too many files, a flag
  // without its value, a value out of range or with trailing letters, or an unknown flag. For the
  // text file only its name is expected in the message, not the decoder's wording.
  const Case cases[] = {
      {a + " " + (dir / "missing.png").string(), "missing.png: cannot read the file"},
      {a + " " + text, "notes.png"},
      {a, "usage: png-compare"},
      {a + " " + a + " " + a, "usage: png-compare"},
      {a + " " + a + " --tolerance", "usage: png-compare"},
      {a + " " + a + " --tolerance 300", "usage: png-compare"},
      {a + " " + a + " --tolerance 4x", "usage: png-compare"},
      {a + " " + a + " --outliers 2", "usage: png-compare"},
      {a + " " + a + " --fuzz 1", "usage: png-compare"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
