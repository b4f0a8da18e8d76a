#pragma once
// GameSession: the game on a running application. It installs the sound and
// video services, makes the vector stage (shown above the GPU list), puts
// the entry object on it and runs the sound mixer just before every frame:
// with an audio device it tops the device up; without one (headless, or no
// device) it mixes one frame of audio offline, so sounds still progress and
// end.
#include <memory>

#include "game/zm_game_and.h"
#include "runtime/app/application.h"
#include "runtime/app/expansion_files.h"
#include "runtime/core/lifetime.h"
#include "runtime/display/stage.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/sdl_output.h"

class GameSession {
 public:
  struct Options {
    ZMGameAnd::Settings settings;
    // Open the audio device (never headless).
    bool audioDevice = true;
  };

  GameSession(rt::app::Application& app, rt::app::ExpansionFiles& files, Options options);
  // Takes the stage off the application while it still runs, drops the
  // case (GameData's tables, the deduction statics) and the shared video
  // player, and removes the services it installed.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  const std::shared_ptr<rt::display::Stage>& stage() const { return stage_; }
  const std::shared_ptr<ZMGameAnd>& game() const { return game_; }
  const std::shared_ptr<rt::sound::SoftMixer>& mixer() const { return mixer_; }
  bool audioDeviceOpen() const { return output_ != nullptr; }

 private:
  void beforeFrame();

  rt::app::Application& app_;
  std::shared_ptr<rt::sound::SoftMixer> mixer_;
  std::unique_ptr<rt::sound::SdlAudioOutput> output_;
  std::shared_ptr<rt::display::Stage> stage_;
  std::shared_ptr<ZMGameAnd> game_;
  rt::Lifetime alive_;
};
