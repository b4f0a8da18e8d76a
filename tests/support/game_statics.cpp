/*
 * Puts the process-wide state that a run of the game leaves behind back to its start, in one
 * straight pass, so that tests sharing a program do not inherit each other's hooks, clock or
 * slots.
 */
#include "tests/support/game_statics.h"

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/title/title_screen.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "library/screens/screens/vector_screen.h"
#include "library/utils/key_log.h"
#include "library/utils/omni_tick.h"
#include "library/vrim/player/vrim_player_controller.h"

namespace zmtest {

void resetGameStatics() {
  ResizableStage::resetStatics();
  Audio::reset();
  OmniTick::reset();
  KeyLog::reset();
  // A test that loads assets sets its own source after this call.
  AssetManager::setAssetSource(nullptr);
  VectorScreen::showHideBlackBars = nullptr;
  VideoScreen::resetStatics();
  TitleScreen::resetStatics();
  OptionsScreen::makeTitleScreen = nullptr;
  AbstractMenuScreen::resetStatics();
  VrimPlayerController::reset();
  GameData::reset();
  SaveData::reset();
  // The design size of the stage, 1024 x 683.
  ScreenManager::screenWidth = 1024;
  ScreenManager::screenHeight = 683;
}

}  // namespace zmtest
