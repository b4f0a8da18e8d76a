// The class-alias registry and member binding.
#include <gtest/gtest.h>

#include <optional>

#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "tests/runtime/amf/amf_fixtures.h"

namespace {

using amftest::hx;
using rt::amf::Value;

struct Point3 {
  double x = 0, y = 0, z = 0;
};
struct Base {
  int id = 0;
};
struct Derived : Base {
  std::string name;
  Point3 at{1, 2, 3};  // a default that is not Point3's own
};
struct Other {
  int id = 0;
};
// A record whose first member is a record held by value: both lie at one address.
struct Inner {
  int v = 0;
};
struct Outer0 {
  Inner inner;
  Value other;
};

class Records : public ::testing::Test {
 protected:
  Records() {
    reg.add<Point3>("P", {{"x", &Point3::x}, {"y", &Point3::y}, {"z", &Point3::z}});
    reg.add<Derived>("D", {{"id", &Derived::id}, {"name", &Derived::name}, {"at", &Derived::at}});
  }
  rt::amf::Decoded<Value> read(const std::vector<std::uint8_t>& b) {
    return rt::amf::decode(b, {.registry = &reg});
  }
  void registerOuter() {
    reg.add<Inner>("t.Inner", {{"v", &Inner::v}});
    reg.add<Outer0>("t.Outer0", {{"inner", &Outer0::inner}, {"other", &Outer0::other}});
  }
  rt::amf::Registry reg;
  rt::TraceCapture trace;
};

TEST_F(Records, RegisteringAnAliasAgainChangesNothing) {
  EXPECT_FALSE(reg.add<Other>("D", {{"id", &Other::id}}));
  EXPECT_FALSE(reg.add<Derived>("D", {{"name", &Derived::name}}));
  auto v = read(hx("0A 23 \"D\" \"id\" \"name\" 04 05 06 \"n\""));
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->as<Other>());
  auto& d = amftest::recordOf<Derived>(*v);
  EXPECT_EQ(d.id, 5);  // a base-class member, bound as declared first
  EXPECT_EQ(d.name, "n");
}

TEST_F(Records, ATypeUnderTwoAliasesReadsUnderBothAndWritesUnderTheFirst) {
  reg.add<Point3>("P2", {{"x", &Point3::x}});
  auto v = read(hx("0A 13 \"P2\" \"x\" 04 04"));
  ASSERT_TRUE(v);
  EXPECT_EQ(amftest::recordOf<Point3>(*v).x, 4);
  EXPECT_EQ(rt::amf::encodeRecord(Point3{}, &reg)[3], 'P');
  EXPECT_EQ(rt::amf::encodeRecord(Point3{}, &reg)[2], 0x03);  // "P", one byte
}

TEST_F(Records, ARecordHeldByValueReadsInPlaceAndThroughAReference) {
  // [D{at: P{x: 7}}, D{at: <object 2>}]: the second copies the first point.
  // y and z are missing: they take Point3's defaults, not Derived's.
  auto v = read(hx("09 05 01  0A 13 \"D\" \"at\" 0A 13 \"P\" \"x\" 04 07  0A 01 0A 04"));
  ASSERT_TRUE(v) << v.error().text();
  auto& list = amftest::arrayOf(*v).dense;
  auto& first = amftest::recordOf<Derived>(list[0]);
  auto& second = amftest::recordOf<Derived>(list[1]);
  EXPECT_EQ(first.at.x, 7);
  EXPECT_EQ(first.at.y, 0);
  EXPECT_EQ(first.at.z, 0);
  EXPECT_EQ(second.at.x, 7);
  EXPECT_EQ(second.at.z, 0);
  EXPECT_EQ(second.name, "");
}

TEST_F(Records, RecordsInsideGenericData) {
  // An anonymous root whose array holds a record, an unknown object and null.
  auto v = read(hx("0A 0B 01 \"slots\" 09 07 01  0A 13 \"D\" \"id\" 04 02  0A 03 \"X\"  01  01"));
  ASSERT_TRUE(v);
  auto& slots = amftest::arrayOf(amftest::objectOf(*v).get("slots")).dense;
  ASSERT_EQ(slots.size(), 3u);
  auto d = slots[0].as<Derived>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->id, 2);
  EXPECT_FALSE(slots[1].as<Derived>());
  EXPECT_EQ(amftest::objectOf(slots[1]).alias(), "X");
  EXPECT_FALSE(slots[2].as<Derived>());
  // Written back, the record keeps its alias and the rest is unchanged.
  auto again = rt::amf::decode(rt::amf::encode(*v, &reg), {.registry = &reg});
  ASSERT_TRUE(again);
  EXPECT_EQ(amftest::arrayOf(amftest::objectOf(*again).get("slots")).dense[0].as<Derived>()->id, 2);
}

