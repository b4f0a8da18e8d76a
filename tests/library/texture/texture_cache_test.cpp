// TextureCache: numbered textures per prefix, sorted by the number in their
// names and looked up by rank in that order.
#include "library/texture/texture_cache.h"

#include <gtest/gtest.h>

#include "tests/support/atlas_fixture.h"

namespace {

using texturetest::atlasOfNames;

std::string nameOf(const std::shared_ptr<rt::gpu::Texture>& t) { return t ? t->name() : "none"; }

TEST(TextureCache, NumberedNamesAreFilteredThenSortedByNumber) {
  TextureCache cache(atlasOfNames({"b0", "b1", "b10", "b2", "back", "a5", "bee9"}), {"b"});
  EXPECT_EQ(cache.numberedNames("b"), (std::vector<std::string>{"b0", "b1", "b2", "b10"}));
  EXPECT_TRUE(cache.numberedNames("a").empty()) << "not a prefix of this cache";
}

TEST(TextureCache, LookupsGoByRankInTheSortedListThenByName) {
  // b3 and b5 to b9 are left out: each id past a gap gives the texture one
  // place higher.
  TextureCache cache(atlasOfNames({"b0", "b1", "b10", "b2", "back", "b4", "x5", "h2"}), {"b", "a", "f"});
  EXPECT_EQ(cache.numberedNames("b"), (std::vector<std::string>{"b0", "b1", "b2", "b4", "b10"}));
  struct Case {
    const char* prefix;
    std::int64_t id;
    const char* texture;
  };
  const Case cases[] = {
      {"b", 0, "b0"},   {"b", 1, "b1"},    {"b", 2, "b2"},
      {"b", 3, "b4"},                                         // the fourth by number: b0, b1, b2, b4, b10
      {"b", 4, "b10"},                                        // whatever number its name carries
      {"b", 5, "none"}, {"b", -1, "none"}, {"b", 10, "b10"},  // past the list: by name
      {"a", 0, "none"}, {"f", 2, "none"},  // prefixes with nothing in this atlas go by name
      {"x", 5, "x5"},                      // a prefix the cache was not made with goes by name
      {"h", 2, "h2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + std::to_string(c.id));
    EXPECT_EQ(nameOf(cache.getTexture(c.prefix, c.id)), c.texture);
  }
}

TEST(TextureCache, ThePartsEdgeCaseGivesB10ForIdThreeAndLooksForB4ByName) {
  TextureCache gap(atlasOfNames({"b0", "b1", "b10", "b2", "back"}), {"b"});
  EXPECT_EQ(nameOf(gap.getTexture("b", 3)), "b10");
  EXPECT_EQ(nameOf(gap.getTexture("b", 4)), "none") << "no texture is named b4";
  // Equal numbers keep the atlas's order, and each has its own rank; a
  // number past 32 bits sorts last.
  TextureCache ties(atlasOfNames({"b01", "b99999999999", "b1", "b0"}), {"b"});
  EXPECT_EQ(ties.numberedNames("b"), (std::vector<std::string>{"b0", "b01", "b1", "b99999999999"}));
  EXPECT_EQ(nameOf(ties.getTexture("b", 2)), "b1");
  EXPECT_EQ(nameOf(ties.getTexture("b", 3)), "b99999999999");
}

TEST(TextureCache, LongPrefixesKeepTheAtlasOrder) {
  TextureCache cache(atlasOfNames({"image10", "image2", "imageX"}), {"image"});
  EXPECT_EQ(cache.numberedNames("image"), (std::vector<std::string>{"image10", "image2"}));
  EXPECT_EQ(nameOf(cache.getTexture("image", 0)), "image10");
  EXPECT_EQ(nameOf(cache.getTexture("image", 1)), "image2");
  EXPECT_EQ(nameOf(cache.getTexture("image", 2)), "image2") << "past the list: by name";
}

TEST(TextureCache, IdAloneUsesTheFirstPrefix) {
  TextureCache single(atlasOfNames({"h0", "h1", "h2", "i2"}), {"h"});
  EXPECT_EQ(nameOf(single.getTextureFromID(2)), "h2");
  TextureCache none(atlasOfNames({"2", "h2"}));
  EXPECT_EQ(nameOf(none.getTextureFromID(2)), "2") << "no prefixes: the bare number";
  TextureCache noAtlas(nullptr, {"b"});
  EXPECT_EQ(noAtlas.getTextureFromID(0), nullptr);
}

}  // namespace
