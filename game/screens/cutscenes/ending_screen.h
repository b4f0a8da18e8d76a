#pragma once
// EndingScreen: runs the detective's summing-up, one step at each arrival.
// One instance serves the whole run (ZMStory::ENDING_SCREEN()).
#include "library/screens/screens/vector_screen.h"

class EndingScreen : public VectorScreen {};