struct Lists {
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<bool> flags;
  std::vector<std::shared_ptr<Point3>> points;
  std::map<std::string, double> named;
};

TEST_F(Records, ContainersAcceptEveryListForm) {
  reg.add<Lists>("L", {{"ints", &Lists::ints},
                       {"reals", &Lists::reals},
                       {"flags", &Lists::flags},
                       {"points", &Lists::points},
                       {"named", &Lists::named}});
  // ints from an array with a hole and a string; reals from an int vector;
  // flags from a sparse array; points from a dense array; named from a
  // dictionary with a number key.
  auto v =
      read(hx("0A 53 \"L\" \"ints\" \"reals\" \"flags\" \"points\" \"named\""
              "  09 05 \"3\" 04 09 01 04 01 06 \"s\""
              "  0D 05 00 00 00 00 02 FF FF FF FF"
              "  09 03 \"2\" 03 01 03"
              "  09 05 01 0A 13 \"P\" \"x\" 04 01 01"
              "  11 05 00 06 \"a\" 04 01 04 07 05 3F E0 00 00 00 00 00 00"));
  ASSERT_TRUE(v) << v.error().text();
  auto& l = amftest::recordOf<Lists>(*v);
  EXPECT_EQ(l.ints, (std::vector<std::int32_t>{1, 0, 0, 9}));
  EXPECT_EQ(l.reals, (std::vector<double>{2, -1}));
  EXPECT_EQ(l.flags, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(l.points.size(), 2u);
  EXPECT_EQ(l.points[0]->x, 1);
  EXPECT_EQ(l.points[1], nullptr);
  EXPECT_EQ(l.named, (std::map<std::string, double>{{"a", 1}, {"7", 0.5}}));
  EXPECT_TRUE(trace.contains("L.ints: elements that do not fit"));
}

// An optional member or element tells null (or undefined, or a hole) apart
// from a value, an empty one too, and writes none as null.
struct Maybe {
  std::optional<std::int32_t> count = 7;
  std::vector<std::optional<std::vector<std::uint32_t>>> lists;
};

TEST_F(Records, AnOptionalReadsNullAsNoneAndWritesNoneAsNull) {
  reg.add<Maybe>("M", {{"count", &Maybe::count}, {"lists", &Maybe::lists, rt::amf::Wire::Array}});
  // count null; lists: null, [], [4], undefined.
  auto v = rt::amf::decodeAs<Maybe>(hx("0A 23 \"M\" \"count\" \"lists\" 01"
                                       "  09 09 01 01 09 01 01 09 03 01 04 04 00"),
                                    {.registry = &reg});
  ASSERT_TRUE(v) << v.error().text();
  const Maybe& m = **v;
  EXPECT_EQ(m.count, std::nullopt);
  using L = std::vector<std::uint32_t>;
  EXPECT_EQ(m.lists, (std::vector<std::optional<L>>{std::nullopt, L{}, L{4}, std::nullopt}));
  // A value of another shape keeps the default.
  auto text = rt::amf::decodeAs<Maybe>(hx("0A 23 \"M\" \"count\" \"lists\" 06 \"x\" 01"), {.registry = &reg});
  ASSERT_TRUE(text);
  EXPECT_EQ((*text)->count, 7);

  Maybe written;
  written.count.reset();
  written.lists = {std::nullopt, L{}, L{4}};
  const auto bytes = rt::amf::encodeRecord(written, &reg);
  EXPECT_EQ(bytes, hx("0A 23 \"M\" \"count\" \"lists\" 01 09 07 01 01 0E 01 00 0E 03 00 00 00 00 04"));
  auto again = rt::amf::decodeAs<Maybe>(bytes, {.registry = &reg});
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)->count, std::nullopt);
  EXPECT_EQ((*again)->lists, written.lists);
}

