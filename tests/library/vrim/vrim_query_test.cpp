// Path queries, image collection and renaming over a clip's library.
#include <gtest/gtest.h>

#include "library/vrim/export/vrim_formatter.h"
#include "tests/support/vrim_fixtures.h"

namespace {

using namespace vrimtest;

// Main timeline 0: frame 1 places an image "pic", an image "a", then the
// timeline "a" (1) and a button "btn"; frame 2 places the timeline "late".
// Timeline 1 places timeline "b" (2); timeline 2 has an empty frame 1.
std::shared_ptr<VrimClip> pathClip() {
  return clipOf({timelineOf({frame({image(1, "pic"), image(0, "a"), timeline(1, "a"), button(0, "btn")}),
                             frame({timeline(3, "late")})}),
                 timelineOf({frame({timeline(2, "b"), image(2, "pic")})}),
                 timelineOf({nullptr, frame({timeline(3, "c")})}),
                 timelineOf({frame({})})},
                {buttonOf(image(0, "u"), image(0, "o"), image(0, "d"))});
}

TEST(VrimPaths, TimelineFromPath) {
  auto clip = pathClip();
  struct Case {
    const char* path;
    int timeline;  // -1: none
  };
  const Case cases[] = {
      {"", 0},          {".", 0},      {".a", 1},        {"a", 1},
      {"a.b", 2},       {"a.b.c", -1},  // frame 1 of timeline 2 is empty
      {"zzz", -1},      {"pic", -1},    // an image layer leads nowhere
      {"btn", -1},      {"late", -1},   // only frame 1 is searched
      {"a.pic", -1},    {"a.", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto t = VrimFormatter::getTimelineFromPath(c.path, *clip);
    if (c.timeline < 0) {
      EXPECT_EQ(t, nullptr);
    } else {
      EXPECT_EQ(t, clip->timelineLibrary[static_cast<std::size_t>(c.timeline)]);
    }
  }
}

TEST(VrimPaths, AClipWithoutItsMainTimelineGivesNone) {
  auto clip = pathClip();
  clip->mainTimelineLibraryID = 9;
  EXPECT_EQ(VrimFormatter::getTimelineFromPath("", *clip), nullptr);
  clip->mainTimelineLibraryID = -1;
  EXPECT_EQ(VrimFormatter::getTimelineFromPath("a", *clip), nullptr);
}

class ImageProbe : public VrimFormatter {
 public:
  using VrimFormatter::getAllImagesInTimeline;
};

struct Images : ::testing::Test {
  Images() {
    for (int i = 0; i < 6; ++i) {
      auto img = std::make_shared<VrimImage>();
      img->libraryID = i;
      library.push_back(img);
    }
    // Timeline 0 ("" ): image 4, then "sub" (1), a button whose three looks
    // share image 2, and an image id past the library. Timeline 1 draws 1
    // and 3 and places itself again (a loop in the library).
    clip = clipOf({timelineOf({frame({image(4, "x"), timeline(1, "sub"), button(0, "b"), image(99, "gone")}),
                               nullptr, frame({image(0, "late")})}),
                   timelineOf({frame({image(1, "p"), image(3, "q"), timeline(1, "self")})})},
                  {buttonOf(image(2, "u"), image(2, "o"), image(2, "d"))});
  }
  std::vector<int> ids(const VrimFormatter::ImageList& list) {
    std::vector<int> out;
    for (auto& i : list) out.push_back(i->libraryID);
    return out;
  }
  VrimFormatter::ImageList library;
  std::shared_ptr<VrimClip> clip;
};

TEST_F(Images, EachImageOnceInFirstSeenOrder) {
  EXPECT_EQ(ids(VrimFormatter::getSubImageLibrary("", *clip, library)), (std::vector<int>{4, 1, 3, 2, 0}));
  EXPECT_EQ(ids(VrimFormatter::getSubImageLibrary("sub", *clip, library)), (std::vector<int>{1, 3}));
  EXPECT_TRUE(VrimFormatter::getSubImageLibrary("nothing", *clip, library).empty());
}

TEST_F(Images, ExcludedAndListedImagesAreNotAddedAgain) {
  const VrimFormatter::ImageList exclude{library[3], library[0]};
  EXPECT_EQ(ids(VrimFormatter::getSubImageLibrary("", *clip, library, &exclude)), (std::vector<int>{4, 1, 2}));
  const VrimFormatter::ImageList start{library[2], library[5]};
  EXPECT_EQ(ids(ImageProbe::getAllImagesInTimeline(*clip->timelineLibrary[0], *clip, library, &start, &exclude)),
            (std::vector<int>{2, 5, 4, 1}));
}

TEST_F(Images, AChainOfTimelinesThousandsDeepIsWalkedDepthFirst) {
  // Timeline k places timeline k + 1 and then draws image k: the deepest
  // image is met first.
  constexpr int kDepth = 100000;
  VrimFormatter::ImageList images;
  std::vector<TimelinePtr> timelines;
  for (int k = 0; k < kDepth; ++k) {
    auto img = std::make_shared<VrimImage>();
    img->libraryID = k;
    images.push_back(img);
    timelines.push_back(k + 1 < kDepth ? timelineOf({frame({timeline(k + 1, "next"), image(k, "own")})})
                                       : timelineOf({frame({image(k, "own")})}));
  }
  auto deep = clipOf(std::move(timelines));
  const auto found = ids(VrimFormatter::getSubImageLibrary("next.next", *deep, images));
  ASSERT_EQ(found.size(), static_cast<std::size_t>(kDepth - 2));
  EXPECT_EQ(found.front(), kDepth - 1);
  EXPECT_EQ(found[1], kDepth - 2);
  EXPECT_EQ(found.back(), 2);
}

TEST(VrimRename, EveryTimelineLayerOfTheNameButNotButtons) {
  auto shared = image(0, "door");
  auto clip = clipOf({timelineOf({frame({shared, image(1, "door"), image(2, "window")}), nullptr,
                                  frame({shared, timeline(1, "door")})}),
                      timelineOf({frame({image(3, "door")})})},
                     {buttonOf(image(0, "door"), image(0, "door"), image(0, "door"))});
  VrimFormatter::replaceInstanceNames(*clip, "door", "gate");
  const auto& main = *clip->timelineLibrary[0];
  EXPECT_EQ(main.frames[1]->layers[0]->instanceName, "gate");
  EXPECT_EQ(main.frames[1]->layers[1]->instanceName, "gate");
  EXPECT_EQ(main.frames[1]->layers[2]->instanceName, "window");
  EXPECT_EQ(main.frames[3]->layers[1]->instanceName, "gate");
  EXPECT_EQ(clip->timelineLibrary[1]->frames[1]->layers[0]->instanceName, "gate");
  EXPECT_EQ(clip->buttonLibrary[0]->upFrameLayer->instanceName, "door");
}

}  // namespace
