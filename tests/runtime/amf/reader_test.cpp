// The reader on bytes assembled by hand from the public AMF3 format.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "tests/runtime/amf/amf_fixtures.h"

namespace {

using amftest::arrayOf;
using amftest::cat;
using amftest::hx;
using amftest::intOf;
using amftest::objectOf;
using amftest::stringOf;
using rt::amf::Type;
using rt::amf::Value;

// Feeds short AMF3 byte strings to the decoder through one registry and checks what comes out: a
// value with its type, contents and object identity, or an error with its byte offset. read()
// serves the tests that need a value and demands success, while refusals, limits and byte-array
// positions are tested by calling rt::amf::decode directly. The registry decides whether a class
// name on the wire becomes a C++ record or a generic object. GoogleTest builds a new fixture for
// each test, so a class registered by one test does not reach the next.
class Reader : public ::testing::Test {
 protected:
  Reader() { amftest::registerRecords(reg); }
  Value read(const std::vector<std::uint8_t>& bytes) {
    auto v = rt::amf::decode(bytes, {.registry = &reg});
    // ASSERT_TRUE cannot stand in a function that returns a value, so a failed decode is recorded
    // here and the test goes on with a default Value.
    EXPECT_TRUE(v.ok()) << v.error().text();
    return v ? *v : Value();
  }
  rt::amf::Registry reg;
  rt::TraceCapture trace;
};

TEST_F(Reader, U29IntegersOfOneToFourBytesAndNegativeValues) {
  struct Case {
    const char* bytes;
    std::int32_t value;
  } cases[] = {
      {"04 00", 0},
      {"04 7F", 127},
      {"04 81 00", 128},
      {"04 FF 7F", 16383},
      {"04 81 80 00", 16384},
      {"04 FF FF 7F", 2097151},
      {"04 80 C0 80 00", 2097152},
      {"04 BF FF FF FF", 268435455},  // the largest: 2^28 - 1
      {"04 FF FF FF FF", -1},
      {"04 FF FF FF FE", -2},
      {"04 FF FF FF 80", -128},
      {"04 C0 80 80 00", -268435456},  // the smallest: -2^28
  };
  // A U29 takes seven bits from each of its first three bytes, whose high bit says that another
  // byte follows, and eight bits from a fourth. So 81 80 00 is 1 << 14 = 16384, and FF FF FF 80 is
  // 2^29 - 128. As an integer value, a number from 2^28 up stands for itself less 2^29, here -128.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Value v = read(hx(c.bytes));
    ASSERT_EQ(v.type(), Type::Integer);
    EXPECT_EQ(*v.asInt(), c.value);
    // The writer picks the same, shortest form.
    EXPECT_EQ(rt::amf::encode(Value(c.value)), hx(c.bytes));
  }
}

TEST_F(Reader, ScalarMarkers) {
  EXPECT_EQ(read(hx("00")).type(), Type::Undefined);
  EXPECT_EQ(read(hx("01")).type(), Type::Null);
  // asBool() gives an optional, and an empty optional is not equal to false, so a value of another
  // type would fail here too.
  EXPECT_EQ(read(hx("02")).asBool(), false);
  EXPECT_EQ(read(hx("03")).asBool(), true);
  Value d = read(hx("05 3F F8 00 00 00 00 00 00"));
  EXPECT_EQ(d.type(), Type::Double);
  EXPECT_EQ(*d.asNumber(), 1.5);
  // A NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(*read(hx("05 7F F8 00 00 00 00 00 00")).asNumber()));
  // In hx(), text in double quotes stands for its U29 length header and its bytes; text in single
  // quotes stands for the bytes alone. Here the header counts three bytes, not two characters.
  EXPECT_EQ(stringOf(read(hx("06 \"h\xC3\xA9\""))), "h\xC3\xA9");
}

