#include "game/game_session.h"

#include "framework/data/game_data.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/video/video_screen.h"
#include "runtime/core/frame_loop.h"
#include "runtime/video/video.h"

GameSession::GameSession(rt::app::Application& app, rt::app::ExpansionFiles& files, Options options)
    : app_(app) {
  mixer_ = rt::sound::installDefaultServices();
  rt::video::installDefaultServices(app.installDirectory().string());
  if (options.audioDevice && !app.headless()) output_ = rt::sound::SdlAudioOutput::open(mixer_);
  app.beforeFrame.add(alive_.bind([this] { beforeFrame(); }));
  // A minimised window pauses: the sound stops where it is until it is back.
  app.pause.add(alive_.bind([this] {
    if (output_) output_->setPaused(true);
  }));
  app.resume.add(alive_.bind([this] {
    if (output_) output_->setPaused(false);
  }));

  stage_ = rt::display::Stage::create(app.width(), app.height());
  rt::display::setCurrentStage(stage_);
  app.addLayer(stage_.get());

  game_ = ZMGameAnd::create(app, files, std::move(options.settings));
  stage_->addChild(game_);
}

GameSession::~GameSession() {
  alive_.end();
  if (rt::app::current() == &app_) app_.removeLayer(stage_.get());
  if (rt::display::currentStage() == stage_) rt::display::setCurrentStage(nullptr);
  stage_->removeChildren();
  // The case tables, the shared screens and the video player hold screens and display objects
  // in statics; they go now, while the stage and the services they use are
  // still here, not in the unspecified order of the statics' destruction.
  ZMGameAnd::clearGameData();
  GameScreens::reset();
  AbstractMenuScreen::resetStatics();
  VideoScreen::resetStatics();
  game_.reset();
  output_.reset();
  rt::sound::setMixer(nullptr);
  rt::sound::setSoundFactory({});
  rt::video::setStreamFactory({});
}

void GameSession::beforeFrame() {
  if (!output_) mixer_->pump(rt::FRAME_MS);
  mixer_->update();
}
