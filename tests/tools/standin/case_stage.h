#pragma once
// The case built from its tables on a stage of its own, with the game's
// audio tracks: what a test of the pack's screens stands on.
//
//   openCaseStage(clock, stage, areas);   // in the fixture's constructor
//   ...                                   // areas->byID(id)->screen, stage->manager
//   closeCaseStage(stage);                // in its destructor
#include <memory>

#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/central_box.h"
#include "game/zm_environment.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/support/area_fixtures.h"

namespace zmtest {

// An area screen's layers and examine box (its own, protected), read as a
// subclass may.
struct ScreenParts : AreaScreen {
  static std::shared_ptr<VrimPlayer> game(AreaScreen& s) { return s.*(&ScreenParts::_gamePlayer); }
  static std::shared_ptr<VrimPlayer> back(AreaScreen& s) { return s.*(&ScreenParts::_backPlayer); }
  static std::shared_ptr<VrimPlayer> menu(AreaScreen& s) { return s.*(&ScreenParts::_menuPlayer); }
  static std::shared_ptr<CentralBox> box(AreaScreen& s) { return s.*(&ScreenParts::_examineBox); }
};

// The statics a screen of the pack reads set afresh (display services,
// stage scaling, Vrim controllers, the area screens' statics, the game's
// three audio tracks), then the stage made and the case built.
inline void openCaseStage(const std::shared_ptr<rt::ManualClock>& clock, std::unique_ptr<AreaStage>& stage,
                          std::shared_ptr<ZMAreas>& areas, int width = 1024, int height = 683) {
  rt::display::resetDisplayServices();
  ResizableStage::resetStatics();
  VrimPlayerController::reset();
  AreaScreen::resetStatics();
  Audio::sfx = std::make_shared<AudioTrack>(std::make_shared<ZMSfx>());
  Audio::music = std::make_shared<AudioTrack>(std::make_shared<ZMMusic>(), 0.7);
  Audio::ambient = std::make_shared<AudioTrack>(std::make_shared<ZMEnvironment>(), 0.4);
  stage = std::make_unique<AreaStage>(width, height, clock);
  areas = buildCase().areas;
}

// The stage gone, the case cleared and every static above reset.
inline void closeCaseStage(std::unique_ptr<AreaStage>& stage) {
  stage.reset();
  clearCase();
  AreaScreen::resetStatics();
  VrimPlayerController::reset();
  Audio::reset();
  ResizableStage::resetStatics();
  rt::display::resetDisplayServices();
}

}  // namespace zmtest