TEST_F(Reader, TheEmptyStringNeverEntersTheStringTable) {
  // ["", "a", <string 0>, "b"]: reference 0 is "a", not "".
  Value v = read(hx("09 09 01 06 01 06 \"a\" 06 00 06 \"b\""));
  auto& d = arrayOf(v).dense;
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(stringOf(d[0]), "");
  // If the empty string took a place in the table, it would be string 0 and this element would
  // read as "".
  EXPECT_EQ(stringOf(d[2]), "a");
  EXPECT_EQ(stringOf(d[3]), "b");
}

TEST_F(Reader, ClassNamesMemberNamesAndValuesShareOneStringTable) {
  // Class "A" is string 0, member "x" string 1; the value is reference 1.
  Value v = read(hx("0A 13 \"A\" \"x\" 06 02"));
  // The header 0x13 is 1 << 4 | 3: one sealed member, not dynamic, with both the object and its
  // traits written inline. In the value 06 02, the low bit 0 marks a reference and the remaining
  // bits give its index, 02 >> 1 = 1.
  auto& o = objectOf(v);
  EXPECT_EQ(o.alias(), "A");
  EXPECT_EQ(stringOf(o.get("x")), "x");
}

TEST_F(Reader, TraitAndObjectReferences) {
  // [A{x: 1}, A{x: 2} through traits reference 0, object reference 1].
  Value v = read(hx("09 07 01  0A 13 \"A\" \"x\" 04 01  0A 01 04 02  0A 02"));
  auto& d = arrayOf(v).dense;
  ASSERT_EQ(d.size(), 3u);
  auto& first = objectOf(d[0]);
  auto& second = objectOf(d[1]);
  EXPECT_EQ(second.alias(), "A");
  EXPECT_EQ(intOf(second.get("x")), 2);
  EXPECT_EQ(first.traits(), second.traits());  // one class, read once
  EXPECT_EQ(&objectOf(d[2]), &first);          // the same object, not a copy
}

TEST_F(Reader, AnObjectEntersTheObjectTableBeforeItsMembers) {
  // {a: {}, b: <object 1>}: the outer object is 0, the inner one 1.
  Value v = read(hx("0A 23 01 \"a\" \"b\"  0A 0B 01 01  0A 02"));
  auto& o = objectOf(v);
  // Were an object added only after its members, the inner one would be object 0 and reference 1
  // would not lead to it.
  EXPECT_EQ(&objectOf(o.get("b")), &objectOf(o.get("a")));
  // The same for arrays: [[], <object 1>].
  Value a = read(hx("09 05 01  09 01 01  09 02"));
  auto& d = arrayOf(a).dense;
  EXPECT_EQ(&arrayOf(d[1]), &arrayOf(d[0]));
}

TEST_F(Reader, DynamicMembersFollowSealedOnes) {
  Value v = read(hx("0A 1B \"C\" \"s\" 04 01  \"k\" 06 \"v\" 01"));
  // In 0x1B the bit 8 marks the class as dynamic. The one sealed value comes first, then pairs of
  // a name without a marker and a value with one, until an empty name (01) ends the list.
  auto& o = objectOf(v);
  EXPECT_TRUE(o.isDynamic());
  EXPECT_EQ(o.sealedNames(), std::vector<std::string>{"s"});
  ASSERT_EQ(o.dynamicMembers().size(), 1u);
  EXPECT_EQ(o.dynamicMembers()[0].first, "k");
  EXPECT_EQ(stringOf(o.get("k")), "v");
}

TEST_F(Reader, SparseArrayKeepsEntriesAfterAHoleByDecimalKey) {
  // Dense count 0; "1" -> "x", "3" -> 7.
  Value v = read(hx("09 01 \"1\" 06 \"x\" \"3\" 04 07 01"));
  auto& a = arrayOf(v);
  EXPECT_TRUE(a.dense.empty());
  // The length is one past the highest index, 3 + 1, although no entry is dense.
  EXPECT_EQ(a.length(), 4u);
  EXPECT_TRUE(a.at(0).isUndefined());
  EXPECT_EQ(stringOf(a.at(1)), "x");
  EXPECT_TRUE(a.at(2).isUndefined());
  EXPECT_EQ(intOf(a.at(3)), 7);
}

