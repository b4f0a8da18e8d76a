// The reel's setup, its option arithmetic, the row places from the real text
// layout and the masked window's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/testing/alloc_counter.h"
#include "runtime/core/trace.h"
#include "tests/framework/screens/minds/reel_fixture.h"

namespace {

using rt::display::Bitmap;
using rt::display::MovieClip;
using zmtest::ReelFixture;

class SentenceSelectorTest : public ReelFixture {};

TEST_F(SentenceSelectorTest, buildsItsWindowFromTheMaskAndTheTemplate) {
  runFrames(1);  // the arrows play on to frame 2
  auto up = reel->child<MovieClip>("arrowUp");
  auto down = reel->child<MovieClip>("arrowDown");
  ASSERT_EQ(up->currentFrame(), 2);
  SentenceSelector& s = build();

  EXPECT_EQ(s.optionHeight(), 100);  // 91.6 × 1.1, the fraction dropped
  EXPECT_EQ(s.cycleLength(), 400);
  EXPECT_EQ(s.centreOffset(), 39);  // (180 - 91.6) / 2 - 5
  EXPECT_EQ(s.window()->width(), 320);
  EXPECT_EQ(s.window()->height(), 180);
  EXPECT_EQ(s.mask()->width(), 320);
  EXPECT_EQ(s.strip()->width(), 320);
  EXPECT_EQ(s.strip()->height(), 600);  // n + 2 rows
  EXPECT_EQ(s.option(), 1);
  EXPECT_DOUBLE_EQ(s.optionsY(), -61);

  // The window sits where the mask was, 5 lower, just above the bottom child;
  // the mask and the template are gone.
  const auto& shown = s.windowBitmap();
  EXPECT_EQ(shown->bitmapData(), s.window());
  EXPECT_TRUE(shown->smoothing());
  EXPECT_DOUBLE_EQ(shown->x(), -160);
  EXPECT_DOUBLE_EQ(shown->y(), -90);
  std::vector<std::string> names;
  for (const auto& c : reel->children()) names.push_back(c == shown ? "window" : c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"frame", "window", "arrowUp", "arrowDown"}));

  runFrames(3);
  EXPECT_EQ(up->currentFrame(), 1);
  EXPECT_EQ(down->currentFrame(), 1);
  EXPECT_FALSE(up->isPlaying());
}

TEST_F(SentenceSelectorTest, aClipWithoutWhatTheReelNeedsGivesAnInertReel) {
  for (const std::string missing : {"alphaShape", "joiner"}) {
    SCOPED_TRACE(missing);
    useReel(makeReelClip(missing));
    rt::TraceCapture traces;
    SentenceSelector& s = build();
    EXPECT_TRUE(traces.contains("[SentenceSelector.SentenceSelector] the reel clip lacks"));
    EXPECT_TRUE(s.inert());
    EXPECT_EQ(s.window(), nullptr);
    // The option still works, so a sentence can still be read off it.
    EXPECT_EQ(s.option(), 1);
    s.setOption(-1);
    EXPECT_EQ(s.option(), 3);
    pressAt(-80);
    EXPECT_FALSE(s.held());
    releaseAt(-80);
    EXPECT_FALSE(s.snapping());
  }
}

TEST_F(SentenceSelectorTest, aReelWithoutPhrasesAlwaysReadsOptionZero) {
  rt::TraceCapture traces;
  SentenceSelector& s = build({});
  EXPECT_TRUE(traces.contains("[SentenceSelector.SentenceSelector] no phrases"));
  s.setOption(2);
  s.setOptionsY(-150);
  EXPECT_EQ(s.option(), 0);
}

// Writing the option, any whole number: where the scroll lands and what
// reads back (S 100, C 39, L 400).
TEST_F(SentenceSelectorTest, writingTheOptionWrapsBothWays) {
  SentenceSelector& s = build();
  struct Case {
    int written, read;
    double optionsY;
  };
  const Case cases[] = {{0, 0, -361}, {1, 1, -61},   {2, 2, -161},     {3, 3, -261},  {-1, 3, -261},
                        {4, 0, -361}, {5, 1, -61},   {-4, 0, -361},    {-5, 3, -261}, {-6, 2, -161},
                        {9, 1, -61},  {-9, 3, -261}, {1000001, 1, -61}};
  for (const auto& c : cases) {
    s.setOption(c.written);
    EXPECT_EQ(s.option(), c.read) << c.written;
    EXPECT_DOUBLE_EQ(s.optionsY(), c.optionsY) << c.written;
  }
}

