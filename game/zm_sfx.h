#pragma once
// ZMSfx: the case's sound effects, "audio/sfx/" + stem + ".mp3", by Sfx id.
#include "library/audio/audio_list.h"

class ZMSfx : public AudioList {
 public:
  ZMSfx();
};