TEST_F(Reader, ObjectVectorWithNullSlotsIntoRecords) {
  // A timeline whose frames vector is [null, frame{layers: null, layersNum: 3}, null].
  Value v =
      read(hx("0A 13 \"com.ashgrove.vrim.data.VrimTimeline\" \"frames\""
              "  10 07 00 \"com.ashgrove.vrim.data.VrimFrame\""
              "    01  0A 23 04 \"layers\" \"layersNum\" 01 04 03  01"));
  auto t = v.as<amftest::Timeline>();
  ASSERT_TRUE(t);
  ASSERT_EQ(t->frames.size(), 3u);
  EXPECT_EQ(t->frames[0], nullptr);
  ASSERT_NE(t->frames[1], nullptr);
  EXPECT_EQ(t->frames[1]->layersNum, 3);
  EXPECT_TRUE(t->frames[1]->layers.empty());
  EXPECT_EQ(t->frames[2], nullptr);
  EXPECT_EQ(t->maxImages, 0);  // missing: the default stays
}

TEST_F(Reader, Dictionary) {
  Value v = read(hx("11 05 00  06 \"a\" 04 01  04 02 06 \"b\""));
  auto& d = *std::get<std::shared_ptr<rt::amf::Dictionary>>(v.payload());
  EXPECT_FALSE(d.weakKeys);
  ASSERT_EQ(d.entries.size(), 2u);
  EXPECT_EQ(intOf(d.get("a")), 1);
  // Dictionary keys are full values with their own markers, so this key is the integer 2 and not
  // the text "2".
  EXPECT_EQ(stringOf(d.get(2)), "b");
}