TEST_F(Records, AMismatchIsTracedOncePerMemberAndDecode) {
  // Three D records whose id is text.
  const auto bytes = hx("09 07 01  0A 13 \"D\" \"id\" 06 \"a\"  0A 01 06 00  0A 01 06 00");
  ASSERT_TRUE(read(bytes));
  EXPECT_EQ(trace.lines().size(), 1u);
  EXPECT_TRUE(trace.contains("D.id: a string does not fit its type; the default stays"));
  ASSERT_TRUE(rt::amf::decode(bytes, {.source = "img/x.amf", .registry = &reg}));
  EXPECT_TRUE(trace.contains("img/x.amf: D.id:"));
}

TEST_F(Records, WrongRootTypeIsAClearError) {
  auto clip = rt::amf::decodeAs<Derived>(hx("0A 13 \"P\" \"x\" 04 01"), {.registry = &reg});
  ASSERT_FALSE(clip);
  EXPECT_EQ(clip.error().message, "the value is a record \"P\", not a \"D\"");
  EXPECT_TRUE(trace.contains("[amf.decode] byte 0: the value is a record \"P\""));
}

TEST_F(Records, AMemberAtOffsetZeroIsWrittenAsItselfNotAsItsRecord) {
  registerOuter();
  // [Outer0{inner: Inner{v: 5}, other: undefined}, <object 2>]: the second
  // element names the inner record, which shares the outer one's address.
  const auto bytes =
      hx("09 05 01  0A 23 \"t.Outer0\" \"inner\" \"other\"  0A 13 \"t.Inner\" \"v\" 04 05  00  0A 04");
  auto v = read(bytes);
  ASSERT_TRUE(v) << v.error().text();
  auto& list = amftest::arrayOf(*v).dense;
  auto& outer = amftest::recordOf<Outer0>(list[0]);
  EXPECT_EQ(&amftest::recordOf<Inner>(list[1]), &outer.inner) << "one object, as in the input";
  // A member held by value has no identity of its own: the element is
  // written as an Inner of its own (traits 1), not as a reference to the
  // outer object 1 at the same address.
  const auto written = rt::amf::encode(*v, &reg);
  EXPECT_EQ(
      written,
      hx("09 05 01  0A 23 \"t.Outer0\" \"inner\" \"other\"  0A 13 \"t.Inner\" \"v\" 04 05  00  0A 05 04 05"));
  auto again = read(written);
  ASSERT_TRUE(again) << again.error().text();
  EXPECT_EQ(amftest::recordOf<Inner>(amftest::arrayOf(*again).dense[1]).v, 5);

  // The member keeps its record alive, and nothing outlives the last holder.
  std::weak_ptr<void> record = std::get<rt::amf::Record>(list[0].payload()).ptr;
  Value member = list[1];
  *v = Value();
  ASSERT_FALSE(record.expired());
  EXPECT_EQ(member.as<Inner>()->v, 5);
  member = Value();
  EXPECT_TRUE(record.expired());
}

TEST_F(Records, AMemberNamedFromInsideItsOwnRecordIsCopied) {
  registerOuter();
  // Outer0{inner: Inner{v: 5}, other: <object 1>}: "other" names the inner
  // record while the outer one is being read. Sharing it would make the
  // record hold itself; it holds a copy.
  const auto bytes = hx("0a2311742e4f75746572300b696e6e65720b6f746865720a130f742e496e6e6572037604050a02");
  auto v = read(bytes);
  ASSERT_TRUE(v) << v.error().text();
  auto& outer = amftest::recordOf<Outer0>(*v);
  auto& copy = amftest::recordOf<Inner>(outer.other);
  EXPECT_NE(&copy, &outer.inner);
  EXPECT_EQ(copy.v, 5);

  // Written again, the copy is an object of its own (its traits by reference),
  // which reads back: no reference to the enclosing record.
  const auto again = rt::amf::encode(*v, &reg);
  EXPECT_EQ(again, hx("0a2311742e4f75746572300b696e6e65720b6f746865720a130f742e496e6e6572037604050a050405"));
  auto reread = read(again);
  ASSERT_TRUE(reread) << reread.error().text();
  EXPECT_EQ(amftest::recordOf<Inner>(amftest::recordOf<Outer0>(*reread).other).v, 5);
  EXPECT_EQ(rt::amf::encode(*reread, &reg), again);

  std::weak_ptr<void> record = std::get<rt::amf::Record>(v->payload()).ptr;
  *v = Value();
  EXPECT_TRUE(record.expired()) << "the decoded record is freed with its last holder";
}

}  // namespace
