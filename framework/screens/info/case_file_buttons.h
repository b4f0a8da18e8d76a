#pragma once
// CaseFileButtons: what the case-file menus do alike with the clips of their
// movies - dimming, frame-per-state buttons, listening and no longer
// listening, and the surprise clip of a character.
#include <functional>
#include <memory>

#include "runtime/display/display_object.h"
#include "runtime/display/movie_clip.h"

class Char;

class CaseFileButtons {
 public:
  CaseFileButtons() = delete;

  // A dimmed object shows its red, green and blue at this share; its alpha
  // and offsets stay.
  static constexpr double DIM = 0.3;

  static void dim(rt::display::DisplayObject& object);

  // Taps on the object call onTap (the tap goes no further); its children
  // take no pointer input. `key` is the listener's owner, for stopListening.
  static void listenForTaps(const rt::display::DisplayObjectPtr& object, const void* key,
                            std::function<void()> onTap);
  // The same, and a press shows downFrame while a release or the pointer
  // leaving shows upFrame.
  static void listenAsButton(const std::shared_ptr<rt::display::MovieClip>& button, const void* key,
                             int upFrame, int downFrame, std::function<void()> onTap);
  // Removes every listener listenForTaps or listenAsButton added for `key`.
  static void stopListening(rt::display::DisplayObject& object, const void* key);

  // One of the character's surprise clips, chosen at random, on the effects
  // track: "audio/surprised/" + name + "/" + clip + ".mp3". Nothing for a
  // character without clips.
  static void playSurprise(const Char& character);
};