TEST_F(Reader, DatesXmlAndByteArraysShareTheObjectTable) {
  // [date, bytes, xml, xml document, then a reference to each].
  Value v =
      read(hx("09 11 01  08 01 3F F8 00 00 00 00 00 00  0C 07 01 02 03  0B 09 '<a/>'  07 09 '<b/>'"
              "  08 02  0C 04  0B 06  07 08"));
  auto& d = arrayOf(v).dense;
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(std::get<rt::amf::Date>(d[0].payload()).ms, 1.5);
  EXPECT_EQ(std::get<std::shared_ptr<rt::ByteArray>>(d[1].payload())->bytes(),
            (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::get<rt::amf::Xml>(d[2].payload()).text, "<a/>");
  EXPECT_EQ(std::get<rt::amf::XmlDocument>(d[3].payload()).text, "<b/>");
  EXPECT_EQ(d[4], d[0]);
  EXPECT_EQ(d[5].asByteArray(), d[1].asByteArray());
  EXPECT_EQ(d[6], d[2]);
  EXPECT_EQ(d[7], d[3]);
}

TEST_F(Reader, NumberVectorsAreBigEndian) {
  Value v =
      read(hx("09 09 01  0D 05 00 FF FF FF FF 00 00 00 01  0E 03 01 FF FF FF FF"
              "  0F 03 00 3F F0 00 00 00 00 00 00  0D 02"));
  auto& d = arrayOf(v).dense;
  auto& ints = *std::get<std::shared_ptr<rt::amf::VectorInt>>(d[0].payload());
  EXPECT_EQ(ints.items, (std::vector<std::int32_t>{-1, 1}));
  EXPECT_FALSE(ints.fixed);
  auto& uints = *std::get<std::shared_ptr<rt::amf::VectorUInt>>(d[1].payload());
  EXPECT_EQ(uints.items, (std::vector<std::uint32_t>{4294967295u}));
  EXPECT_TRUE(uints.fixed);
  auto& doubles = *std::get<std::shared_ptr<rt::amf::VectorDouble>>(d[2].payload());
  EXPECT_EQ(doubles.items, (std::vector<double>{1.0}));
  EXPECT_EQ(d[3], d[0]);  // vector reference: object 1
}

// None of these defaults is zero, empty or false, so a member that kept its default can be told
// from one that was overwritten with an empty value.
struct Num {
  std::int32_t i = -7;
  double d = 0.5;
  std::uint32_t u = 9;
  std::string s = "def";
  bool b = true;
};

TEST_F(Reader, IntegerAndDoubleCoercionAndDefaults) {
  reg.add<Num>("N", {{"i", &Num::i}, {"d", &Num::d}, {"u", &Num::u}, {"s", &Num::s}, {"b", &Num::b}});
  // N{d: int 2, i: double 3, zz: "q" (unknown), u: double 2^32 - 1}; s and b
  // missing. Then N{d: 1.5, i: 1.5, zz: null, u: int -1}: i and u do not fit.
  Value v =
      read(hx("09 05 01"
              "  0A 43 \"N\" \"d\" \"i\" \"zz\" \"u\"  04 02  05 40 08 00 00 00 00 00 00  06 \"q\""
              "    05 41 EF FF FF FF E0 00 00"
              "  0A 01  05 3F F8 00 00 00 00 00 00  05 3F F8 00 00 00 00 00 00  01  04 FF FF FF FF"));
  auto& d = arrayOf(v).dense;
  auto good = d[0].as<Num>();
  ASSERT_TRUE(good);
  EXPECT_EQ(good->d, 2.0);
  EXPECT_EQ(good->i, 3);
  EXPECT_EQ(good->u, 4294967295u);
  EXPECT_EQ(good->s, "def");
  EXPECT_TRUE(good->b);
  auto loose = d[1].as<Num>();
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->d, 1.5);
  EXPECT_EQ(loose->i, -7);
  EXPECT_EQ(loose->u, 9u);
  EXPECT_TRUE(trace.contains("N.i: a double does not fit"));
  EXPECT_TRUE(trace.contains("N.u: an integer does not fit"));
}

TEST_F(Reader, AnUnknownAliasReadsAsAGenericTypedObject) {
  Value v = read(hx("0A 13 \"com.example.Thing\" \"n\" 04 05"));
  EXPECT_EQ(objectOf(v).alias(), "com.example.Thing");
  EXPECT_EQ(intOf(objectOf(v).get("n")), 5);
}

TEST_F(Reader, ARecordSlotHoldingAnotherClassCountsAsAbsent) {
  // An area whose "back" is a layer and whose "char" is a clip.
  Value v =
      read(hx("0A 23 \"com.mirrowood.quorvell.screens.area.AreaVrimData\" \"back\" \"char\""
              "  0A 03 \"com.ashgrove.vrim.data.VrimLayer\""
              "  0A 03 \"com.ashgrove.vrim.data.VrimClip\""));
  auto area = v.as<amftest::Area>();
  ASSERT_TRUE(area);
  EXPECT_EQ(area->back, nullptr);
  ASSERT_NE(area->char_, nullptr);
  EXPECT_EQ(area->anim, nullptr);
  EXPECT_TRUE(trace.contains("AreaVrimData.back: a record does not fit"));
}

TEST_F(Reader, FrameLabelsInEachForm) {
  // A timeline with frameLabels as a dictionary, an object with dynamic
  // members (aliased or anonymous), and an array's associative part.
  const char* forms[] = {
      "11 05 00 06 \"walk\" 04 02 06 \"run\" 05 40 14 00 00 00 00 00 00",
      "0A 0B \"vector.utils.Dictionary\" \"walk\" 04 02 \"run\" 04 05 01",
      "0A 0B 01 \"walk\" 04 02 \"run\" 04 05 01",
      "09 01 \"walk\" 04 02 \"run\" 04 05 01",
  };
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    auto bytes = cat({hx("0A 13 \"com.ashgrove.vrim.data.VrimTimeline\" \"frameLabels\""), hx(form)});
    auto t = read(bytes).as<amftest::Timeline>();
    ASSERT_TRUE(t);
    // In the dictionary form "run" is the double 5.0 (40 14 and zeros), which still fits the map's
    // int because it is whole.
    EXPECT_EQ(t->frameLabels, (std::map<std::string, int>{{"walk", 2}, {"run", 5}}));
  }
}

