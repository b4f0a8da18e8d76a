// Reading Vrim clips from AMF3: bytes assembled by hand from the format, a
// round trip of a clip built in code, and damaged input.
#include <gtest/gtest.h>

#include "library/vrim/export/vrim_formatter.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "tests/support/vrim_fixtures.h"
#include "tests/runtime/amf/amf_fixtures.h"

namespace {

using amftest::cat;
using amftest::hx;

// A clip with one timeline of two frame slots past slot 0; frame 1 places
// one layer twice (the second time by object reference); labels as a
// dictionary; buttonLibrary and trimImages left out.
std::vector<std::uint8_t> handMadeClip() {
  // Strings, objects and traits are numbered from 0 in separate tables by first appearance, so
  // adding or moving an item shifts the references after it. The 08, 12 and 18 that follow traits
  // bytes are strings 4, 9 and 12, class names already written as vector element types. 0A 0C is
  // object 6: clip, vector, timeline, vector, frame, vector, layer. In 0A 11 the traits index is
  // 0x11 >> 2 = 4, the matrix. An inline traits byte carries the member count above its low four
  // bits, so 33 announces three members.
  return cat({
      hx("0A 33 \"com.ashgrove.vrim.data.VrimClip\" \"timelineLibrary\" \"mainTimelineLibraryID\""
         " \"originalTransform\""),
      // timelineLibrary: an object vector of one timeline
      hx("10 03 00 \"com.ashgrove.vrim.data.VrimTimeline\""),
      hx("0A 43 08 \"frames\" \"framesNum\" \"frameLabels\" \"maxImages\""),
      // frames: null, a frame, null
      hx("10 07 00 \"com.ashgrove.vrim.data.VrimFrame\" 01"),
      hx("0A 23 12 \"layers\" \"layersNum\""),
      hx("10 05 00 \"com.ashgrove.vrim.data.VrimLayer\""),
      hx("0A 73 18 \"libraryID\" \"type\" \"instanceName\" \"referencable\" \"matrix\" \"pivotX\" \"pivotY\""),
      hx("04 05 04 01 06 \"body\" 02"),
      // matrix: a as a double, d and tx as integers, ty negative
      hx("0A 63 \"vector.geom.Matrix\" \"a\" \"b\" \"c\" \"d\" \"tx\" \"ty\""),
      hx("05 40 00 00 00 00 00 00 00 04 00 04 00 04 02 04 0A 05 C0 0C 00 00 00 00 00 00"),
      hx("04 03 05 3F E0 00 00 00 00 00 00"),  // pivotX 3, pivotY 0.5
      hx("0A 0C"),                             // the same layer again (object 6)
      hx("04 02"),                             // layersNum
      hx("01"),                                // frame slot 2: empty
      hx("04 02 11 03 00 06 \"walk\" 04 01 04 02"),  // framesNum, frameLabels, maxImages
      hx("04 00"),                                   // mainTimelineLibraryID
      hx("0A 11 04 01 04 00 04 00 04 01 04 14 04 1E"),  // originalTransform by traits reference
  });
}

TEST(VrimRead, AHandMadeClipReadsIntoTheRecords) {
  auto clip = VrimFormatter::getFromAmfBytes(handMadeClip(), "hand.amf");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->buttonLibrary.empty());
  EXPECT_TRUE(clip->trimImages.empty());
  EXPECT_EQ(clip->mainTimelineLibraryID, 0);
  EXPECT_EQ(clip->originalTransform, (rt::Matrix{1, 0, 0, 1, 20, 30}));
  ASSERT_EQ(clip->timelineLibrary.size(), 1u);
  const VrimTimeline& t = *clip->timelineLibrary[0];
  EXPECT_EQ(t.framesNum, 2);
  EXPECT_EQ(t.maxImages, 2);
  EXPECT_EQ(t.frameLabels, (std::map<std::string, std::int32_t, std::less<>>{{"walk", 1}}));
  // Slot 0 is stored like the others, so framesNum 2 goes with three slots.
  ASSERT_EQ(t.frames.size(), 3u);
  EXPECT_EQ(t.frames[0], nullptr);
  EXPECT_EQ(t.frames[2], nullptr);
  const VrimFrame& f = *t.frames[1];
  EXPECT_EQ(f.layersNum, 2);
  ASSERT_EQ(f.layers.size(), 2u);
  EXPECT_EQ(f.layers[0], f.layers[1]) << "a layer named twice stays one record";
  const VrimLayer& l = *f.layers[0];
  EXPECT_EQ(l.libraryID, 5);
  EXPECT_EQ(l.type, VrimLayer::IMAGE);
  EXPECT_EQ(l.instanceName, "body");
  EXPECT_FALSE(l.referencable);
  // The stream gives a and ty as doubles (marker 05) and the rest as integers (marker 04); both
  // have to arrive as the same kind of number.
  EXPECT_EQ(l.matrix, (rt::Matrix{2, 0, 0, 2, 10, -3.5}));
  EXPECT_EQ(l.pivotX, 3);
  EXPECT_EQ(l.pivotY, 0.5);
}

