// Examine grids: reading "…Exam.amf" files into the area records.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>

#include "library/assets/asset_manager.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "tests/framework/data/case_tables.h"
#include "tests/support/memory_asset_source.h"

namespace zmtest {
namespace {

// AMF3 written by hand: markers, short strings (under 64 bytes, inline) and
// big-endian doubles.
struct Bytes {
  std::string text;
  // Appends raw bytes and returns the object, so that a whole value can be written as one chain.
  Bytes& u8(std::initializer_list<int> bytes) {
    for (int b : bytes) text.push_back(static_cast<char>(b));
    return *this;
  }
  Bytes& str(std::string_view s) {
    // The length goes into the upper seven bits and the low bit marks an inline string: 13 letters
    // give 13 << 1 | 1 = 27. From 64 letters on the header would need a second byte, which this
    // does not write.
    u8({static_cast<int>(s.size() << 1 | 1)});
    text.append(s);
    return *this;
  }
  Bytes& f64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Shifts from 56 down to 0 put the most significant byte first, whatever the byte order of the
    // machine.
    for (int shift = 56; shift >= 0; shift -= 8) u8({static_cast<int>((bits >> shift) & 0xFF)});
    return *this;
  }
};

// A grid of two columns of three cells: entry 0 is null (no hotspot), 1
// shows page 7, 2 pages 2 and 3, 3 is an empty list (a hotspot without
// pages) and 4 undefined (no hotspot); the lookup is an object vector of
// byte arrays.
std::string gridFile() {
  Bytes b;
  b.u8({0x0A, 0x53}).str(AreaExamineData::ALIAS);  // typed, 5 sealed members
  for (auto name : {"examineLookup", "examineFrames", "examineFidelity", "examineOffsetX", "examineOffsetY"})
    b.str(name);
  b.u8({0x10, 0x05, 0x00}).str("vector.utils.ByteArray");  // 2 items, not fixed
  b.u8({0x0C, 0x07, 0, 1, 2});
  b.u8({0x0C, 0x07, 2, 3, 4});
  b.u8({0x09, 0x0B, 0x01});           // 5 dense entries
  b.u8({0x01});                       // null: no hotspot
  b.u8({0x09, 0x03, 0x01, 0x04, 7});  // [7]
  b.u8({0x09, 0x05, 0x01, 0x04, 2, 0x04, 3});
  b.u8({0x09, 0x01, 0x01});  // []: a hotspot without pages
  b.u8({0x00});              // undefined: no hotspot
  b.u8({0x04, 20});          // an integer into a real member
  b.u8({0x05}).f64(-100.5);
  b.u8({0x05}).f64(42.25);
  return b.text;
}

class ExamineDataTest : public ::testing::Test {
 protected:
  // The alias has to be known before a typed object can be decoded into the class, and area 2 has
  // to exist before read() gives it a grid.
  ExamineDataTest() : assets(std::make_shared<MemoryAssetSource>()) {
    AreaExamineData::registerClassAlias();
    AssetManager::setAssetSource(assets);
    areas.main(2);
  }
  // The asset source is set for the whole process, so it is cleared here to keep later tests off
  // these files.
  ~ExamineDataTest() override { AssetManager::setAssetSource(nullptr); }

  // Replaces the one file and loads it into area 2 again, so each call shows what that content
  // alone leads to; the result is null when no grid came of it.
  std::shared_ptr<const AreaExamineData> read(const std::string& content) {
    assets->files["img/areas/areaC/areaCExam.amf"] = content;
    areas.addExamineData(2, "img/areas/areaC/areaCExam.amf");
    return areas.byID(2)->examineData;
  }

  std::shared_ptr<MemoryAssetSource> assets;
  TestAreas areas;
};

TEST_F(ExamineDataTest, AGridFile) {
  auto grid = read(gridFile());
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->examineLookup.size(), 2u);
  EXPECT_EQ(grid->examineLookup[0].bytes(), (std::vector<std::uint8_t>{0, 1, 2}));
  EXPECT_EQ(grid->examineLookup[1].bytes(), (std::vector<std::uint8_t>{2, 3, 4}));
  using Pages = AreaExamineData::Pages;
  EXPECT_EQ(grid->examineFrames,
            (std::vector<std::optional<Pages>>{std::nullopt, Pages{7}, Pages{2, 3}, Pages{}, std::nullopt}));
  EXPECT_EQ(grid->examineFidelity, 20);
  EXPECT_EQ(grid->examineOffsetX, -100.5);
  EXPECT_EQ(grid->examineOffsetY, 42.25);