TEST_F(Reader, ExternalizableTraitsAreRefused) {
  // The header 07 sets the externalizable bit. Such a class writes its body in a layout of its
  // own, so a reader without that class cannot tell where the body ends. The offset 3 is the
  // object's marker, after the three bytes that open the array.
  auto v = rt::amf::decode(hx("09 03 01 0A 07 \"com.example.Ext\" 01 02"), {.registry = &reg});
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().offset, 3u);
  EXPECT_NE(v.error().message.find("\"com.example.Ext\" is externalizable"), std::string::npos);
  EXPECT_TRUE(trace.contains("[amf.decode] byte 3: the class \"com.example.Ext\" is externalizable"));
}

// ---- Malformed input

struct Bad {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // Counted from the start of the input. Depending on the case this is the marker of the value, a
  // header inside it, or the end of the input.
  std::size_t offset;
  // Only a part of the message: the test searches for it instead of comparing the whole text.
  const char* message;
};

TEST_F(Reader, MalformedInputGivesAnErrorWithItsOffset) {
  // The bad string reference is reported at its header, byte 7, but the bad object reference at
  // its marker, byte 3. The huge cases claim up to 2^28 - 1 = 268435455 entries in a few bytes;
  // four bytes for each int make 1073741820. The class header FF FF FF F3 is 0x1FFFFFF3, and
  // shifting out its four flag bits leaves 33554431 members.
  const Bad cases[] = {
      {"empty", {}, 0, "ends where a value should begin"},
      {"unknown marker", hx("12"), 0, "unknown value marker 0x12"},
      {"string reference", hx("09 05 01 06 \"a\" 06 02"), 7, "string reference 1 is out of range"},
      {"object reference", hx("09 03 01 0A 04"), 3, "object reference 2 is out of range"},
      {"traits reference", hx("0A 05"), 0, "traits reference 1 is out of range"},
      {"cycle", hx("0A 13 01 \"a\" 0A 00"), 5, "a cycle"},
      {"huge string", hx("06 FF FF FF FF 61"), 1, "a string of 268435455 bytes passes the end"},
      {"huge array", hx("09 FF FF FF FF 01"), 0, "an array of 268435455 entries cannot fit"},
      {"huge int vector", hx("0D FF FF FF FF 00"), 0, "a number vector of 1073741820 bytes"},
      {"huge dictionary", hx("11 FF FF FF FF 00 01"), 0, "a dictionary of 268435455 entries"},
      {"huge class", hx("0A FF FF FF F3"), 0, "a class with sealed members of 33554431 entries"},
      {"huge byte array", hx("0C FF FF FF FF"), 0, "a byte array of 268435455 bytes"},
      {"short double", hx("05 3F F0"), 0, "a double of 8 bytes passes the end (2 left)"},
      {"short U29", hx("04 81 80"), 1, "ends inside a U29"},
      {"no dynamic end", hx("0A 0B 01 \"k\" 04 01"), 7, "ends inside a U29"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = rt::amf::decode(c.bytes, {.registry = &reg});
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().offset, c.offset) << v.error().text();
    EXPECT_NE(v.error().message.find(c.message), std::string::npos) << v.error().text();
  }
}

