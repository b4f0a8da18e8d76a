#pragma once
// The main areas as locations on a grid, with a line per path between them:
// the map and the notes selection show the same picture of the park. Each
// location is a clip named by its area's name, with three frames (1 locked
// or not visited, 2 open, 3 pressed) and a bobbing marker "here"; each line
// is named by the two areas' names, the lower id first.
#include <vector>

#include "tools/standin/movie_writer.h"
#include "tools/standin/place.h"

namespace standin {

// The rectangle the locations' plates fill, in the movie's units.
struct GridBox {
  double left, top, right, bottom;
};

// Adds the clip symbol "Locations" (and its parts) to the movie. Throws
// PackError when the paths' directions give no grid.
void locationsClip(MovieWriter& movie, const std::vector<Place>& places, const GridBox& box);

}  // namespace standin
