#pragma once
// MindsScreen: the deduction screen.
#include "library/screens/screens/vector_screen.h"

class MindsScreen : public VectorScreen {};