TEST_F(Reader, NestingDepthIsBounded) {
  // Each 09 03 01 opens an array of one element, and the null at the end closes the chain, so
  // depth counts arrays only.
  auto nested = [](int depth) {
    std::vector<std::uint8_t> b;
    for (int i = 0; i < depth; ++i) b.insert(b.end(), {0x09, 0x03, 0x01});
    b.push_back(0x01);
    return b;
  };
  rt::amf::DecodeOptions opts{.limits = {.maxDepth = 40}, .registry = &reg};
  EXPECT_TRUE(rt::amf::decode(nested(40), opts));
  auto deep = rt::amf::decode(nested(41), opts);
  ASSERT_FALSE(deep);
  // Forty arrays of three bytes fit the bound, so the error points at the marker of the
  // forty-first, 40 * 3 = 120.
  EXPECT_EQ(deep.error().offset, 120u);
  EXPECT_NE(deep.error().message.find("deeper than 40"), std::string::npos);
  // The default bound holds against a very deep input too.
  EXPECT_FALSE(rt::amf::decode(nested(100000), {.registry = &reg}));
}

TEST_F(Reader, AReferenceCountsAsDeepAsTheValueItNames) {
  // [A, B]: A is a chain of 30 arrays; B a chain of k arrays around a
  // reference to A (object 1), which puts A's levels below B's.
  auto chains = [](int k) {
    std::vector<std::uint8_t> b = hx("09 05 01");
    for (int i = 0; i < 30; ++i) b.insert(b.end(), {0x09, 0x03, 0x01});
    b.push_back(0x01);
    for (int i = 0; i < k; ++i) b.insert(b.end(), {0x09, 0x03, 0x01});
    b.insert(b.end(), {0x09, 0x02});
    return b;
  };
  rt::amf::DecodeOptions opts{.limits = {.maxDepth = 40}, .registry = &reg};
  EXPECT_TRUE(rt::amf::decode(chains(9), opts)) << "1 + 9 + 30 levels";
  auto deep = rt::amf::decode(chains(10), opts);
  ASSERT_FALSE(deep);
  // The opening takes 3 bytes, A takes 30 * 3 + 1 = 91 and the ten arrays of B take 30, so this is
  // the marker of the reference. It would make 1 + 10 + 30 = 41 levels.
  EXPECT_EQ(deep.error().offset, 3u + 91 + 30);
  EXPECT_NE(deep.error().message.find("object reference 1 makes values nest deeper than 40 levels"),
            std::string::npos)
      << deep.error().text();

  // Each chain of 100 levels names the one before: 3 000 chains would nest
  // 300 000 levels deep, which freeing or walking the value could not survive.
  std::vector<std::uint8_t> many = hx("09");
  // A count of 3000 is the U29 3000 << 1 | 1 = 6001, written in two bytes as AE 71.
  many.push_back(static_cast<std::uint8_t>(0x80 | (6001 >> 7)));  // 3 000 elements
  many.push_back(static_cast<std::uint8_t>(6001 & 0x7F));
  many.push_back(0x01);
  for (int chain = 0; chain < 3000; ++chain) {
    for (int i = 0; i < 100; ++i) many.insert(many.end(), {0x09, 0x03, 0x01});
    if (chain == 0) {
      many.push_back(0x01);
    } else {
      // The outer array is object 0 and each chain adds 100 objects, so the chain before this one
      // starts at 1 + (chain - 1) * 100. The last index gives 599602, below 2^21, so three bytes
      // are enough; small numbers are padded, 2 as 80 80 02.
      const std::uint32_t reference = (1 + static_cast<std::uint32_t>(chain - 1) * 100) << 1;
      many.insert(many.end(), {0x09, static_cast<std::uint8_t>(0x80 | reference >> 14),
                               static_cast<std::uint8_t>(0x80 | (reference >> 7 & 0x7F)),
                               static_cast<std::uint8_t>(reference & 0x7F)});
    }
  }
  // The second chain is already too deep: 1 + 100 + 100 = 201 levels against the default of 128.
  auto refused = rt::amf::decode(many, {.registry = &reg, .trace = false});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("nest deeper than 128 levels"), std::string::npos)
      << refused.error().text();
}

