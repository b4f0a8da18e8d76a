// The writer: exact bytes for the reference tables and sparse arrays, round
// trips of generic values and of records, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/amf/amf.h"
#include "tests/runtime/amf/amf_fixtures.h"

namespace {

using amftest::hx;
using rt::amf::Array;
using rt::amf::Object;
using rt::amf::Value;

// Encodes values and records and holds the result against bytes written out by hand, or reads it
// back, compares the contents and encodes it once more. Generic values go through write() and C++
// records through encodeRecord, both with the same registry, which supplies each record's alias
// and member list. everyKind() and sampleClip() build a new graph on each call, so encoding two
// builds shows that the bytes depend on contents and sharing and not on addresses. What the format
// cannot carry is expected to throw EncodeError.
class Writer : public ::testing::Test {
 protected:
  Writer() { amftest::registerRecords(reg); }
  std::vector<std::uint8_t> write(const Value& v) { return rt::amf::encode(v, &reg); }
  rt::amf::Registry reg;
};

TEST_F(Writer, GoldenBytesForTheReferenceTables) {
  // One object serves several cases. Placed twice in an array, it is written once and then as 0A
  // 02, a reference to object 1, the array being object 0. A second object with the same class and
  // member names shares only the traits, 0A 01.
  auto a = Object::typed("A", {{"x", 1}});
  struct Case {
    const char* name;
    Value value;
    const char* bytes;
  } cases[] = {
      {"trait reference", std::make_shared<Array>(std::vector<Value>{a, Object::typed("A", {{"x", 2}})}),
       "09 05 01  0A 13 \"A\" \"x\" 04 01  0A 01 04 02"},
      {"object reference", std::make_shared<Array>(std::vector<Value>{a, a}),
       "09 05 01  0A 13 \"A\" \"x\" 04 01  0A 02"},
      {"string reference", std::make_shared<Array>(std::vector<Value>{"ab", "", "ab"}),
       "09 07 01  06 \"ab\"  06 01  06 00"},
      {"anonymous dynamic", [] {
         // The members are written in the order in which they are set here.
         auto o = Object::anonymous();
         o->set("k", "v");
         o->set("n", 3);
         return Value(o);
       }(),
       "0A 0B 01 \"k\" 06 \"v\" \"n\" 04 03 01"},
      {"int past 29 bits", Value(1 << 28), "05 41 B0 00 00 00 00 00 00"},
      {"int below 29 bits", Value(-(1 << 28) - 1), "05 C1 B0 00 00 01 00 00 00"},
  };
  // The last two numbers lie one step outside the 29-bit range of -2^28 to 2^28 - 1, so they go
  // out as doubles under marker 05. The empty string in the third case is 01 and takes no table
  // place, which leaves "ab" as reference 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(write(c.value), hx(c.bytes));
  }
}

TEST_F(Writer, SeventeenSealedMembersTakeATwoByteTraitsHeader) {
  std::vector<std::pair<std::string, Value>> members;
  for (int i = 0; i < 17; ++i) members.emplace_back("m" + std::to_string(i), i);
  auto bytes = write(Object::typed(amftest::kSave, members));
  // The header is 17 << 4 | 3 = 275, in U29 form 82 13; one byte is enough only up to seven
  // members (7 << 4 | 3 = 0x73). The 53 is the header of the 41-byte class name, 41 << 1 | 1,
  // given apart because text in single quotes carries none.
  auto head = amftest::cat({hx("0A 82 13 53"), hx("'com.mirrowood.quorvell.data.save.SaveData'")});
  // Without this check, a shorter result would make the range below run past its end.
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
}