// The layer is sent as 0A 03, an object with inline traits and no members, so its values are the
// record's own defaults. layersNum stays 0 although layers holds one entry, because it is a field
// of its own and is not counted from the vector.
TEST(VrimRead, MissingMembersKeepTheirDefaults) {
  auto clip = VrimFormatter::getFromAmfBytes(hx(
      "0A 13 \"com.ashgrove.vrim.data.VrimClip\" \"timelineLibrary\""
      " 10 03 00 \"com.ashgrove.vrim.data.VrimTimeline\""
      " 0A 13 04 \"frames\" 10 05 00 \"com.ashgrove.vrim.data.VrimFrame\" 01"
      " 0A 13 08 \"layers\" 10 03 00 \"com.ashgrove.vrim.data.VrimLayer\" 0A 03 0C"));
  ASSERT_NE(clip, nullptr);
  const VrimLayer& l = *clip->timelineLibrary[0]->frames[1]->layers[0];
  EXPECT_TRUE(l.referencable);
  EXPECT_EQ(l.matrix, rt::Matrix{});
  EXPECT_EQ(l.pivotX, 0);
  EXPECT_EQ(clip->timelineLibrary[0]->frames[1]->layersNum, 0);
}

// The first two inputs break off during decoding. The last two are complete AMF values of the
// wrong kind, so they get past the decoder and must be refused for not being a clip. In each case
// the trace has to carry the name passed in, which tells the reader of a log which file was bad.
TEST(VrimRead, DamagedOrForeignInputGivesNoClip) {
  const auto good = handMadeClip();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* traced;
  };
  const Case cases[] = {
      {"empty", {}, "[amf.decode] bad.amf"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 200), "[amf.decode] bad.amf"},
      {"a layer at the root", hx("0A 03 \"com.ashgrove.vrim.data.VrimLayer\""), "bad.amf"},
      {"a number", hx("04 05"), "bad.amf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made before the call, so that it can collect what the call traces.
    rt::TraceCapture trace;
    EXPECT_EQ(VrimFormatter::getFromAmfBytes(c.bytes, "bad.amf"), nullptr);
    EXPECT_TRUE(trace.contains(c.traced)) << (trace.lines().empty() ? "" : trace.lines()[0]);
  }
}

// The pointer from find() is compared across both calls, which shows that the second one leaves
// the existing entry in place.
TEST(VrimRead, RegisteringTwiceChangesNothing) {
  rt::amf::Registry r;
  VrimFormatter::registerClasses(r);
  const auto* clip = r.find("com.ashgrove.vrim.data.VrimClip");
  VrimFormatter::registerClasses(r);
  EXPECT_EQ(r.find("com.ashgrove.vrim.data.VrimClip"), clip);
  for (const char* alias :
       {"com.ashgrove.vrim.data.VrimButton", "com.ashgrove.vrim.data.VrimClip",
        "com.ashgrove.vrim.data.VrimLayer", "com.ashgrove.vrim.data.VrimFrame",
        "com.ashgrove.vrim.data.VrimImage", "com.ashgrove.vrim.data.VrimTimeline",
        "vector.geom.Matrix", "vector.utils.Dictionary"}) {
    EXPECT_TRUE(r.contains(alias)) << alias;
  }
}

TEST(VrimRead, AClipBuiltInCodeSurvivesTheRoundTrip) {
  using namespace vrimtest;
  // One pointer is placed in frames 1 and 3. The check on shared layers after reading depends on
  // this; two equal but separate layers would not do.
  auto shared = image(4, "shadow", {1, 0, 0, 1, -2, 3}, 8, 16, false);
  auto clip = clipOf(
      {timelineOf({frame({shared, timeline(1, "walk", {0.5, 0, 0, 0.5, 100, 50}), button(0, "go")}),
                   nullptr, frame({shared})},
                  3, {{"start", 1}, {"end", 3}}),
       repeated(2, {image(7, "leg")}, 1)},
      {buttonOf(image(1, "up"), image(2, "over"), image(3, "down"))});
  clip->mainTimelineLibraryID = 0;
  clip->originalTransform = {1, 0, 0, 1, 512, 384};
  clip->trimImages = {"a.png", "b.png"};

  const auto bytes = VrimFormatter::getAmfFile(*clip);
  auto back = VrimFormatter::getFromAmfBytes(bytes);
  ASSERT_NE(back, nullptr);
  // Equal bytes also cover the fields that are not checked one by one. A field that the writer
  // leaves out would be missing both times, though, so the comparisons with the original values
  // below are needed as well.
  EXPECT_EQ(VrimFormatter::getAmfFile(*back), bytes);
  EXPECT_EQ(back->originalTransform, clip->originalTransform);
  EXPECT_EQ(back->trimImages, clip->trimImages);
  const VrimTimeline& main = *back->timelineLibrary[0];
  // Slot 0 comes before the listed frames, so the null given second lands in slot 2 and the last
  // frame in slot 3, the number the label "end" carries.
  EXPECT_EQ(main.frames[2], nullptr);
  EXPECT_EQ(main.frames[1]->layers[0], main.frames[3]->layers[0]) << "shared layers stay shared";
  EXPECT_FALSE(main.frames[1]->layers[0]->referencable);
  EXPECT_EQ(main.frames[1]->layers[1]->matrix, (rt::Matrix{0.5, 0, 0, 0.5, 100, 50}));
  EXPECT_EQ(main.frameLabels.at("end"), 3);
  EXPECT_EQ(back->buttonLibrary[0]->downFrameLayer->instanceName, "down");
}

}  // namespace
