// The vrim command-line tool: pack a description, dump it back, export it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "library/vrim/export/vrim_formatter.h"
#include "runtime/amf/amf.h"
#include "tests/tools/tool_fixture.h"

namespace {

namespace fs = std::filesystem;

using zmtest::slurp;

class VrimTool : public zmtest::ToolTest {
 protected:
  VrimTool() : ToolTest("tools/vrim/vrim") {}

  // The description is read in place from the source tree; what the tests write goes to the
  // scratch folder.
  const fs::path door = fs::path(ZM_SOURCE_DIR) / "tests/library/vrim/data/door.json";
};

TEST_F(VrimTool, PacksADescriptionIntoAClip) {
  ASSERT_EQ(run("pack " + door.string() + " " + (dir / "door.amf").string()).status, 0);
  auto clip = VrimFormatter::getFromAmfBytes(bytesOf(dir / "door.amf"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->originalTransform, (rt::Matrix{1, 0, 0, 1, 512, 384}));
  const VrimTimeline& main = *clip->timelineLibrary[0];
  // Frames are numbered from 1, with a null in slot 0. The vector therefore holds three entries
  // while framesNum and the label "open" count two frames.
  EXPECT_EQ(main.frames.size(), 3u) << "slot 0 and two frames";
  EXPECT_EQ(main.frames[0], nullptr);
  EXPECT_EQ(main.framesNum, 2);
  EXPECT_EQ(main.frameLabels.at("open"), 2);
  EXPECT_EQ(main.maxImages, 3) << "counted: the frame, the door's panel and the button";
  EXPECT_EQ(clip->timelineLibrary[1]->maxImages, 1);
  // The second layer of frame 1 places timeline 1 at (40, 10). The last two numbers of a matrix
  // are the offset, as in the clip's own 512, 384.
  const VrimLayer& placed = *main.frames[1]->layers[1];
  EXPECT_EQ(placed.type, VrimLayer::TIMELINE);
  EXPECT_EQ(placed.libraryID, 1);
  EXPECT_EQ(placed.matrix, (rt::Matrix{1, 0, 0, 1, 40, 10}));
  EXPECT_FALSE(main.frames[2]->layers[1]->referencable);
  EXPECT_EQ(main.frames[2]->layersNum, 2);
  EXPECT_EQ(clip->timelineLibrary[1]->frames[1]->layers[0]->pivotX, 2);
  EXPECT_EQ(clip->buttonLibrary[0]->overFrameLayer->libraryID, 5);
}

// Packs, dumps and packs again, then compares the two files byte for byte. Whatever the dump left
// out or changed that reaches the file would show as a difference, without a field-by-field check.
TEST_F(VrimTool, DumpPrintsADescriptionThatPacksToTheSameFile) {
  ASSERT_EQ(run("pack " + door.string() + " " + (dir / "a.amf").string()).status, 0);
  Result dumped = run("dump " + (dir / "a.amf").string());
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  EXPECT_NE(dumped.out.find("\"maxImages\": 3"), std::string::npos);
  const auto again = put("again.json", dumped.out);
  ASSERT_EQ(run("pack " + again.string() + " " + (dir / "b.amf").string()).status, 0);
  EXPECT_EQ(bytesOf(dir / "a.amf"), bytesOf(dir / "b.amf"));
}

TEST_F(VrimTool, AreaFiles) {
  // One clip is used for two of the area's members, which leaves more than one to choose from in
  // the export below.
  const std::string clip = R"({"timelines": [{"frames": [{"layers": [{"image": 0, "name": "walk"}]}]}]})";
  put("area.json", std::string(R"({"area": {"back": )") + clip + R"(, "menu": )" + clip + "}}");
  ASSERT_EQ(run("pack " + (dir / "area.json").string() + " " + (dir / "area.amf").string()).status, 0);
  VrimFormatter::registerClasses();
  auto v = rt::amf::decode(bytesOf(dir / "area.amf"));
  ASSERT_TRUE(v);
  auto area = v->asObject();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->alias(), "com.mirrowood.quorvell.screens.area.AreaVrimData");
  // The description names two members, yet the object carries the full list in a fixed order;
  // those not given are null.
  EXPECT_EQ(area->sealedNames(), (std::vector<std::string>{"back", "anim", "char", "game", "hint", "move", "menu"}));
  EXPECT_NE(area->get("back").as<VrimClip>(), nullptr);
  EXPECT_TRUE(area->get("anim").isNull());

  // With two clips in the file the export needs to be told which one. The message offers the
  // members that hold a clip, not all seven names.
  Result r = run("export " + (dir / "area.amf").string() + " " + (dir / "x.bin").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("give --member with one of back, menu"), std::string::npos) << r.err;
  ASSERT_EQ(run("export " + (dir / "area.amf").string() + " " + (dir / "x.bin").string() + " --member menu --psm")
                .status,
            0);
  const auto bytes = bytesOf(dir / "x.bin");
  // 15 bytes stand before the name, then come one count byte, the four letters of "walk" and 24
  // bytes more, 44 in all. A count below 128 fits one byte in the 7-bit form, so the letters start
  // at index 16.
  ASSERT_EQ(bytes.size(), 15u + 1 + 4 + 24);
  EXPECT_EQ(bytes[15], 4) << "a 7-bit name count";
  EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 20), "walk");
}

