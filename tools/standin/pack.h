#pragma once
// The stand-in case pack: an asset tree written from the game's own content
// tables by one generator per kind of asset (docs/standin-pack.md).
//
//   standin::Pack pack("build/assets");
//   standin::runGenerators(pack, {});     // every generator
//   pack.finish();                        // the manifest, written last
//
// A later screen adds its files with a generator of its own: a function
// that takes the Pack, and a row in generators().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/vrim/data/vrim_clip.h"
#include "tools/standin/painter.h"
#include "tools/standin/place.h"

class ZMAreas;

namespace standin {

class ClipBuilder;

// A fault of the pack (a table the pack cannot follow, a file it cannot
// write); the tool reports it and fails.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Pack {
 public:
  // The manifest, written by finish(): one line per file written.
  static constexpr const char* kManifest = "standin-pack.txt";

  explicit Pack(std::filesystem::path root);
  ~Pack();
  Pack(const Pack&) = delete;
  Pack& operator=(const Pack&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Writes a file at a path relative to the root, making its folders.
  void write(std::string_view path, std::span<const std::uint8_t> bytes);
  void write(std::string_view path, std::string_view text);
  // The absolute path of a file that is written by other means (an
  // encoder); its folders exist afterwards and the manifest lists it.
  std::filesystem::path claim(std::string_view path);

  // The content tables, built once, as the game builds them.
  const ZMAreas& areas();
  const std::vector<Place>& places();

  // Paths written so far, in the order they were written.
  const std::vector<std::string>& written() const { return written_; }
  // Writes the manifest.
  void finish();

 private:
  std::filesystem::path checked(std::string_view path);

  std::filesystem::path root_;
  std::vector<std::string> written_;
  std::shared_ptr<ZMAreas> areas_;
  std::vector<Place> places_;
};

struct Generator {
  const char* name;  // as --only names it
  const char* what;  // one line for --list
  std::function<void(Pack&)> run;
};

// Every generator, in the order they run.
const std::vector<Generator>& generators();
// Runs the named generators (all when `only` is empty); throws PackError
// for a name that is no generator.
void runGenerators(Pack& pack, const std::vector<std::string>& only);

// The game layer of a puzzle's place, drawn by the puzzle's own writer:
// `add` puts a picture into the atlas the layer draws from and gives its
// image id.
struct GameLayerArt {
  std::uint32_t areaID;
  std::function<std::shared_ptr<VrimClip>(const std::function<int(PicturePtr)>& add)> draw;
  // What the puzzle adds to its place's back layer, over the scenery (a
  // picture under a vector board, instructions); none: nothing.
  std::function<void(ClipBuilder& back, const std::function<int(PicturePtr)>& add)> back = {};
};
// Every puzzle's game layer; the areas generator draws each into its
// place's record. A puzzle task adds its writer's list to it.
const std::vector<GameLayerArt>& gameLayers();

// The generators of the areas (areas.cpp) and the sounds (sounds.cpp); one
// place's files alone.
void writeAreas(Pack& pack);
void writeArea(Pack& pack, const Place& place);
void writeSounds(Pack& pack);
// The title's three animations: the background, the title with its pages
// and slots, the headphones notice.
void writeTitle(Pack& pack);
// The menu movies of the vector list: the options and the dialogue box.
void writeMenuMovies(Pack& pack);
// The cutscenes (FLV), in the pack's folder of videos; one of them.
void writeVideos(Pack& pack);
// The lock-pick, footprint, reeds, bin and key puzzles: their game layers
// and their sounds (small_puzzles.cpp).
std::vector<GameLayerArt> smallPuzzleLayers();
void writeSmallPuzzleSounds(Pack& pack);
// The opening's backdrop atlas.
void writeOpening(Pack& pack);
// The gate and door puzzles: their game layers (physics_art.cpp), and their
// physics layouts and sounds.
std::vector<GameLayerArt> physicsPuzzleLayers();
void writePhysicsPuzzles(Pack& pack);
// The desk's, the photo's and the sound puzzle's game layers, and the
// close-ups' and those puzzles' sounds (closeup_art.cpp).
std::vector<GameLayerArt> closeupLayers();
void writeCloseups(Pack& pack);

}  // namespace standin
