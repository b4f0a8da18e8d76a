// Examine grids: reading "…Exam.amf" files into the area records.
#include <gtest/gtest.h>

#include <cstring>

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
  Bytes& u8(std::initializer_list<int> bytes) {
    for (int b : bytes) text.push_back(static_cast<char>(b));
    return *this;
  }
  Bytes& str(std::string_view s) {
    u8({static_cast<int>(s.size() << 1 | 1)});
    text.append(s);
    return *this;
  }
  Bytes& f64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int shift = 56; shift >= 0; shift -= 8) u8({static_cast<int>((bits >> shift) & 0xFF)});
    return *this;
  }
};

// A grid of two columns of three cells: hotspot 0 has no pages, 1 shows
// page 7, 2 pages 2 and 3; the lookup is an object vector of byte arrays.
std::string gridFile() {
  Bytes b;
  b.u8({0x0A, 0x53}).str(AreaExamineData::ALIAS);  // typed, 5 sealed members
  for (auto name :
       {"examineLookup", "examineFrames", "examineFidelity", "examineOffsetX", "examineOffsetY"})
    b.str(name);
  b.u8({0x10, 0x05, 0x00}).str("vector.utils.ByteArray");  // 2 items, not fixed
  b.u8({0x0C, 0x07, 0, 1, 2});
  b.u8({0x0C, 0x07, 2, 2, 0});
  b.u8({0x09, 0x07, 0x01});           // 3 dense entries
  b.u8({0x01});                       // null: no hotspot
  b.u8({0x09, 0x03, 0x01, 0x04, 7});  // [7]
  b.u8({0x09, 0x05, 0x01, 0x04, 2, 0x04, 3});
  b.u8({0x04, 20});  // an integer into a real member
  b.u8({0x05}).f64(-100.5);
  b.u8({0x05}).f64(42.25);
  return b.text;
}

class ExamineDataTest : public ::testing::Test {
 protected:
  ExamineDataTest() : assets(std::make_shared<MemoryAssetSource>()) {
    AreaExamineData::registerClassAlias();
    AssetManager::setAssetSource(assets);
    areas.main(2);
  }
  ~ExamineDataTest() override { AssetManager::setAssetSource(nullptr); }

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
  EXPECT_EQ(grid->examineLookup[1].bytes(), (std::vector<std::uint8_t>{2, 2, 0}));
  EXPECT_EQ(grid->examineFrames, (std::vector<std::vector<std::uint32_t>>{{}, {7}, {2, 3}}));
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
  EXPECT_EQ(again->examineFrames, grid->examineFrames);
  EXPECT_EQ(again->examineOffsetX, grid->examineOffsetX);
}

TEST_F(ExamineDataTest, NoGrid) {
  ASSERT_TRUE(read(gridFile()));
  areas.addExamineData(2, "img/areas/areaC/missing.amf");
  EXPECT_EQ(areas.byID(2)->examineData, nullptr) << "a missing file";

  rt::TraceCapture traces;
  const std::string whole = gridFile();
  EXPECT_EQ(read(whole.substr(0, whole.size() - 5)), nullptr) << "a cut file";
  EXPECT_TRUE(traces.contains("[amf.decode] img/areas/areaC/areaCExam.amf: byte"));
  EXPECT_EQ(read(""), nullptr);
  EXPECT_EQ(read(Bytes().u8({0x0A, 0x0B, 0x01, 0x01}).text), nullptr) << "another class";
  EXPECT_EQ(read(Bytes().u8({0x04, 0x05}).text), nullptr) << "no object";
}

}  // namespace
}  // namespace zmtest