// Under every marker that can name an earlier value, a reference nests as
// deep as under the array marker, and it must name a value of the marker's
// own kind: a value is written back under its own marker, so a reader that
// took another kind, or counted it shallower, would accept what its writer
// cannot give back.
TEST_F(Reader, AReferenceUnderAnyMarkerNestsAlikeAndNamesItsOwnKind) {
  // [V, [[...[<marker> reference 1]...]]]: object 1 is V.
  struct Kind {
    const char* name;
    const char* value;    // V, inline
    std::uint8_t marker;  // the marker its reference travels under
  };
  const Kind kinds[] = {
      {"XML document", "07 \"x\"", 0x07}, {"date", "08 01 00 00 00 00 00 00 00 00", 0x08},
      {"array", "09 01 01", 0x09},           {"object", "0A 0B 01 01", 0x0A},
      {"XML", "0B \"x\"", 0x0B},          {"byte array", "0C 03 41", 0x0C},
      {"int vector", "0D 01 00", 0x0D},      {"uint vector", "0E 01 00", 0x0E},
      {"double vector", "0F 01 00", 0x0F},   {"object vector", "10 01 00 01", 0x10},
      {"dictionary", "11 01 00", 0x11},
  };
  auto bytesOf = [](const Kind& v, std::uint8_t marker, int around) {
    std::vector<std::uint8_t> b = hx("09 05 01");
    const auto value = hx(v.value);
    b.insert(b.end(), value.begin(), value.end());
    for (int i = 0; i < around; ++i) b.insert(b.end(), {0x09, 0x03, 0x01});
    b.insert(b.end(), {marker, 0x02});  // reference 1
    return b;
  };
  rt::amf::DecodeOptions opts{.limits = {.maxDepth = 10}, .registry = &reg, .trace = false};
  for (const Kind& v : kinds) {
    for (const Kind& under : kinds) {
      SCOPED_TRACE(std::string(v.name) + " named under the marker of " + under.name);
      auto got = rt::amf::decode(bytesOf(v, under.marker, 2), opts);
      if (v.marker != under.marker) {
        ASSERT_FALSE(got);
        EXPECT_NE(got.error().message.find("object reference 1 names"), std::string::npos)
            << got.error().text();
        continue;
      }
      ASSERT_TRUE(got) << got.error().text();
      // And the same depth under every marker: the outer array, 8 around,
      // the reference's level: 10 levels pass, one more is refused.
      EXPECT_TRUE(rt::amf::decode(bytesOf(v, under.marker, 8), opts));
      auto deep = rt::amf::decode(bytesOf(v, under.marker, 9), opts);
      ASSERT_FALSE(deep);
      EXPECT_NE(deep.error().message.find("deeper than 10"), std::string::npos) << deep.error().text();
    }
  }
}

// The input the round-trip check of the fuzz target found: a number
// vector's marker naming a deep array. It is refused as it is read, so
// nothing that loads can fail to load once written back.
TEST_F(Reader, TheArrayNamedUnderANumberVectorsMarkerIsRefused) {
  std::vector<std::uint8_t> bytes = hx("0a 0b 01 03 61");
  for (int i = 0; i < 39; ++i) bytes.insert(bytes.end(), {0x09, 0x03, 0x01});
  for (auto b : hx("09 01 01 03 62")) bytes.push_back(b);
  for (int i = 0; i < 24; ++i) bytes.insert(bytes.end(), {0x09, 0x03, 0x01});
  for (auto b : hx("0f 02 01")) bytes.push_back(b);
  ASSERT_EQ(bytes.size(), 202u);
  auto got = rt::amf::decode(bytes, {.registry = &reg, .trace = false});
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().message.find("under the marker of"), std::string::npos) << got.error().text();
}

