#pragma once
// AbstractMenuScreen: the base of every menu - the case-file menus, the map
// and the options screen.
#include "library/screens/screens/vector_screen.h"

class AbstractMenuScreen : public VectorScreen {};
