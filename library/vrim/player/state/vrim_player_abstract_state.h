#pragma once
// The state a player keeps for one object on its current frames, keyed by
// the object's instance path.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/geom.h"

class VrimPlayerAbstractState {
 public:
  enum class Kind : std::uint8_t { Timeline, Image, Button, TimelineButton };

  virtual ~VrimPlayerAbstractState() = default;
  VrimPlayerAbstractState(const VrimPlayerAbstractState&) = delete;
  VrimPlayerAbstractState& operator=(const VrimPlayerAbstractState&) = delete;

  Kind kind() const { return kind_; }
  // A timeline state, plain or a timeline button.
  bool isTimeline() const { return kind_ == Kind::Timeline || kind_ == Kind::TimelineButton; }

  std::int32_t libraryID = 0;
  // For an image: replaces the translation of its final matrix. The player
  // holds the point itself, so a change of its fields shows at the next draw.
  std::shared_ptr<rt::Point> overridePosition;
  std::string path;
  bool visible = true;
  // The extra matrix (see docs/vrim.md for where it acts); held itself, like
  // the override position.
  std::shared_ptr<rt::Matrix> transform;
  // The walk's mark.
  bool isActive = true;

 protected:
  explicit VrimPlayerAbstractState(Kind kind) : kind_(kind) {}
  // Back to the state of a new one; the path keeps its buffer.
  void resetBase() {
    libraryID = 0;
    overridePosition.reset();
    path.clear();
    visible = true;
    transform.reset();
    isActive = true;
  }

 private:
  Kind kind_;
};
