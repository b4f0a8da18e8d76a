// TextureCache: numbered textures per prefix, looked up by the number in
// their names.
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

TEST(TextureCache, LookupsGoByTheNumberInTheName) {
  // b3 is missing: ids past the gap keep their own textures.
  TextureCache cache(atlasOfNames({"b0", "b1", "b10", "b2", "b4", "back", "x5", "h2", "b01"}), {"b", "a", "f"});
  struct Case {
    const char* prefix;
    std::int64_t id;
    const char* texture;
  };
  const Case cases[] = {
      {"b", 0, "b0"},  {"b", 2, "b2"},   {"b", 3, "none"}, {"b", 4, "b4"},  {"b", 10, "b10"},
      {"b", 1, "b1"},  // b01 names 1 too; the atlas's first wins
      {"b", 11, "none"}, {"b", -1, "none"},
      {"a", 0, "none"}, {"f", 2, "none"},  // prefixes with nothing in this atlas
      {"x", 5, "x5"},    // a prefix the cache was not made with goes by name
      {"h", 2, "h2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + std::to_string(c.id));
    EXPECT_EQ(nameOf(cache.getTexture(c.prefix, c.id)), c.texture);
  }
}

TEST(TextureCache, LongPrefixesKeepTheAtlasOrder) {
  TextureCache cache(atlasOfNames({"image10", "image2", "imageX"}), {"image"});
  EXPECT_EQ(cache.numberedNames("image"), (std::vector<std::string>{"image10", "image2"}));
  EXPECT_EQ(nameOf(cache.getTexture("image", 2)), "image2");
  EXPECT_EQ(nameOf(cache.getTexture("image", 10)), "image10");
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
