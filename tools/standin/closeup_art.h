#pragma once
// The game layers of the desk close-up and of the photo and sound puzzles
// (docs/standin-pack.md, "The close-ups and the photo and sound puzzles").
// Every name comes from a constant of the screen that reads it.
#include <functional>
#include <memory>

#include "library/vrim/data/vrim_clip.h"
#include "runtime/core/geom.h"
#include "tools/standin/pack.h"

namespace standin {

// The desk: the letter, the card and the note, and the timeline "papers"
// whose four papers lie over them.
std::shared_ptr<VrimClip> deskLayer(const std::function<int(PicturePtr)>& add);
// The photo: ten pieces cut from one picture, each on its solved place.
std::shared_ptr<VrimClip> photoLayer(const std::function<int(PicturePtr)>& add);
// The sound puzzle: eight slots, the eight description cards and the eight
// film sound buttons.
std::shared_ptr<VrimClip> soundLayer(const std::function<int(PicturePtr)>& add);

// Where piece n of the photo lies on its solved place, and where a card
// stands in slot s (0 to 7), in design units.
rt::Rectangle photoPieceRect(int n);
rt::Rectangle soundCardRect(int slot);

}  // namespace standin