  // What our own writer makes of it reads back the same.
  const auto bytes = rt::amf::encodeRecord(*grid);
  auto again = read(std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(again);
  ASSERT_NE(again, grid);
  ASSERT_EQ(again->examineLookup.size(), 2u);
  EXPECT_EQ(again->examineLookup[1].bytes(), grid->examineLookup[1].bytes());
  EXPECT_EQ(again->examineFrames, grid->examineFrames) << "none is written as null, an empty list as one";
  EXPECT_EQ(again->examineOffsetX, grid->examineOffsetX);
}

// Only a missing or null entry is no hotspot; an empty list is a hotspot
// whose page list is empty.
TEST_F(ExamineDataTest, ANullOrMissingEntryIsNoHotspotAndAnEmptyListIsAHotspotWithoutPages) {
  auto grid = read(gridFile());
  ASSERT_TRUE(grid);
  struct Case {
    const char* entry;
    double x, y;  // the centre of its cell
    bool hotspot;
  };
  const Case cases[] = {
      {"null", -100.5, 42.25, false},
      {"[7]", -100.5, 62.25, true},
      {"empty", -80.5, 62.25, true},
      {"undefined", -80.5, 82.25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto* pages = grid->getFrames(c.x, c.y);
    EXPECT_EQ(pages != nullptr, c.hotspot);
    if (pages && std::string_view(c.entry) == "empty") {
      EXPECT_TRUE(pages->empty());
    }
  }
}

TEST_F(ExamineDataTest, NoGrid) {
  // A good grid is loaded first, so that the null after the missing file shows that the old grid
  // was dropped.
  ASSERT_TRUE(read(gridFile()));
  areas.addExamineData(2, "img/areas/areaC/missing.amf");
  EXPECT_EQ(areas.byID(2)->examineData, nullptr) << "a missing file";

  rt::TraceCapture traces;
  const std::string whole = gridFile();
  // The last value takes 9 bytes, a marker and a double; without 5 of them the double ends after 3
  // of its 8 bytes.
  EXPECT_EQ(read(whole.substr(0, whole.size() - 5)), nullptr) << "a cut file";
  EXPECT_TRUE(traces.contains("[amf.decode] img/areas/areaC/areaCExam.amf: byte"));
  EXPECT_EQ(read(""), nullptr);
  // This object and the integer after it are well-formed values, so it is their type that gets
  // them refused, not damage.
  EXPECT_EQ(read(Bytes().u8({0x0A, 0x0B, 0x01, 0x01}).text), nullptr) << "another class";
  EXPECT_EQ(read(Bytes().u8({0x04, 0x05}).text), nullptr) << "no object";
}

// Four columns from x = -20, cells of 10 from y = 5: column 0 holds
// hotspots 1, none, 2; column 1 holds 2, 2; column 2 a byte past the page
// lists (a damaged grid, as a missing entry); column 3 hotspot 3, whose list
// is empty.
AreaExamineData lookupGrid(double fidelity = 10) {
  using Pages = AreaExamineData::Pages;
  AreaExamineData grid;
  grid.examineLookup.emplace_back(std::vector<std::uint8_t>{1, 0, 2});
  grid.examineLookup.emplace_back(std::vector<std::uint8_t>{2, 2});
  grid.examineLookup.emplace_back(std::vector<std::uint8_t>{4});
  grid.examineLookup.emplace_back(std::vector<std::uint8_t>{3});
  grid.examineFrames = {std::nullopt, Pages{7}, Pages{2, 3}, Pages{}};
  grid.examineFidelity = fidelity;
  grid.examineOffsetX = -20;
  grid.examineOffsetY = 5;
  return grid;
}

TEST(AreaExamineData, getFramesFindsTheHotspotOfTheNearestCell) {
  using Pages = std::vector<std::uint32_t>;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double x, y;
    std::optional<Pages> pages;
  };
  const Case cases[] = {
      {"the centre of cell 0", -20, 5, Pages{7}},
      {"inside cell 0", -17, 8, Pages{7}},
      {"half a cell left of column 1's centre", -15, 5, Pages{2, 3}},
      {"just short of that", -15.001, 5, Pages{7}},
      {"half a cell above row 2's centre", -20, 20, Pages{2, 3}},
      {"a cell without hotspot", -20, 15, std::nullopt},
      {"half a cell before column 0", -25, 5, Pages{7}},
      {"further left", -25.001, 5, std::nullopt},
      {"above row 0", -20, -0.001, std::nullopt},
      {"an empty list: a hotspot without pages", 10, 5, Pages{}},
      {"past the last column", 25, 5, std::nullopt},
      {"past the end of its column", -10, 25, std::nullopt},
      {"a byte past the page lists", 0, 5, std::nullopt},
      {"x no number", nan, 5, std::nullopt},
      {"y infinite", -20, inf, std::nullopt},
      {"far away", 1e300, -1e300, std::nullopt},
  };
  const AreaExamineData grid = lookupGrid();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Pages* pages = grid.getFrames(c.x, c.y);
    if (!c.pages) {
      EXPECT_EQ(pages, nullptr);
      continue;
    }
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(*pages, *c.pages);
  }
}

// A negative size has to be refused outright: with -10 the point (-30, -5) gives -10 / -10 = 1 on
// both axes, a real cell with pages.
TEST(AreaExamineData, getFramesFindsNothingOnAGridWithoutCellSize) {
  for (double fidelity : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(lookupGrid(fidelity).getFrames(-20, 5), nullptr) << fidelity;
    EXPECT_EQ(lookupGrid(fidelity).getFrames(-30, -5), nullptr) << "mirrored into cell (1, 1)";
  }
  EXPECT_EQ(AreaExamineData().getFrames(0, 0), nullptr) << "an empty grid";
}

}  // namespace
}  // namespace zmtest
