/*
 * Builds a texture atlas from one picture and an XML list of the parts in it. Loading decodes the
 * PNG and hands over to fromTexture, where a Parser checks the whole description before any part's
 * texture is made, so a fault gives null and never a half-filled atlas. The parts become textures
 * over the picture's own data, in the order of the XML, with an index from name to position beside
 * them. The first fault's message goes to the trace and to the caller's `error`, if there is one.
 */
#include "runtime/gpu/atlas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_set>

#include "runtime/core/trace.h"

namespace rt::gpu {
namespace {

// The line of a byte offset, counted from 1.
long lineOf(std::string_view text, std::ptrdiff_t offset) {
  const auto end = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
      offset, 0, static_cast<std::ptrdiff_t>(text.size())));
  return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
}

// Holds views and a reference, so the XML, its name and the picture must outlive it. The names
// gathered while parsing are not cleared, so one Parser serves one parse() call.
class Parser {
 public:
  Parser(std::string_view xml, std::string_view name, const Texture& picture)
      : xml_(xml), name_(name), picture_(picture) {}

  std::string error;

  // Reads a whole number attribute; a missing optional one gives `fallback`.
  std::optional<long> number(const pugi::xml_node& node, const char* attr,
                             std::optional<long> fallback) {
    const pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
      // An empty `fallback` marks the attribute as required.
      if (!fallback) fail(node, std::string("missing attribute \"") + attr + "\"");
      return fallback;
    }
    const std::string_view text = a.value();
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text, so "12px" and "1.5" are refused; from_chars also
    // takes no leading space or plus sign.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > MAX_PICTURE_SIDE) {
      fail(node, std::string("attribute \"") + attr + "\" must be a whole number from 0 to " +
                     std::to_string(MAX_PICTURE_SIDE) + ", not \"" + std::string(text) + "\"");
      return std::nullopt;
    }
    return value;
  }

  void fail(const pugi::xml_node& node, const std::string& what) {
    // The first fault is kept: entry() reads several attributes before it tests them, and a later
    // one must not replace the earlier message.
    if (!error.empty()) return;
    error = std::string(name_) + ": line " + std::to_string(lineOf(xml_, node.offset_debug())) +
            ": " + what;
  }

  // The region is where the pixels lie in the picture; the content is where they sit inside the
  // full size. Both have the same width and height.
  struct Entry {
    std::string name;
    Rectangle region, content;
    double width, height;
  };

  // Appends as it goes, so after a failure `out` may hold the entries before the fault; use it
  // only when this returns true.
  bool parse(std::vector<Entry>& out) {
    pugi::xml_document doc;
    // Naming the encoding keeps pugixml from guessing and converting, so its offsets remain byte
    // offsets into xml_, as lineOf needs.
    const pugi::xml_parse_result r =
        doc.load_buffer(xml_.data(), xml_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
      error = std::string(name_) + ": line " + std::to_string(lineOf(xml_, r.offset)) +
              ": malformed XML (" + r.description() + ")";
      return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "atlas") {
      error = std::string(name_) + ": the root element must be <atlas>, not <" + root.name() + ">";
      return false;
    }
    for (const pugi::xml_node& node : root.children()) {
      // Stray text between elements is passed over, while an unknown element is refused.
      if (node.type() != pugi::node_element) continue;
      if (std::string_view(node.name()) != "texture") {
        fail(node, std::string("unexpected element <") + node.name() + ">");
        return false;
      }
      if (!entry(node, out)) return false;
    }
    return true;
  }

 private:
  bool entry(const pugi::xml_node& node, std::vector<Entry>& out) {
    const std::string texName = node.attribute("name").value();
    if (texName.empty()) {
      fail(node, "a texture without a name");
      return false;
    }
    // insert reports false for a name already present. Letter case counts, so "Dock" and "dock"
    // are two textures.
    if (!names_.insert(texName).second) {
      fail(node, "texture \"" + texName + "\" is named twice");
      return false;
    }
    const auto x = number(node, "x", {}), y = number(node, "y", {});
    const auto w = number(node, "width", {}), h = number(node, "height", {});
    if (!x || !y || !w || !h) return false;
    if (*w == 0 || *h == 0) {
      fail(node, "texture \"" + texName + "\" is empty");
      return false;
    }
    // Touching the edge is allowed: in a picture 128 wide, x 96 with width 32 fits and x 97 does
    // not.
    if (*x + *w > picture_.width() || *y + *h > picture_.height()) {
      fail(node, "texture \"" + texName + "\" (" + std::to_string(*x) + ", " + std::to_string(*y) +
                     ", " + std::to_string(*w) + " x " + std::to_string(*h) +
                     ") lies outside the picture of " +
                     std::to_string(static_cast<long>(picture_.width())) + " x " +
                     std::to_string(static_cast<long>(picture_.height())));
      return false;
    }
    const auto ox = number(node, "offsetX", 0), oy = number(node, "offsetY", 0);
    const auto fw = number(node, "fullWidth", *ox + *w), fh = number(node, "fullHeight", *oy + *h);
    if (!ox || !oy || !fw || !fh) return false;
    // With offset 4 and width 20, a full width of 24 is the least that passes.
    if (*ox + *w > *fw || *oy + *h > *fh) {
      fail(node, "texture \"" + texName + "\" does not fit inside its full size " +
                     std::to_string(*fw) + " x " + std::to_string(*fh));
      return false;
    }
    out.push_back(Entry{texName,
                        {double(*x), double(*y), double(*w), double(*h)},
                        {double(*ox), double(*oy), double(*w), double(*h)},
                        double(*fw),
                        double(*fh)});
    return true;
  }

  std::string_view xml_;
  std::string_view name_;
  const Texture& picture_;
  std::unordered_set<std::string> names_;  // the names read so far
};

}  // namespace

