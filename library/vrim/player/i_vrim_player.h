#pragma once
// What VrimPlayerController drives: a player advanced by milliseconds.

class IVrimPlayer {
 public:
  virtual ~IVrimPlayer() = default;
  virtual void update(double ms) = 0;
};