TEST_F(VrimTool, ExportMatchesTheFormatter) {
  ASSERT_EQ(run("pack " + door.string() + " " + (dir / "d.amf").string()).status, 0);
  ASSERT_EQ(run("export " + (dir / "d.amf").string() + " " + (dir / "d.bin").string()).status, 0);
  auto clip = VrimFormatter::getFromAmfBytes(bytesOf(dir / "d.amf"));
  ASSERT_NE(clip, nullptr);
  // The tool runs as its own process while the formatter is called here on the same packed file,
  // so both paths have to give the same bytes.
  EXPECT_EQ(bytesOf(dir / "d.bin"), *VrimFormatter::getVrimFile(*clip));
}

// n timelines, each placing the next `times` times; the last draws one image.
std::string nestedTimelines(int n, int times) {
  // With n = 3 and times = 2, timeline 0 places timeline 1 twice, timeline 1 places timeline 2
  // twice and timeline 2 draws one image. That makes 2 * 2 = 4 images, or times to the power n -
  // 1.
  std::string timelines;
  for (int k = 0; k < n; ++k) {
    std::string layers;
    for (int t = 0; t < (k + 1 < n ? times : 1); ++t) {
      layers += t ? ", " : "";
      layers += k + 1 < n ? R"({"timeline": )" + std::to_string(k + 1) + "}" : std::string(R"({"image": 0})");
    }
    timelines += std::string(k ? ", " : "") + R"({"frames": [{"layers": [)" + layers + "]}]}";
  }
  return R"({"timelines": [)" + timelines + "]}";
}

TEST_F(VrimTool, NestingIsBoundedAndCountsDoNotOverflow) {
  struct Case {
    const char* what;
    std::string json;
    const char* message;  // null: it packs
    int mainImages;
  };
  // The cases sit on both sides of two limits. 2^30 images fit a 32-bit int and 2^31 do not; 2^64
  // would wrap a 64-bit count to 0, so a check made after the counting would miss it. At 70
  // doubling levels both limits are broken and the depth is the one reported.
  const Case cases[] = {
      {"65 levels, as deep as the player draws", nestedTimelines(65, 1), nullptr, 1},
      {"66 levels", nestedTimelines(66, 1), "timelines[0]: nests timelines more than 65 levels deep", 0},
      {"5000 levels", nestedTimelines(5000, 1), "timelines[0]: nests timelines more than 65 levels deep", 0},
      {"31 levels doubling: 2^30 images", nestedTimelines(31, 2), nullptr, 1 << 30},
      {"32 levels doubling: 2^31 images", nestedTimelines(32, 2), "timelines[0]: draws too many images", 0},
      {"65 levels doubling: 2^64 images", nestedTimelines(65, 2), "timelines[0]: draws too many images", 0},
      {"70 levels doubling", nestedTimelines(70, 2), "nests timelines more than 65 levels deep", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto in = put("nested.json", c.json);
    // The cases share one output name. A file left by a case that packs would make the check for
    // no output fail in a later one.
    fs::remove(dir / "nested.amf");
    Result r = run("pack " + in.string() + " " + (dir / "nested.amf").string());
    if (!c.message) {
      ASSERT_EQ(r.status, 0) << r.err;
      auto clip = VrimFormatter::getFromAmfBytes(bytesOf(dir / "nested.amf"));
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->timelineLibrary[0]->maxImages, c.mainImages);
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "nested.amf"));
  }
}

TEST_F(VrimTool, BadInputIsReported) {
  struct Case {
    const char* what;
    std::string json;
    const char* message;
  };
  // Each message is looked for as a part of what the tool prints. Most include the path to the
  // faulty place, so a case also checks that the right element is blamed.
  const Case cases[] = {
      {"not JSON", "{", "not JSON"},
      {"no timelines", "{}", "the clip.timelines: needs a list of one timeline or more"},
      {"two kinds", R"({"timelines": [{"frames": [{"layers": [{"image": 1, "button": 2}]}]}]})",
       "the clip.timelines[0].frames[0].layers[0]: give one of"},
      {"short matrix", R"({"timelines": [{"frames": [{"layers": [{"image": 1, "matrix": [1, 2]}]}]}]})",
       "layers[0].matrix: needs six numbers"},
      {"unknown key", R"({"timelines": [{"frame": []}]})", "unknown key \"frame\""},
      {"main out of range", R"({"main": 3, "timelines": [{}]})", "the clip.main: names no timeline"},
      {"a loop", R"({"timelines": [{"frames": [{"layers": [{"timeline": 0}]}]}]})",
       "timelines[0]: places itself"},
      {"button look", R"({"timelines": [{}], "buttons": [{"up": {"timeline": 0}, "over": {"image": 1}, "down": {"image": 1}}]})",
       "buttons[0].up: needs an image layer"},
      {"area without back", R"({"area": {"anim": {"timelines": [{}]}}})", "area.back: an area needs its back clip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto in = put("bad.json", c.json);
    Result r = run("pack " + in.string() + " " + (dir / "bad.amf").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Every case here has to fail, so no earlier one can have left this file and nothing needs
    // removing in between.
    EXPECT_FALSE(fs::exists(dir / "bad.amf"));
  }
  // As AMF3 these two bytes are the integer 5: data that decodes well but is of the wrong kind,
  // unlike a file that cannot be read.
  put("junk.amf", "\x04\x05");
  Result r = run("dump " + (dir / "junk.amf").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds an integer, not a Vrim clip"), std::string::npos) << r.err;
  // A missing argument and an unknown option are misuse and give 2. A well-formed command whose
  // file is not there gives 1.
  EXPECT_EQ(run("dump").status, 2);
  EXPECT_EQ(run("export a b --wat").status, 2);
  EXPECT_EQ(run("dump " + (dir / "missing.amf").string()).status, 1);
}

}  // namespace
