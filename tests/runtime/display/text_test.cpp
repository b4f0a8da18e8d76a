/*
 * Exercises text from parsed HTML through line layout to drawn pixels. The first test calls
 * parseHtml alone and compares its plain text and format spans. The next two set up a TextField
 * without a stage and read back its line count and measured width. The last two put a field on the
 * fixture's stage and scan a snapshot for inked pixels. Expected widths come from measuring the
 * text at run time, so the checks hold for differing glyph widths within the margins they allow.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/display/text_field.h"
#include "tests/runtime/display/display_fixture.h"

namespace {

using namespace rt::display;

class Text : public zmtest::DisplayFixture {};

TEST_F(Text, SimpleHtmlBecomesTextAndFormats) {
  const std::string quit =
      "Are you sure you want to QUIT to the title menu?<font size='4'><br/><br/></font><font size='30' "
      "color='#555555'>This game autosaves, it is<br/>safe to quit anytime.</font>";
  // The base format covers text outside a font tag, which is why the first span has size 20 though
  // the HTML never names it.
  TextFormat base;
  base.size = 20;
  const HtmlText h = parseHtml(quit, base);
  EXPECT_EQ(h.text,
            "Are you sure you want to QUIT to the title menu?\n\nThis game autosaves, it is\nsafe to quit anytime.");
  // A span runs from start up to but not including end, so end - start is its length. The two
  // breaks sit inside the size 4 tag and form a span of their own, two newlines long.
  ASSERT_EQ(h.spans.size(), 3u);
  EXPECT_EQ(h.spans[0].format.size, 20);
  EXPECT_EQ(h.spans[1].format.size, 4);  // the two breaks
  EXPECT_EQ(h.spans[2].format.size, 30);
  EXPECT_EQ(h.spans[2].format.color, 0x555555u);
  EXPECT_EQ(h.text.substr(h.spans[2].start, h.spans[2].end - h.spans[2].start),
            "This game autosaves, it is\nsafe to quit anytime.");

  struct Case {
    const char* html;
    const char* text;
  };
  // A '<' followed by a space is text, not a tag. The closing p puts a newline before what follows
  // it. In the last case the ';' is the tenth character after the '&' in the first reference,
  // which is decoded, and the eleventh in the second, which stays as written.
  const Case cases[] = {
      {"a &amp; b &lt;c&gt; &#65;&#x42;", "a & b <c> AB"},
      {"<b>bold</b> <i>it</i>", "bold it"},
      {"<p align='center'>one</p>two", "one\ntwo"},
      {"<script>alert(1)</script>x", "alert(1)x"},  // unknown tags dropped, text kept
      {"a < b", "a < b"},
      {"<font color='nonsense' size='-3'>kept</font>", "kept"},
      {"&bogus; &", "&bogus; &"},
      {"1 < 2 and 3 < 4", "1 < 2 and 3 < 4"},
      {"&#x001F600; &#x0001F600;", "\xF0\x9F\x98\x80 &#x0001F600;"},  // ten characters to the ';' at most
  };
  for (const Case& c : cases) EXPECT_EQ(parseHtml(c.html, {}).text, c.text) << c.html;
}

TEST_F(Text, LineCountsAfterWrapping) {
  auto field = TextField::create(400, 300);
  TextFormat f;
  f.size = 20;
  field->setDefaultTextFormat(f);
  field->setWordWrap(true);
  // Empty text still counts as one line.
  field->setHtmlText("");
  EXPECT_EQ(field->numLines(), 1);
  field->setHtmlText("one<br/>two<br/>three");
  EXPECT_EQ(field->numLines(), 3);
  field->setHtmlText("short line");
  EXPECT_EQ(field->numLines(), 1);

  // Three equal words: one fits a line, two do not.
  field->setHtmlText("mmmm mmmm mmmm");
  // The box widths below are multiples of this measured width, so the probe must use the same
  // format as the field.
  const double wordWidth = [&] {
    auto probe = TextField::create(1000, 100);
    probe->setDefaultTextFormat(f);
    probe->setText("mmmm");
    return probe->textWidth();
  }();
  // Stops here if nothing was measured: with a width near zero the multiples below would not tell
  // one word from three.
  ASSERT_GT(wordWidth, 10);
  // The gutters are added on both sides so that the room for text is exactly 1.5 words. At 2.6
  // words two words and their space fit but a third does not; at 4 words all three fit with their
  // two spaces.
  field->setBoxWidth(wordWidth * 1.5 + 2 * TextField::GUTTER);
  EXPECT_EQ(field->numLines(), 3);
  field->setBoxWidth(wordWidth * 2.6 + 2 * TextField::GUTTER);
  EXPECT_EQ(field->numLines(), 2);
  field->setBoxWidth(wordWidth * 4 + 2 * TextField::GUTTER);
  EXPECT_EQ(field->numLines(), 1);
  // Without wrapping only breaks make lines.
  field->setWordWrap(false);
  field->setBoxWidth(wordWidth);
  EXPECT_EQ(field->numLines(), 1);
  // A bigger font in the HTML wraps sooner.
  field->setWordWrap(true);
  field->setBoxWidth(wordWidth * 4 + 2 * TextField::GUTTER);
  // At size 30 instead of 20 each word is about 1.5 times as wide: three need 4.5 old widths and
  // the box has 4, while two need only 3 and a space.
  field->setHtmlText("<font size='30'>mmmm mmmm mmmm</font>");
  EXPECT_EQ(field->numLines(), 2);
}

TEST_F(Text, LetterSpacingAndFormatsApplyToTheText) {
  auto field = TextField::create(1000, 100);
  field->setText("abcdefghij");
  const double plain = field->textWidth();
  TextFormat tight;
  tight.letterSpacing = -1;
  field->setTextFormat(tight);
  // Ten letters each lose one pixel. The tolerance of just over 1 also accepts a layout that puts
  // no spacing after the last letter, which would lose 9.
  EXPECT_NEAR(field->textWidth(), plain - 10, 1.01);
  TextFormat big;
  big.size = 24;
  field->setTextFormat(big);
  EXPECT_GT(field->textWidth(), plain * 1.5);
  // setWidth on a field resizes its box, not its scale.
  field->setWidth(300);
  EXPECT_DOUBLE_EQ(field->boxWidth(), 300);
  EXPECT_DOUBLE_EQ(field->scaleX(), 1);
}

TEST_F(Text, TextIsDrawnInsideItsBoxInItsColour) {
  auto field = TextField::create(120, 40);
  TextFormat f;
  f.size = 30;
  f.color = 0x0000ff;
  field->setDefaultTextFormat(f);
  field->setText("HHHH");
  field->setX(10);
  field->setY(10);
  stage->addChild(field);
  auto shot = stage->snapshot();
  int blue = 0, outside = 0;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) {
      const std::uint32_t p = shot->getPixel32(x, y);
      // The field sits at (10, 10) and is 120 x 40, so its columns are 10 to 129 and its rows 10
      // to 49.
      const bool inBox = x >= 10 && x < 130 && y >= 10 && y < 50;
      // Only full, opaque blue counts. Softened glyph edges are left out here, but the line below
      // counts even the faintest pixel outside the box.
      if (p == 0xff0000ffu) ++blue;
      if (!inBox && (p >> 24) != 0) ++outside;
    }
  EXPECT_GT(blue, 100);
  EXPECT_EQ(outside, 0);
  // A colour transform on the field tints the text.
  ColorTransform red;
  // Opaque blue 0xff0000ff loses its blue to the zero multiplier and gains 255 red, giving
  // 0xffff0000. The shapes do not change, so the two counts must match exactly.
  red.blueMultiplier = 0;
  red.redOffset = 255;
  field->setColorTransform(red);
  auto tinted = stage->snapshot();
  int redPixels = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 130; ++x) redPixels += tinted->getPixel32(x, y) == 0xffff0000u;
  EXPECT_EQ(redPixels, blue);
}

// Without wrapping a line is one line whatever its length; the alignment
// places it in the box, a long one overflowing (clipped) on both sides when
// centred, on the left when right-aligned.
TEST_F(Text, UnwrappedLinesStayOneLineAndAreAlignedInTheirBox) {
  struct Case {
    TextAlign align;
    const char* text;
    // A value of -1 means the column is worked out below from the measured width. The overflowing
    // lines use fixed columns, since clipping at the box edge decides where their ink stops.
    double firstInk, lastInk;  // the inked columns expected, box x (±4)
  };
  // The box ends inside the fixture's 200-pixel stage.
  const double boxX = 10, boxW = 150;
  const Case cases[] = {
      {TextAlign::Left, "HH", 2, -1},
      {TextAlign::Center, "HH", -1, -1},
      {TextAlign::Right, "HH", -1, 148},
      // Twenty capitals at 30 px are about four boxes wide.
      {TextAlign::Left, "HHHHHHHHHHHHHHHHHHHH", 2, 149},
      {TextAlign::Center, "HHHHHHHHHHHHHHHHHHHH", 0, 149},
      {TextAlign::Right, "HHHHHHHHHHHHHHHHHHHH", 0, 148},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " aligned " + std::to_string(static_cast<int>(c.align)));
    // The stage is shared by all cases; a field left from the case before would add its ink to the
    // scan.
    stage->removeChildren();
    auto field = TextField::create(boxW, 40);
    TextFormat f;
    f.size = 30;
    f.color = 0x0000ff;
    f.align = c.align;
    field->setDefaultTextFormat(f);
    field->setText(c.text);
    field->setX(boxX);
    stage->addChild(field);
    EXPECT_EQ(field->numLines(), 1);
    const double width = field->textWidth();
    auto shot = stage->snapshot();
    int first = -1, last = -1;
    // Scans column by column and leaves a column at its first inked pixel, so first is set once
    // and last ends as the rightmost inked column. The field stays at y 0 and is 40 high, hence
    // the rows.
    for (int x = 0; x < shot->width(); ++x)
      for (int y = 0; y < 40; ++y)
        if ((shot->getPixel32(x, y) >> 24) != 0) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    ASSERT_GE(first, 0) << "nothing drawn";
    // Short lines: where the alignment puts them.
    const double room = boxW - 2 * TextField::GUTTER - width;
    const double start = c.align == TextAlign::Center  ? room / 2
                         : c.align == TextAlign::Right ? room
                                                       : 0;
    const double firstInk = c.firstInk >= 0 ? c.firstInk : TextField::GUTTER + start;
    const double lastInk = c.lastInk >= 0 ? c.lastInk : TextField::GUTTER + start + width;
    // The scan gives stage columns, the cases count from the box edge. The slack of 4 takes up the
    // blank margin that glyphs carry at their sides.
    EXPECT_NEAR(first - boxX, firstInk, 4);
    EXPECT_NEAR(last - boxX, lastInk, 4);
  }
}

}  // namespace
