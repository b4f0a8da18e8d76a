#pragma once
// HeadphonesScreen: the notice between the title and the game
// ("img/menus/headphones/headphones", textures "h"). It stands still; its one
// button, "quitButton", plays the continue effect and replaces the notice by
// the next screen, with no transition. A notice that cannot be built is not
// shown: it goes straight on to the next screen (traced with the file at
// fault), or, with none, to a new title, so the player is never stuck.
#include <memory>
#include <string>

#include "library/screens/screens/gpu_screen.h"
#include "library/vrim/player/vrim_solo.h"

class HeadphonesScreen : public GpuScreen {
 public:
  static constexpr const char* ANIMATION_PATH = "img/menus/headphones/headphones";
  static constexpr const char* ANIMATION_PREFIX = "h";
  static constexpr const char* BUTTON_PATH = "quitButton";

  explicit HeadphonesScreen(std::shared_ptr<AbstractScreen> nextScreen);
  ~HeadphonesScreen() override;

  const std::shared_ptr<AbstractScreen>& nextScreen() const { return _nextScreen; }
  VrimSolo* animation() const { return _animation.get(); }
  // The file the last load could not use and why; empty when it was made.
  const std::string& failure() const { return _failure; }

  void load() override;
  void enterStart(const Ptr& oldScreen) override;
  void update() override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

 protected:
  void onOK();

 private:
  // The notice could not be built: on without it.
  void goOnWithoutNotice();

  std::shared_ptr<AbstractScreen> _nextScreen;
  std::unique_ptr<VrimSolo> _animation;
  std::string _failure;
};
