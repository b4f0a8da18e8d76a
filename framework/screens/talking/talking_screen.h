#pragma once
// TalkingScreen: the conversation screen. For now only its static setting;
// the screen itself is built on top of this declaration.
class TalkingScreen {
 public:
  // Music piece of challenge conversations, by music-table id. The case's
  // music table sets it to 0, an id that names no piece, so a challenge
  // conversation keeps the music that is playing.
  inline static int challengeMusicID = 0;
};