TEST_F(Writer, ArraysWithHolesKeepLaterEntriesByDecimalKey) {
  Array slots;  // slots 1 to 3; 0 is never used
  slots.set(1, true);
  slots.set(3, false);
  slots.set(2, Value::null());
  // With index 0 missing, the dense count is 0 and each entry goes out under its key in the order
  // of the set() calls: 1, 3, 2. The last 01 is the empty key that ends the list.
  EXPECT_EQ(write(std::make_shared<Array>(slots)), hx("09 01 \"1\" 03 \"3\" 02 \"2\" 01 01"));
  EXPECT_EQ(slots.length(), 4u);
  Array flags;  // dense up to the first hole
  flags.set(0, true);
  flags.set(1, true);
  flags.set(16, true);
  // Two dense entries make the header 05, but they come last, after the keyed entry and the empty
  // key. A copy of flags is encoded, so the array can still be changed below.
  EXPECT_EQ(write(std::make_shared<Array>(flags)), hx("09 05 \"16\" 03 01 03 03"));
  flags.set(2, false);  // the dense part grows; 16 stays apart
  EXPECT_EQ(flags.dense.size(), 3u);
  EXPECT_TRUE(flags.at(16).asBool().value_or(false));
}

Value everyKind() {
  auto bytes = std::make_shared<rt::ByteArray>(std::vector<std::uint8_t>{0, 1, 255});
  auto ints = std::make_shared<rt::amf::VectorInt>(rt::amf::VectorInt{true, {-1, 0, 1 << 30}});
  auto uints = std::make_shared<rt::amf::VectorUInt>(rt::amf::VectorUInt{false, {0, 4294967295u}});
  // Negative zero compares equal to zero, so a lost sign would show only in the comparison of
  // bytes, not in that of values.
  auto doubles = std::make_shared<rt::amf::VectorDouble>(rt::amf::VectorDouble{false, {0.5, -0.0}});
  auto objects = std::make_shared<rt::amf::VectorObject>(
      rt::amf::VectorObject{false, "com.example.Item", {Value::null(), Object::typed("com.example.Item", {{"n", 1}})}});
  auto dict = std::make_shared<rt::amf::Dictionary>();
  dict->weakKeys = true;
  dict->set("a", 1);
  // The same pointer is also the root's "bytes" member, which is set earlier than "dict", so the
  // dictionary's value is written as a reference.
  dict->set(2.5, bytes);  // a shared byte array
  auto sparse = std::make_shared<Array>();
  sparse->set(1, "one");
  sparse->setKey("name", Value());
  // The last argument makes the object dynamic: u, n, t and f are sealed, and the names set below
  // follow as dynamic members.
  auto root = Object::typed("com.example.Root", {{"u", Value()}, {"n", Value::null()}, {"t", true}, {"f", false}}, true);
  root->set("int", -5);
  root->set("double", std::numeric_limits<double>::infinity());
  root->set("nan", std::nan(""));
  root->set("text", "h\xC3\xA9llo");
  root->set("empty", "");
  root->set("date", rt::amf::Date{1.7e12});
  root->set("xml", rt::amf::Xml{"<a b='1'/>"});
  root->set("xmlDocument", rt::amf::XmlDocument{"<doc/>"});
  root->set("bytes", bytes);
  root->set("ints", ints);
  root->set("uints", uints);
  root->set("doubles", doubles);
  root->set("objects", objects);
  root->set("dict", dict);
  root->set("sparse", sparse);
  root->set("again", ints);  // written as a reference
  return root;
}

TEST_F(Writer, EveryKindRoundTripsAndRewritesToTheSameBytes) {
  const Value v = everyKind();
  const auto bytes = write(v);
  auto back = rt::amf::decode(bytes, {.registry = &reg});
  ASSERT_TRUE(back) << back.error().text();
  // The tree contains a NaN, so this can hold only if Value's comparison takes two NaNs as equal.
  EXPECT_EQ(*back, v);
  EXPECT_EQ(write(*back), bytes);
  auto& o = amftest::objectOf(*back);
  // Compares the pointers and not the items: both members must lead to one vector after reading.
  EXPECT_EQ(std::get<std::shared_ptr<rt::amf::VectorInt>>(o.get("again").payload()),
            std::get<std::shared_ptr<rt::amf::VectorInt>>(o.get("ints").payload()));
  // Built twice, written the same.
  EXPECT_EQ(write(everyKind()), bytes);
}

