#pragma once
// ChalDrawingMinigame: what the two drawing games (Van De Peer's and
// Echo's) share: the detective's drawing arm, the notebook that shows the
// idea drawn with a pop, a count of drawings under way (a second drop may
// come before the first is done) and the drawing sounds.
#include <cstdint>
#include <string>

#include "game/screens/chalgames/chal_minigame.h"

class ChalDrawingMinigame : public ChalDropMinigame {
 public:
  static constexpr const char* kQuorDraw = "quorDraw";
  static constexpr const char* kDrawing = "drawing";
  static constexpr std::int32_t kRestFrame = 1;
  static constexpr std::int32_t kDrawingFrame = 2;
  static constexpr std::int32_t kPopFrom = 1;
  static constexpr std::int32_t kPopAt = 5;
  static constexpr std::int32_t kPopStop = 20;
  static constexpr double kTargetRadius = 400;
  static constexpr const char* kAudioPath = "audio/minigames/drawing/";
  // From a drop to the drawing on the page, and to the arm at rest.
  static constexpr double kDrawnDelayMs = 1000;
  static constexpr double kRestDelayMs = 1800;
  // "drawing" + k + " quor.mp3", k = 1 to 4 by picture.
  static std::string soundPath(std::size_t picture) {
    return std::string(kAudioPath) + "drawing" + std::to_string(picture + 1) + " quor.mp3";
  }

  // The pop under the notebook ("drawing.pop", "drawing.inner.pop").
  ChalDrawingMinigame(Rules rules, const char* popPath) : ChalDropMinigame(std::move(rules)), pop_(popPath) {}

  // The base, then the arm and the notebook at rest.
  void enterStart(const Ptr& oldScreen) override;

  int drawingsUnderWay() const { return drawings_; }
  const char* popPath() const { return pop_; }

 protected:
  // The drop: the picture's copy fades in at its home, the arm draws, the
  // picture's sound.
  void startDrawing(const std::string& path, std::size_t picture);
  // The notebook shows the picture's drawing, and its pop plays up to
  // frame 5 and stops on 20.
  void showDrawn(std::size_t picture);
  // A drawing is done; the arm rests once none is under way.
  void drawingDone();

 private:
  const char* pop_;
  int drawings_ = 0;
};
