#pragma once
// TalkingScreen: the conversation screen, a vector screen over the area.
#include "library/screens/screens/vector_screen.h"

class TalkingScreen : public VectorScreen {
 public:
  // Music piece of challenge conversations, by music-table id. The case's
  // music table sets it to 0, an id that names no piece, so a challenge
  // conversation keeps the music that is playing.
  inline static int challengeMusicID = 0;
};