TEST_F(Reader, MemoryTakenIsBounded) {
  // A 600-byte string referenced 500 times into a string vector of a record:
  // 300 kB of copies from 1.6 kB of input.
  std::vector<std::uint8_t> bytes = hx("0A 13 \"com.ashgrove.vrim.data.VrimClip\" \"trimImages\" 10");
  bytes.push_back(static_cast<std::uint8_t>(0x80 | (1001 >> 7)));
  bytes.push_back(static_cast<std::uint8_t>(1001 & 0x7F));
  // These bytes are the vector's fixed flag, its element type "String" (0D is 6 << 1 | 1) and the
  // marker of the first element. The type name takes string 2, so the long text becomes string 3.
  bytes.insert(bytes.end(), {0x00, 0x0D, 'S', 't', 'r', 'i', 'n', 'g', 0x06});
  bytes.push_back(static_cast<std::uint8_t>(0x80 | (1201 >> 7)));  // 600 << 1 | 1
  bytes.push_back(static_cast<std::uint8_t>(1201 & 0x7F));
  bytes.insert(bytes.end(), 600, 'x');
  for (int i = 1; i < 500; ++i) bytes.insert(bytes.end(), {0x06, 0x06});  // string 3
  auto ok = rt::amf::decode(bytes, {.registry = &reg});
  ASSERT_TRUE(ok) << ok.error().text();
  EXPECT_EQ(amftest::recordOf<amftest::Clip>(*ok).trimImages.size(), 500u);
  // The limit counts the memory taken for the result, not the input, which is far shorter than
  // 100000 bytes.
  auto capped = rt::amf::decode(bytes, {.limits = {.maxBytes = 100000}, .registry = &reg});
  ASSERT_FALSE(capped);
  EXPECT_NE(capped.error().message.find("more than 100000 bytes"), std::string::npos);
}

TEST_F(Reader, EveryTruncationOfARichSampleFails) {
  const auto sample = cat({
      hx("09 0D 01"),  // six elements
      hx("0A 13 \"com.ashgrove.vrim.data.VrimTimeline\" \"frames\""
         "  10 05 00 \"com.ashgrove.vrim.data.VrimFrame\" 01  0A 23 04 \"layers\" \"layersNum\" 01 04 03"),
      hx("11 03 00 06 \"a\" 09 03 \"k\" 03 01 05 3F F0 00 00 00 00 00 00"),
      hx("0C 05 01 02  0D 03 00 00 00 00 07  08 01 3F F8 00 00 00 00 00 00"),
      hx("0A 0B 01 \"dyn\" 0B 07 '<x>' 01"),
  });
  // The whole sample has to read first, so that each failure below comes from the cut alone.
  ASSERT_TRUE(rt::amf::decode(sample, {.registry = &reg}));
  for (std::size_t n = 0; n < sample.size(); ++n) {
    auto v = rt::amf::decode(std::span(sample.data(), n), {.registry = &reg, .trace = false});
    ASSERT_FALSE(v) << "a prefix of " << n << " bytes read as a value";
    // The error may point at the end of the prefix, but not past it.
    EXPECT_LE(v.error().offset, n);
  }
}

TEST_F(Reader, ReadingFromAByteArrayMovesItsPositionOnSuccessOnly) {
  rt::ByteArray b(cat({hx("FF 04 05 06 \"x\""), hx("0A")}));
  // Skips the FF, so the first value starts at byte 1 and ends before byte 3.
  b.setPosition(1);
  EXPECT_EQ(intOf(*rt::amf::decode(b, {.registry = &reg})), 5);
  EXPECT_EQ(b.position(), 3u);
  EXPECT_EQ(stringOf(*rt::amf::decode(b, {.registry = &reg})), "x");
  EXPECT_EQ(b.position(), 6u);
  auto bad = rt::amf::decode(b, {.registry = &reg, .trace = false});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().offset, 7u);  // counted from the start of the array
  // The failed read had passed the lone 0A marker, yet the position is still in front of it.
  EXPECT_EQ(b.position(), 6u);
}

}  // namespace