// Writing the scroll position: it wraps into -L to 0, and the option is the
// phrase nearest the centre line, a half going upward.
TEST_F(SentenceSelectorTest, readsTheNearestPhraseFromAnyScrollPosition) {
  SentenceSelector& s = build();
  struct Case {
    double written, stored;
    int option;
  };
  const Case cases[] = {
      {39, -361, 0},       {0, 0, 0},       {-400, -400, 0},     {-111, -111, 1},  // half way: upward
      {-111.5, -111.5, 2}, {-11, -11, 0},   {-12, -12, 1},       {-311, -311, 3},
      {-312, -312, 0},     {-361, -361, 0}, {839, -361, 0},      {-1239, -39, 1},
      {400, 0, 0},         {-800, -400, 0}, {1e12 + 39, -361, 0}};
  for (const auto& c : cases) {
    s.setOptionsY(c.written);
    EXPECT_DOUBLE_EQ(s.optionsY(), c.stored) << c.written;
    EXPECT_EQ(s.option(), c.option) << c.written;
    EXPECT_DOUBLE_EQ(s.windowRect().y, -c.stored);
  }
  rt::TraceCapture traces;
  s.setOptionsY(std::nan(""));
  EXPECT_DOUBLE_EQ(s.optionsY(), -361);
  EXPECT_TRUE(traces.contains("[SentenceSelector.optionsY]"));
}

TEST_F(SentenceSelectorTest, aSweepPastTheEndMeetsEveryPhraseOnceACycleInOrder) {
  SentenceSelector& s = build();
  std::vector<int> seen;
  for (double y = -2000; y <= 2000; y += 3.7) {
    s.setOptionsY(y);
    ASSERT_GE(s.optionsY(), -400);
    ASSERT_LE(s.optionsY(), 0);
    const int o = s.option();
    ASSERT_GE(o, 0);
    ASSERT_LT(o, 4);
    if (seen.empty() || seen.back() != o) seen.push_back(o);
  }
  // Scrolling down brings the phrases above into view: 3, 2, 1, 0, 3, ...
  ASSERT_GE(seen.size(), 36u);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 3) % 4) << i;
}

// The field's place in its row comes from the line count of the real text
// layout, after the shared letter spacing of -1.
TEST_F(SentenceSelectorTest, placesEachPhraseByItsLineCount) {
  struct Case {
    std::string phrase;
    int lines, plainLines;  // with the shared format, and without it
    double y, height;
  };
  const Case cases[] = {
      {"was seen on the old quay", 1, 2, 24, 54},
      {"was seen on the old quay at dusk by a lad with", 2, 3, 12, 70},
      {"Could not have reached the bridge before the bell rang at nine", 3, 3, 0.5, 91.6},
      {"Could not have reached the bridge before the bell rang at nine, and nobody saw the lantern after "
       "that either",
       5, 5, 0.5, 91.6},
  };
  // The premise: without the letter spacing the first two wrap further.
  auto plain = rt::display::TextField::create(300, 91.6);
  plain->setWordWrap(true);
  rt::display::TextFormat size;
  size.size = 24;
  plain->setDefaultTextFormat(size);
  std::vector<std::string> phrases;
  for (const auto& c : cases) {
    plain->setHtmlText(c.phrase);
    ASSERT_EQ(plain->numLines(), c.plainLines) << c.phrase;
    phrases.push_back(c.phrase);
  }

  SentenceSelector& s = build(phrases);
  const auto& rows = s.rowLayouts();
  ASSERT_EQ(rows.size(), 6u);
  const auto& strip = *s.strip();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Case& c = cases[i % 4];
    SCOPED_TRACE(c.phrase);
    EXPECT_EQ(rows[i].lines, c.lines);
    EXPECT_DOUBLE_EQ(rows[i].y, c.y);
    EXPECT_DOUBLE_EQ(rows[i].height, c.height);
    // The ink of the row lies inside the field's box (2 px inside it), and
    // starts near its top: capitals and ascenders reach within a few pixels.
    int first = -1, last = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < strip.width(); ++x)
        if (strip.getPixel32(x, int(i) * 100 + y) >> 24) {
          if (first < 0) first = y;
          last = y;
        }
    EXPECT_GE(first, c.y + 2);
    EXPECT_LE(first, c.y + 2 + 10);
    EXPECT_LT(last, c.y + c.height);
  }
}

