// The packed export: golden bytes, the two name encodings, and fields that
// do not fit.
#include <gtest/gtest.h>

#include "library/vrim/export/vrim_formatter.h"
#include "runtime/core/trace.h"
#include "tests/support/vrim_fixtures.h"
#include "tests/runtime/amf/amf_fixtures.h"

namespace {

using namespace vrimtest;
using amftest::hx;

// Sets the static flag that selects the name encoding and clears it at scope exit, also when an
// ASSERT returns early. The destructor writes false, not the earlier value, so guards must not be
// nested. The object needs a name, or it would be destroyed at once.
struct PsmStrings {
  explicit PsmStrings(bool on) { VrimFormatter::psmStrings = on; }
  ~PsmStrings() { VrimFormatter::psmStrings = false; }
};

// Frame 1 draws image 3, moved by 2.5 and -1, and slot 0 stays null. Tests below rely on this
// shape for a fixed byte offset and for frames[1]->layers[0].
std::shared_ptr<VrimClip> walkClip(std::string name = "walk") {
  auto clip = clipOf({timelineOf({frame({image(3, std::move(name), {1, 0, 0, 1, 2.5, -1})})}, 1)});
  return clip;
}

// A failed export is recorded with its error text and gives an empty vector, so the missing result
// is not dereferenced.
std::vector<std::uint8_t> exported(const VrimClip& clip) {
  std::string error;
  auto bytes = VrimFormatter::getVrimFile(clip, &error);
  EXPECT_TRUE(bytes) << error;
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Counts and ids are little-endian 16-bit values, and the matrix is six 32-bit floats in the order
// a, b, c, d, tx, ty. For example, tx 2.5 is 0x40200000 and comes out as 00 00 20 40.
TEST(VrimExport, GoldenBytes) {
  EXPECT_EQ(exported(*walkClip()), hx("00 00 01 00"      // main timeline 0, one timeline
                                      "01 00 02 00"      // one image, two frame slots
                                      "00 00"            // slot 0: no frame
                                      "01 00 03 00 01"   // one layer: image 3
                                      "04 00 'walk'"     // its name
                                      "00 00 80 3F 00 00 00 00 00 00 00 00 00 00 80 3F"
                                      "00 00 20 40 00 00 80 BF"));
}

// A null slot and a frame without layers both export as a layer count of 0, so the three slots
// look alike. In the last row 07 00 is the image count, 01 00 the slot count and 00 00 the empty
// slot 0.
TEST(VrimExport, EveryTimelineAndSlotInLibraryOrder) {
  auto clip = clipOf({timelineOf({nullptr, frame({})}, 0), timelineOf({}, 7)});
  clip->mainTimelineLibraryID = 1;
  EXPECT_EQ(exported(*clip), hx("01 00 02 00"
                                "00 00 03 00 00 00 00 00 00 00"  // three empty slots
                                "07 00 01 00 00 00"));
}

TEST(VrimExport, NamePrefixes) {
  struct Case {
    const char* what;
    std::string name;
    bool psm;
    std::vector<std::uint8_t> prefix;
  };
  // 200 is 0xC8. The 7-bit form writes the low seven bits, 0x48, with the high bit set because
  // more follows, which gives C8, and then 200 >> 7 = 01. The u16 form is C8 00.
  const Case cases[] = {
      {"byte count", "walk", false, hx("04 00")},
      {"7-bit count", "walk", true, hx("04")},
      {"200 characters", std::string(200, 'x'), true, hx("C8 01")},
      {"200 characters, u16", std::string(200, 'x'), false, hx("C8 00")},
      // Two UTF-8 bytes, one character: the count is of the bytes that follow.
      {"non-ASCII, 7-bit", "\xC3\xA9", true, hx("02")},
      {"non-ASCII, u16", "\xC3\xA9", false, hx("02 00")},
      {"empty", "", true, hx("00")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PsmStrings psm(c.psm);
    const auto bytes = exported(*walkClip(c.name));
    // Seven 16-bit fields (main id, timeline count, image count, slot count, empty slot 0, layer
    // count, library id) and the kind byte make 7 * 2 + 1 = 15.
    const std::size_t at = 15;  // the name follows the first layer's kind
    // This has to be an ASSERT, because the iterator ranges below would run past the end of a
    // shorter result. The 24 bytes are the six floats of the matrix.
    ASSERT_GE(bytes.size(), at + c.prefix.size() + c.name.size() + 24);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + c.prefix.size()), c.prefix);
    EXPECT_EQ(std::string(bytes.begin() + at + c.prefix.size(), bytes.begin() + at + c.prefix.size() + c.name.size()),
              c.name);
    EXPECT_EQ(bytes.size(), at + c.prefix.size() + c.name.size() + 24);
  }
}

TEST(VrimExport, FieldsThatDoNotFitFailInsteadOfWrapping) {
  struct Case {
    const char* what;
    std::function<void(VrimClip&)> change;
    const char* error;
  };
  auto layerOf = [](VrimClip& c) -> VrimLayer& { return *c.timelineLibrary[0]->frames[1]->layers[0]; };
  const Case cases[] = {
      {"library id", [&](VrimClip& c) { layerOf(c).libraryID = 65536; },
       "timeline 0 frame 1 layer 0: library id 65536 does not fit 16 bits"},
      {"negative id", [&](VrimClip& c) { layerOf(c).libraryID = -1; }, "library id -1 does not fit 16 bits"},
      {"main id", [](VrimClip& c) { c.mainTimelineLibraryID = 70000; }, "main timeline id 70000 does not fit"},
      {"image count", [](VrimClip& c) { c.timelineLibrary[0]->maxImages = 65536; }, "image count 65536"},
      {"kind", [&](VrimClip& c) { layerOf(c).type = 256; }, "kind 256 does not fit 8 bits"},
      {"long name", [&](VrimClip& c) { layerOf(c).instanceName.assign(65536, 'n'); },
       "the instance name of 65536 bytes does not fit 16 bits"},
      {"frame slots", [](VrimClip& c) { c.timelineLibrary[0]->frames.resize(65536); }, "frame slot count 65536"},
      {"empty layer", [](VrimClip& c) { c.timelineLibrary[0]->frames[1]->layers.push_back(nullptr); },
       "timeline 0 frame 1 layer 1: the layer is empty"},
      {"empty timeline", [](VrimClip& c) { c.timelineLibrary.push_back(nullptr); },
       "timeline 1: the timeline is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so that one case's change cannot cause the next one's error.
    auto clip = walkClip();
    c.change(*clip);
    rt::TraceCapture trace;
    std::string error;
    EXPECT_FALSE(VrimFormatter::getVrimFile(*clip, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(trace.contains("[VrimFormatter.getVrimFile]"));
  }
  // The 7-bit count has room for a name that the u16 count has not.
  PsmStrings psm(true);
  auto clip = walkClip(std::string(65536, 'n'));
  auto bytes = VrimFormatter::getVrimFile(*clip);
  ASSERT_TRUE(bytes);
  // The low 14 bits of 65536 are zero, so the first two groups are 80 80, and 65536 >> 14 leaves
  // 04.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin() + 15, bytes->begin() + 18), hx("80 80 04"));
}

}  // namespace
