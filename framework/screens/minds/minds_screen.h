#pragma once
// MindsScreen: the deduction screen. One shared instance (GameScreens::MIND);
// callers set the deduction and push it.
#include <memory>

#include "framework/data/minds/mind.h"
#include "library/screens/screens/vector_screen.h"

class MindsScreen : public VectorScreen {
 public:
  std::shared_ptr<Mind> mind;
};
