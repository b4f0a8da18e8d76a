#pragma once
// The six challenge games of the pack: the game layers of the hot dog, the
// two notebooks and the wind-up toy (with what Sally's and Burle's back
// layers add), the two vector movies of the page and the photo in the
// vector-puzzle folder, and the games' sounds (docs/standin-pack.md, "The
// challenge games"). Every name comes from the games' screen classes.
#include <string>
#include <vector>

#include "runtime/core/geom.h"
#include "tools/standin/pack.h"

namespace standin {

// Where the pack puts each game's pictures (their positions, as the
// screen reads them), by picture order.
std::vector<rt::Point> harperPictureHomes();
std::vector<rt::Point> vanDePeerPictureHomes();
std::vector<rt::Point> echoPictureHomes();
// The photo's cover in Burle's movie: its place, its size in pixels and the
// scale it is shown at.
inline constexpr double kBurleCoverX = -200, kBurleCoverY = -150, kBurleCoverScale = 2;
inline constexpr int kBurleCoverWidth = 200, kBurleCoverHeight = 140;
// The brush's radius in the cover's pixels.
inline constexpr double kBurleBrushRadius = 24;

std::string weybridgeMovie();
std::string burleMovie();

// The game layers (and back-layer additions) for the areas generator, and
// the movies and sounds.
std::vector<GameLayerArt> chalGameLayers();
void writeChalGames(Pack& pack);

}  // namespace standin