// Phrases in four colours, and the fixture's mask of half-alpha bands above
// and below an opaque middle.
class SentenceSelectorPixels : public ReelFixture {
 protected:
  static constexpr std::uint32_t kColours[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xff00ff};

  SentenceSelector& buildColoured() {
    std::vector<std::string> phrases;
    const char* hex[4] = {"#ff0000", "#00ff00", "#0000ff", "#ff00ff"};
    for (const char* h : hex) phrases.push_back(std::string("<font color='") + h + "'>MMMM HHHH</font>");
    return build(phrases);
  }
  // The phrase whose colour a strong pixel shows, -1 for none.
  static int colourOf(std::uint32_t argb) {
    for (int i = 0; i < 4; ++i)
      if ((argb & 0xffffff) == kColours[i]) return i;
    return -1;
  }
};

TEST_F(SentenceSelectorPixels, theMaskAndTheStripHoldTheKnownColours) {
  SentenceSelector& s = buildColoured();
  const auto& mask = *s.mask();
  for (int y : {0, 29, 150, 179}) EXPECT_NEAR(double(mask.getPixel32(100, y) >> 24), 127.5, 1) << y;
  for (int y : {30, 90, 149}) EXPECT_EQ(mask.getPixel32(100, y) >> 24, 255u) << y;
  // Row i shows phrase i mod 4 and only it, in fully inked pixels.
  const auto& strip = *s.strip();
  for (int row = 0; row < 6; ++row) {
    int inked = 0;
    for (int y = row * 100; y < row * 100 + 100; ++y)
      for (int x = 0; x < strip.width(); ++x) {
        const std::uint32_t p = strip.getPixel32(x, y);
        if ((p >> 24) != 255) continue;
        ++inked;
        ASSERT_EQ(colourOf(p), row % 4) << x << "," << y;
      }
    EXPECT_GT(inked, 200) << row;
  }
}

TEST_F(SentenceSelectorPixels, theWindowShowsTheStripUnderItsRectangleThroughTheMask) {
  SentenceSelector& s = buildColoured();
  const auto& strip = *s.strip();
  const auto& mask = *s.mask();
  const auto& window = *s.window();
  // Around the wrap too: -400 and -1 show the repeated rows at the bottom.
  for (double scrolled : {-61.0, -150.5, -400.0, -399.2, -1.0, -361.0, -233.7}) {
    SCOPED_TRACE(scrolled);
    s.setOptionsY(scrolled);
    const int top = int(std::floor(-scrolled));
    int inked = 0;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x) {
        const std::uint32_t got = window.getPixel32(x, y);
        const bool inStrip = top + y < strip.height();
        const std::uint32_t src = inStrip ? strip.getPixel32(x, top + y) : 0;
        const double m = (mask.getPixel32(x, y) >> 24) / 255.0;
        ASSERT_NEAR(double(got >> 24), (src >> 24) * m, 1) << x << "," << y;
        if ((src >> 24) == 255 && m == 1) {
          ASSERT_EQ(got, src);
          ++inked;
        }
      }
    EXPECT_GT(inked, 100);
  }
}

TEST_F(SentenceSelectorPixels, theCentreBandShowsTheOptionsColourAfterEveryWrap) {
  SentenceSelector& s = buildColoured();
  for (int written : {0, 1, 2, 3, 4, -1, -2, 7}) {
    s.setOption(written);
    const int want = ((written % 4) + 4) % 4;
    // The phrase's row lies C (39) to C + 91.6 down the window.
    int inked = 0;
    for (int y = 39; y < 131; ++y)
      for (int x = 0; x < 320; ++x) {
        const std::uint32_t p = s.window()->getPixel32(x, y);
        if ((p >> 24) != 255) continue;
        ++inked;
        ASSERT_EQ(colourOf(p), want) << written << " at " << x << "," << y;
      }
    EXPECT_GT(inked, 200) << written;
  }
}

TEST_F(SentenceSelectorPixels, scrollingAllocatesNothing) {
  SentenceSelector& s = buildColoured();
  s.setOptionsY(-10);
  rt::testing::AllocCounter allocs;
  for (int i = 0; i < 50; ++i) s.setOptionsY(-10.0 - i * 17.3);
  EXPECT_EQ(allocs.count(), 0u);
}

}  // namespace
