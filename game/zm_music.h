#pragma once
// ZMMusic: the case's music pieces, "audio/music/" + stem + ".mp3". Areas and
// characters name their music by these ids; conversation clips by the short
// names ("DETTHM", ...). No piece has id 0.
#include "library/audio/audio_list.h"

class ZMMusic : public AudioList {
 public:
  static constexpr unsigned INTRO_ANIMATION = 1;
  static constexpr unsigned DETECTIVE_THEME = 2;
  static constexpr unsigned CUTE_THEME = 3;
  static constexpr unsigned SUSPENSEFUL_BACKGROUND = 4;
  static constexpr unsigned MYSTERIOUS_BACKGROUND = 5;
  static constexpr unsigned FUN_BACKGROUND = 6;
  static constexpr unsigned FUN_THEME = 7;
  static constexpr unsigned ACTION_TIME = 8;
  static constexpr unsigned CREDITS = 9;

  // Also sets TalkingScreen::challengeMusicID to 0.
  ZMMusic();
};
