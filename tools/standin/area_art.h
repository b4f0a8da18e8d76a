#pragma once
// The files of one place: its animation record "NVrim.amf" (the seven layers
// the area screen plays), the atlases its screen type reads and its examine
// grid "NExam.amf". docs/standin-pack.md describes what each layer holds.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/areas/area_examine_data.h"
#include "library/vrim/data/vrim_clip.h"
#include "runtime/core/geom.h"
#include "tools/standin/atlas_builder.h"
#include "tools/standin/place.h"

namespace standin {

// The seven layers, bottom to top, as the record stores them.
enum class Layer { Back, Anim, Char, Game, Hint, Move, Menu };
inline constexpr std::array<Layer, 7> kLayers{Layer::Back, Layer::Anim, Layer::Char, Layer::Game,
                                              Layer::Hint, Layer::Move, Layer::Menu};
// The record's member name of a layer ("back" …) and its texture prefix.
const char* memberOf(Layer layer);
const char* prefixOf(Layer layer);
// The atlas ("Back", "Anim" or "Fore") a layer draws from on a screen type,
// and the atlases a screen type reads, in that order.
const char* atlasOf(std::int32_t screenType, Layer layer);
std::vector<std::string> atlasesRead(std::int32_t screenType);

// Where the scenery puts things, in design units.
struct SceneLayout {
  std::vector<rt::Rectangle> hotspots;
  std::vector<rt::Rectangle> characters;
};
SceneLayout layoutScene(const Place& place);

// The examine grid of the hotspots: cells of kGridCell units from the
// scene's top-left corner, each holding the number of the hotspot whose
// rectangle holds the cell's centre (0 for none).
inline constexpr double kGridCell = 8;
AreaExamineData examineGrid(const std::vector<rt::Rectangle>& rects, const std::vector<PageList>& pages);

struct AreaFiles {
  std::array<std::shared_ptr<VrimClip>, 7> clips;  // by Layer; null where the place has none
  std::vector<std::uint8_t> vrim;                  // the record, as AMF3
  std::map<std::string, AtlasBuilder::Packed> atlases;
  std::vector<std::uint8_t> exam;
};

// The colour each character is drawn in, by the character's name ("#a04040",
// the colour its face has on every other screen of the pack).
using FigureColours = std::map<std::string, std::string>;

// A puzzle's game layer: `add` puts a picture into the atlas the layer draws
// from and gives its image id; the clip is the layer (null: none).
using AddPicture = std::function<int(PicturePtr)>;
using GameLayerArt = std::function<std::shared_ptr<VrimClip>(const AddPicture& add)>;

// Draws and builds everything of the place; a character without a colour
// gets one from its name; `game` draws the game layer, if given. Throws
// std::runtime_error.
AreaFiles buildArea(const Place& place, const FigureColours& colours = {}, const GameLayerArt& game = {});

}  // namespace standin
