#pragma once
// Steps the small puzzles share: their numbered sounds (a stem with " 1" to
// " 3" variants, one of which each play picks uniformly at random) and the
// plain way out to another area.
#include <memory>
#include <string>
#include <string_view>

#include "framework/data/areas/area.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

// How many numbered variants a puzzle sound has.
inline constexpr int kSoundVariants = 3;

// The file of variant n (from 1) of the stem: stem + " " + n + ".mp3".
inline std::string variantSoundPath(std::string_view stem, int n) {
  return std::string(stem) + " " + std::to_string(n) + ".mp3";
}

// Plays one of the stem's variants, chosen at random, on the effects track.
inline void playVariantSound(std::string_view stem, double volume = 1) {
  if (!Audio::sfx) return;
  Audio::sfx->playShortAudioFile(variantSoundPath(stem, 1 + rt::random().nextInt(kSoundVariants)), volume);
}

// The area's screen replaces the one shown, without a sound or a
// transition; traced (with `who`) when there is no screen to go to.
inline void replaceByArea(ScreenManager* manager, const std::shared_ptr<Area>& newArea,
                          std::string_view who) {
  if (!newArea || !newArea->screen || !manager) {
    rt::trace(std::string("[") + std::string(who) + ".handleWalkToNewArea] no screen to go to",
              newArea ? newArea->name : "");
    return;
  }
  manager->replaceScreen(newArea->screen);
}
