#include "library/texture/texture_cache.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number the digits after the prefix spell (leading digits only, as a
// decimal integer; one past 32 bits counts as the largest), or -1 when no
// digit follows.
std::int64_t numberAfter(std::string_view name, std::size_t at) {
  if (at >= name.size() || !isDigit(name[at])) return -1;
  std::int64_t n = 0;
  for (std::size_t i = at; i < name.size() && isDigit(name[i]); ++i) {
    n = n * 10 + (name[i] - '0');
    if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int64_t>::max();
  }
  return n;
}

}  // namespace

TextureCache::TextureCache(std::shared_ptr<rt::gpu::TextureAtlas> atlas, std::vector<std::string> prefixes)
    : textureAtlas(std::move(atlas)) {
  if (!prefixes.empty()) firstPrefix_ = prefixes.front();
  for (auto& prefix : prefixes) {
    if (find(prefix)) continue;  // a prefix given twice
    PrefixList pl;
    pl.prefix = std::move(prefix);
    if (textureAtlas) {
      // Keep the names that a number follows, then order them by that number
      // (stably, so equal numbers keep the atlas's order).
      for (const auto& name : textureAtlas->names()) {
        if (name.compare(0, pl.prefix.size(), pl.prefix) != 0) continue;
        const std::int64_t n = numberAfter(name, pl.prefix.size());
        if (n < 0) continue;
        pl.list.push_back({n, name, textureAtlas->texture(name)});
      }
    }
    const bool sortable = !pl.prefix.empty() && pl.prefix.size() <= 4;
    if (sortable) {
      std::stable_sort(pl.list.begin(), pl.list.end(),
                       [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    }
    lists_.push_back(std::move(pl));
  }
}

const TextureCache::PrefixList* TextureCache::find(std::string_view prefix) const {
  for (const auto& pl : lists_) {
    if (pl.prefix == prefix) return &pl;
  }
  return nullptr;
}

std::shared_ptr<rt::gpu::Texture> TextureCache::getTexture(std::string_view prefix, std::int64_t id) const {
  if (!textureAtlas) return nullptr;
  // By rank: id n is the (n + 1)-th numbered texture of the list, whatever
  // number its name carries; past the end, by name.
  if (const PrefixList* pl = find(prefix); pl && id >= 0 && static_cast<std::uint64_t>(id) < pl->list.size())
    return pl->list[static_cast<std::size_t>(id)].texture;
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
  std::string name(prefix);
  name.append(digits, end);
  return textureAtlas->texture(name);
}

std::shared_ptr<rt::gpu::Texture> TextureCache::getTextureFromID(std::int64_t id) const {
  return getTexture(firstPrefix_, id);
}

std::vector<std::string> TextureCache::numberedNames(std::string_view prefix) const {
  std::vector<std::string> out;
  if (const PrefixList* pl = find(prefix)) {
    for (const auto& n : pl->list) out.push_back(n.name);
  }
  return out;
}