std::shared_ptr<amftest::Clip> sampleClip() {
  using namespace amftest;
  auto clip = std::make_shared<Clip>();
  // This one layer goes into every frame kept below and into two states of the button, which gives
  // the writer references to make across both timelines.
  auto shared = std::make_shared<Layer>(Layer{7, 1, "eye", false, {2, 0, 0, 2, 10, -4}, 3.5, 0});
  for (int t = 0; t < 2; ++t) {
    auto tl = std::make_shared<Timeline>();
    tl->frames.push_back(nullptr);
    for (int f = 1; f <= 3; ++f) {
      auto fr = std::make_shared<Frame>();
      fr->layers = {shared, std::make_shared<Layer>(Layer{f, 2, "walk", true, {}, 0, 0.25})};
      fr->layersNum = 2;
      // Slot 0 and slot 2 stay null, so only frames 1 and 3 are kept, and four slots go with a
      // framesNum of 3.
      tl->frames.push_back(f == 2 ? nullptr : fr);
    }
    tl->framesNum = 3;
    tl->frameLabels = {{"loop", 1}, {"end", 3}};
    // The timelines differ here, 2 and 3, so a swap of the two would be noticed.
    tl->maxImages = 2 + t;
    clip->timelineLibrary.push_back(tl);
  }
  auto b = std::make_shared<Button>();
  b->upFrameLayer = b->overFrameLayer = shared;
  b->downFrameLayer = std::make_shared<Layer>(Layer{9, 1, "down", true, {}, 0, 0});
  clip->buttonLibrary.push_back(b);
  clip->mainTimelineLibraryID = 1;
  clip->originalTransform = {1, 0, 0, 1, 512, 384};
  clip->trimImages = {"a", "b"};
  return clip;
}

