#pragma once
// TalkingScreen: the conversation screen, a vector screen over the area. One
// shared instance (GameScreens::TALKING); callers set the character first,
// then the conversation and the other fields, and push it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/data/chars/char.h"
#include "library/screens/screens/vector_screen.h"

class TalkingScreen : public VectorScreen {
 public:
  // Chime levels of title cards.
  static constexpr int TITLE_NORMAL = 1;
  static constexpr int TITLE_DRAMATIC = 2;
  static constexpr int TITLE_INTENSE = 3;

  // Music piece of challenge conversations, by music-table id. The case's
  // music table sets it to 0, an id that names no piece, so a challenge
  // conversation keeps the music that is playing.
  inline static int challengeMusicID = 0;

  // The character whose movie plays. Setting it turns challenge mode off,
  // so callers set the character before `challenge`.
  void setChar(std::shared_ptr<Char> character) {
    char_ = std::move(character);
    challenge = false;
  }
  const std::shared_ptr<Char>& getChar() const { return char_; }

  // Conversation id; its entry in the character's conversations is the
  // frame of the movie that holds the conversation clip.
  std::uint32_t conversation = 0;
  bool challenge = false;
  // The end only pops. Reset once the screen has left.
  bool alwaysPop = false;
  // Chime of title cards. Reset to TITLE_NORMAL once the screen has left.
  int titleLevel = TITLE_NORMAL;
  // Heard before: the replay back button shows. Reset once the screen has left.
  bool isReplaying = false;
  // Conversations the three options of a branch frame switch to.
  std::uint32_t branch1 = 0;
  std::uint32_t branch2 = 0;
  std::uint32_t branch3 = 0;
  // Told the raw label of the current frame on every frame that has one.
  std::function<void(const std::string& label)> frameIDHandler;
  // The player left through a back button or answered a challenge wrongly;
  // cleared at every arrival.
  bool backOut = false;

 private:
  std::shared_ptr<Char> char_;
};