std::shared_ptr<TextureAtlas> TextureAtlas::load(std::span<const std::uint8_t> png,
                                                 std::string_view pngName, std::string_view xml,
                                                 std::string_view xmlName, std::string* error,
                                                 std::function<void()> onUploaded) {
  std::string message;
  auto picture = Texture::fromPng(png, pngName, &message);
  if (!picture) {
    if (error) *error = message;
    return nullptr;
  }
  auto atlas = fromTexture(std::move(picture), xml, xmlName, error);
  // The callback is handed on only with a finished atlas; after a failure it is dropped uncalled.
  if (atlas) reportUploadLater(atlas, std::move(onUploaded));
  return atlas;
}

// The picture must not be null. It is held by value, so on failure this function's share of it is
// let go.
std::shared_ptr<TextureAtlas> TextureAtlas::fromTexture(std::shared_ptr<Texture> picture,
                                                        std::string_view xml,
                                                        std::string_view xmlName,
                                                        std::string* error) {
  Parser parser(xml, xmlName, *picture);
  std::vector<Parser::Entry> entries;
  if (!parser.parse(entries)) {
    rt::trace("[TextureAtlas.load]", parser.error);
    if (error) *error = parser.error;
    return nullptr;
  }
  // `picture` is empty from here on; the loop below reaches it through the atlas.
  std::shared_ptr<TextureAtlas> atlas(new TextureAtlas(std::move(picture)));
  atlas->names_.reserve(entries.size());
  atlas->textures_.reserve(entries.size());
  for (Parser::Entry& e : entries) {
    // The size before push_back is the index the new texture will get, which keeps the index,
    // textures_ and names_ in step.
    atlas->byName_.emplace(e.name, atlas->textures_.size());
    Rectangle region = e.region;  // in the pixels of the shared picture
    // The picture may itself be a region of larger data: if it starts at x 100, a part at x 8 lies
    // at 108 there.
    region.x += atlas->picture_->region().x;
    region.y += atlas->picture_->region().y;
    atlas->textures_.push_back(std::make_shared<Texture>(atlas->picture_->data(), region,
                                                         e.content, e.width, e.height, e.name));
    // Moved last, as the index and the texture above still read the name.
    atlas->names_.push_back(std::move(e.name));
  }
  return atlas;
}

// An unknown name gives null, without a trace.
std::shared_ptr<Texture> TextureAtlas::texture(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : textures_[it->second];
}

// Acts through the picture alone: the lists stay filled, so texture() still finds its entries
// afterwards.
void TextureAtlas::dispose() { picture_->dispose(); }

}  // namespace rt::gpu