TEST_F(Writer, RecordsRoundTripAndStayShared) {
  const auto clip = sampleClip();
  const auto bytes = rt::amf::encodeRecord(clip, &reg);
  auto back = rt::amf::decodeAs<amftest::Clip>(bytes, {.registry = &reg});
  ASSERT_TRUE(back) << back.error().text();
  // The first star opens the result and the second the pointer in it; c is valid only while back
  // holds the record.
  const amftest::Clip& c = **back;
  ASSERT_EQ(c.timelineLibrary.size(), 2u);
  const auto& tl = *c.timelineLibrary[1];
  ASSERT_EQ(tl.frames.size(), 4u);
  EXPECT_EQ(tl.frames[0], nullptr);
  EXPECT_EQ(tl.frames[2], nullptr);
  ASSERT_NE(tl.frames[3], nullptr);
  const auto& layer = *tl.frames[3]->layers[1];
  EXPECT_EQ(layer.libraryID, 3);
  EXPECT_EQ(layer.instanceName, "walk");
  EXPECT_EQ(layer.pivotY, 0.25);
  EXPECT_EQ(tl.frameLabels, (std::map<std::string, int>{{"end", 3}, {"loop", 1}}));
  EXPECT_EQ(tl.maxImages, 3);
  const auto& eye = *tl.frames[1]->layers[0];
  EXPECT_EQ(eye.matrix, (rt::Matrix{2, 0, 0, 2, 10, -4}));
  EXPECT_FALSE(eye.referencable);
  // One layer placed in many frames and in a button is one object again.
  EXPECT_EQ(tl.frames[1]->layers[0], c.timelineLibrary[0]->frames[3]->layers[0]);
  EXPECT_EQ(c.buttonLibrary[0]->upFrameLayer, tl.frames[1]->layers[0]);
  EXPECT_EQ(c.buttonLibrary[0]->overFrameLayer, c.buttonLibrary[0]->upFrameLayer);
  EXPECT_EQ(c.originalTransform.tx, 512);
  EXPECT_EQ(c.trimImages, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(c.mainTimelineLibraryID, 1);
  EXPECT_EQ(rt::amf::encodeRecord(*back, &reg), bytes);
  EXPECT_EQ(rt::amf::encodeRecord(sampleClip(), &reg), bytes);
}

TEST_F(Writer, RecordsWriteTheirMembersInDeclarationOrderWithTheirWireForms) {
  amftest::Examine e;
  e.examineLookup = {std::make_shared<rt::ByteArray>(std::vector<std::uint8_t>{0, 1}), nullptr};
  // Although 8 would fit an integer, this member is expected as the double 40 20 and zeros.
  e.examineFidelity = 8;
  const auto bytes = rt::amf::encodeRecord(e, &reg);
  const auto expected = amftest::cat({
      hx("0A 33 \"com.mirrowood.quorvell.screens.area.AreaExamineData\""
         " \"examineLookup\" \"examineFrames\" \"examineFidelity\""),
      hx("10 05 00 \"vector.utils.ByteArray\" 0C 05 00 01 01"),  // object vector of byte arrays
      hx("00"),                                                    // examineFrames: undefined
      hx("05 40 20 00 00 00 00 00 00"),
  });
  EXPECT_EQ(bytes, expected);
  auto back = rt::amf::decodeAs<amftest::Examine>(bytes, {.registry = &reg});
  ASSERT_TRUE(back);
  ASSERT_EQ((*back)->examineLookup.size(), 2u);
  EXPECT_EQ((*back)->examineLookup[0]->bytes(), (std::vector<std::uint8_t>{0, 1}));

  amftest::Save s;
  s.percentage = 4000000000u;  // past 29 bits: a double
  s.areaData = {Object::anonymous()};
  s.areaData[0]->set("hasFound", true);
  s.shownTut = std::make_shared<Array>();
  // Index 0 is left unset, so the entry goes into the associative part under the key "1".
  s.shownTut->set(1, true);
  s.clueCatagoriesFound = {{"places", false}, {"people", true}};
  const auto save = rt::amf::encodeRecord(s, &reg);
  auto saved = rt::amf::decodeAs<amftest::Save>(save, {.registry = &reg});
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)->percentage, 4000000000u);
  EXPECT_TRUE((*saved)->areaData[0]->get("hasFound").asBool().value_or(false));
  EXPECT_TRUE((*saved)->shownTut->at(1).asBool().value_or(false));
  EXPECT_EQ((*saved)->clueCatagoriesFound, s.clueCatagoriesFound);
  // Not set above, so this is the member's default.
  EXPECT_EQ((*saved)->musicVol, 1);
  // Read without the records: areaData is an array (declared Wire::Array),
  // the categories an anonymous object (Wire::Object), keys in order, and
  // shownTut an array with a hole.
  rt::amf::Registry none;
  // An empty registry keeps the reader from building a Save, which leaves the wire form of each
  // member open to inspection.
  auto generic = rt::amf::decode(save, {.registry = &none});
  ASSERT_TRUE(generic);
  auto& record = amftest::objectOf(*generic);
  EXPECT_EQ(record.alias(), amftest::kSave);
  EXPECT_EQ(record.get("areaData").type(), rt::amf::Type::Array);
  auto& categories = amftest::objectOf(record.get("clueCatagoriesFound"));
  EXPECT_EQ(categories.alias(), "");
  ASSERT_EQ(categories.dynamicMembers().size(), 2u);
  EXPECT_EQ(categories.dynamicMembers()[0].first, "people");
  EXPECT_EQ(categories.dynamicMembers()[1].second, Value(false));
  EXPECT_EQ(amftest::arrayOf(record.get("shownTut")).assoc.size(), 1u);
  EXPECT_EQ(record.get("percentage").type(), rt::amf::Type::Double);
}

// Never added to the registry, so there is no alias under which it could be written.
struct Unregistered {
  int x = 0;
};

TEST_F(Writer, RefusesWhatAmf3CannotCarry) {
  EXPECT_THROW(rt::amf::encodeRecord(Unregistered{}, &reg), rt::amf::EncodeError);
  auto o = Object::anonymous();
  // An empty name is the mark that ends the dynamic members, so a member called "" would cut the
  // list short for a reader.
  o->dynamicMembers().emplace_back("", 1);
  EXPECT_THROW(write(o), rt::amf::EncodeError);
  auto deep = std::make_shared<Array>();
  auto inner = deep;
  // Makes 301 nested arrays with the outer one, more than twice the 128 levels that the reader
  // accepts by default.
  for (int i = 0; i < 300; ++i) {
    auto next = std::make_shared<Array>();
    inner->push(next);
    inner = next;
  }
  EXPECT_THROW(write(deep), rt::amf::EncodeError);
}

}  // namespace
