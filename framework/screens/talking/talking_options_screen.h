#pragma once
// TalkingOptionsScreen: the talk menu of a met character.
#include "library/screens/screens/vector_screen.h"

class TalkingOptionsScreen : public VectorScreen {};
