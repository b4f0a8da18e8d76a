#include "tests/support/contact_sheet.h"

#include <gtest/gtest.h>

namespace {

using rt::gpu::Bitmap;
using zmtest::ContactSheet;

TEST(ContactSheet, picturesGoSmallLeftToRightThenDownWithBlackBetween) {
  ContactSheet sheet({.scale = 4, .columns = 2, .gap = 1});
  const std::uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (std::uint32_t c : colours) sheet.add(Bitmap(8, 4, c));
  sheet.add(Bitmap());  // left out
  ASSERT_EQ(sheet.size(), 3u);
  const Bitmap out = sheet.compose();
  // Two columns of 2 x 1 cells and two rows, a pixel of black round each.
  ASSERT_EQ(out.width, 2 * 2 + 3);
  ASSERT_EQ(out.height, 2 * 1 + 3);
  struct Case {
    int x, y;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {1, 1, colours[0]}, {2, 1, colours[0]},  {4, 1, colours[1]},  {5, 1, colours[1]},
      {1, 3, colours[2]}, {0, 0, 0xFF000000u}, {3, 1, 0xFF000000u}, {4, 3, 0xFF000000u},  // the empty cell
  };
  for (const Case& c : cases) EXPECT_EQ(out.at(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(ContactSheet, aSmallPictureIsTheMeanOfItsBlockAndEdgesKeepTheirShare) {
  Bitmap picture(3, 2, 0xFF000000u);
  picture.at(0, 0) = 0xFFFFFFFFu;  // one white pixel of the first 2 x 2 block
  picture.at(2, 0) = 0xFF0000FFu;  // the right edge's block is 1 x 2
  ContactSheet sheet({.scale = 2, .columns = 1, .gap = 0});
  sheet.add(picture);
  const Bitmap out = sheet.compose();
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  EXPECT_EQ(out.at(0, 0), 0xFF404040u);  // a quarter white
  EXPECT_EQ(out.at(1, 0), 0xFF000080u);  // half blue, rounded
}

TEST(ContactSheet, nothingAddedWritesNoFileAndSaysWhy) {
  ContactSheet sheet({});
  std::string error;
  EXPECT_FALSE(sheet.write("/nonexistent/sheet.png", error));
  EXPECT_NE(error.find("no pictures"), std::string::npos) << error;
}

}  // namespace
