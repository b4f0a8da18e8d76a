#pragma once
// ChalEchoMinigame: the detective draws his idea of what Echo saw. Every
// picture is a valid idea; the confirm button, shown once an idea is
// drawn, reports the last one drawn to the conversation as its choice
// ("choice1" for the rain to "choice4" for Boggy).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/chalgames/chal_drawing_minigame.h"

class ChalEchoMinigame : public ChalDrawingMinigame {
 public:
  static constexpr std::array<const char*, kPictureCount> kPictures{"rain", "ghost", "tax", "boggy"};
  static constexpr std::array<std::int32_t, kPictureCount> kFrames{2, 3, 4, 5};
  static constexpr const char* kPop = "drawing.inner.pop";
  static constexpr const char* kButtons = "buttons";
  static constexpr const char* kConfirm = "buttons.confirm";
  // "buttons" shows the confirm button on frame 1 and nothing on frame 2.
  static constexpr std::int32_t kConfirmShown = 1;
  static constexpr std::int32_t kConfirmHidden = 2;
  static constexpr rt::Point kTarget{48, 0};
  inline static const std::vector<std::uint32_t> kIntroPages{1, 2};
  static constexpr const char* kChoicePrefix = "choice";

  ChalEchoMinigame();

  // The base, then the confirm action set and its button hidden.
  void enterStart(const Ptr& oldScreen) override;
  // The base, then the confirm action removed.
  void exitStart(const Ptr& newScreen) override;

  // The idea drawn last, 1 to 4; 0 before the first.
  int chosenIdea() const { return chosen_; }
  // What confirm reports: "choice" + the idea.
  static std::string choiceOf(int idea) { return kChoicePrefix + std::to_string(idea); }

 protected:
  void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                   rt::Point target) override;

 private:
  void setConfirm();
  void onConfirm();
  int chosen_ = 0;
};
