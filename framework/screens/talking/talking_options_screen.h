#pragma once
// TalkingOptionsScreen: the talk menu of a met character. One shared
// instance (GameScreens::TALKING_OPTIONS); callers set the character and
// push it.
#include <memory>

#include "framework/data/chars/char.h"
#include "library/screens/screens/vector_screen.h"

class TalkingOptionsScreen : public VectorScreen {
 public:
  std::shared_ptr<Char> char_;
};
