#pragma once
// CostumeMinigame: a step of the ending. The player drags the four costume
// clues onto the detective's drawing pad; he draws each one, and once all
// four are drawn the pages close the puzzle and it pops back to the ending.
//
// Sections: constants; the life cycle; the hooks; the steps; the fields.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"
#include "runtime/core/timers.h"
#include "runtime/core/tween.h"

class CostumeMinigame : public MinigameScreen {
 public:
  // ---- Constants.
  struct Part {
    const char* path;  // the draggable image
    std::vector<rt::Point> targets;
    const char* drawing;  // its drawing's timeline
    int number;           // in its sound's name
  };
  static const std::array<Part, 4> PARTS;
  // Each drawing's pop animation: drawing + POP.
  static constexpr const char* POP = ".pop";
  // The detective: frame 1 idle, frame 2 drawing.
  static constexpr const char* QUORVELL = "quorvell";
  static constexpr std::int32_t IDLE_FRAME = 1, DRAWING_FRAME = 2;
  // A drawing shows frame 2 and its pop plays from frame 1; on the pop's
  // frame 5 every pop stops on frame 20.
  static constexpr std::int32_t SHOWN_FRAME = 2, POP_STOP_FRAME = 5, POP_END_FRAME = 20;
  // A hit part goes out of sight at this y.
  static constexpr double AWAY_Y = -1000;
  static constexpr double FADE_SECONDS = 0.7;
  static constexpr double DRAW_MS = 1000, POSE_MS = 1800, WIN_MS = 2000;
  static const std::vector<std::uint32_t> INTRO_PAGES, WIN_PAGES;
  // Leaving it ends the puzzle.
  static constexpr std::uint32_t PAGE_END = 7;
  static constexpr const char* AUDIO_PATH = "audio/minigames/drawing/";
  // A hit's sound: SOUND_STEM + the part's number + SOUND_TAIL.
  static constexpr const char* SOUND_STEM = "drawing";
  static constexpr const char* SOUND_TAIL = " quor.mp3";

  // ---- The life cycle.
  // The pose and the drawings back at frame 1; dragging on, nothing being
  // drawn and nothing drawn (the pad starts empty on every entry).
  void enterStart(const Ptr& oldScreen) override;
  // The four parts, the fade image and pages 1 to 4.
  void enterFinish(const Ptr& oldScreen) override;
  // Cancels the pending drawing steps; forgets the four parts.
  void exitStart(const Ptr& newScreen) override;

  int partsDrawing() const { return _partsDrawing; }
  int partsDrawn() const { return _partsDrawn; }

 protected:
  // ---- The hooks.
  void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                   rt::Point target) override;
  void handleExamine(std::uint32_t page) override;

  int _partsDrawing = 0;
  int _partsDrawn = 0;
  std::shared_ptr<rt::gpu::Image> _fadeImage;

 private:
  // ---- The steps.
  void showDrawing(const std::string& drawing);
  void stopPop();
  void stopDrawing();
  void showWin();
  void fade(const rt::gpu::Image& part);
  void later(double ms, std::function<void()> step);
  static const Part* partOf(const std::string& path);

  std::vector<rt::TimerHandle> timers_;
  rt::TweenHandle fadeTween_;
};
