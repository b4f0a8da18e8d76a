#pragma once
// AbstractInteractiveClue: a clue page with an interaction of its own. The
// clue page calls create once it has built the page and destroy before the
// page leaves or turns to another clue, both with the page's clip, so the
// interaction lives between the two on one clip. Both do nothing here.
#include <memory>

#include "runtime/display/movie_clip.h"

class AbstractInteractiveClue {
 public:
  virtual ~AbstractInteractiveClue() = default;

  virtual void create(const std::shared_ptr<rt::display::MovieClip>& cluePage) {}
  virtual void destroy(const std::shared_ptr<rt::display::MovieClip>& cluePage) {}
};
