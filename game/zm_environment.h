#pragma once
// ZMEnvironment: the ambience loops, "audio/ambient/" + stem + ".mp3", keyed
// by area id. Areas without a row start no loop of their own, so the loop of
// the area the player came from goes on.
#include "library/audio/audio_list.h"

class ZMEnvironment : public AudioList {
 public:
  ZMEnvironment();
};
