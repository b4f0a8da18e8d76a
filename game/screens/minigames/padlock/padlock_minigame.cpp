// PadlockMinigame. Sections: loading and the life cycle; the pages and the
// code.
#include "game/screens/minigames/padlock/padlock_minigame.h"

#include "framework/data/areas/area_list.h"
#include "framework/data/game_data.h"
#include "game/zm_areas.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

using rt::display::MovieClip;

// Members are destroyed in reverse order, which would release padlock_ before the wheels.
// Resetting the wheels here lets them go while the movie they were built on is still held.
PadlockMinigame::~PadlockMinigame() {
  for (auto* wheel : wheels()) wheel->reset();
}

std::string PadlockMinigame::moviePath() {
  return AssetManager::moviePath(std::string(MinigameScreen::kVectorPuzzleFolder) + MOVIE_STEM);
}

// ---- Loading and the life cycle.

void PadlockMinigame::load() {
  // The movie is entered in the list before the base loads, so that it is there when the base
  // starts.
  _assetsToLoad[MOVIE_KEY] = moviePath();
  MinigameScreen::load();
}

void PadlockMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  if (loadFailed() || !screenManager) return;
  padlock_ = std::dynamic_pointer_cast<MovieClip>(getLoadedMovie(MOVIE_KEY));
  // Without the movie the screen carries on as an ordinary area: padlock_ stays null, and the
  // later steps test for that.
  if (!padlock_) {
    rt::trace("[PadlockMinigame.enterStart] no padlock movie", moviePath());
    return;
  }
  screenManager->display().vectorView->addChild(padlock_);
  const auto combination = padlock_->child<MovieClip>(kCombinationName);
  // A wheel object is made for each name even when its clip is missing, so the four stay in step
  // with the start digits. Each wheel calls checkNumbers through this screen's pointer and so must
  // not outlive it.
  for (std::size_t i = 0; i < kWheelNames.size(); ++i) {
    auto clip = combination ? combination->child<MovieClip>(kWheelNames[i]) : nullptr;
    if (!clip) rt::trace("[PadlockMinigame.enterStart] the padlock has no wheel", kWheelNames[i]);
    *wheels()[i] = std::make_unique<PadlockNumber>(clip, [this] { checkNumbers(); });
    (*wheels()[i])->setNumber(kStartDigits[i]);
  }
  // On a later entry of the same screen object the padlock shows at once if page 6 was left
  // before, though its digits are back at the start.
  padlock_->setVisible(_showingPadlock);
}

void PadlockMinigame::enterFinish(const Ptr& oldScreen) { MinigameScreen::enterFinish(oldScreen); }

void PadlockMinigame::exitStart(const Ptr& newScreen) { MinigameScreen::exitStart(newScreen); }

void PadlockMinigame::exitFinish(const Ptr& newScreen) {
  MinigameScreen::exitFinish(newScreen);
  // The wheels are destroyed before their movie is given back, and their objects are released
  // last. A wheel is null here when enterStart returned early.
  for (auto* wheel : wheels()) {
    if (*wheel) (*wheel)->destroy();
  }
  if (padlock_) returnLoadedMovie(MOVIE_KEY, padlock_);
  padlock_ = nullptr;
  for (auto* wheel : wheels()) wheel->reset();
}

void PadlockMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  if (!newArea || !newArea->screen || !screenManager) {
    rt::trace("[PadlockMinigame.handleWalkToNewArea] no screen to go to", newArea ? newArea->name : "");
    return;
  }
  screenManager->replaceScreen(newArea->screen);
}

std::array<int, 4> PadlockMinigame::digits() const {
  const std::array<const PadlockNumber*, 4> all{_number1.get(), _number2.get(), _number3.get(),
                                                _number4.get()};
  std::array<int, 4> out{};
  // The combination 3, 8, 5, 6 has no 0, so a padlock with a missing wheel can't match it.
  for (std::size_t i = 0; i < all.size(); ++i) out[i] = all[i] ? all[i]->number() : 0;
  return out;
}

// ---- The pages and the code.

void PadlockMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  if (page != kPadlockPage) return;
  // The flag is set even when there is no movie, and the next enterStart reads it.
  _showingPadlock = true;
  if (padlock_) padlock_->setVisible(true);
}

void PadlockMinigame::checkNumbers() {
  // A snap that ends after the screen has begun to leave opens nothing.
  if (!isRunning || !screenManager || digits() != COMBINATION) return;
  if (Audio::sfx) Audio::sfx->playShortAudioFile(kTentOpenSound);
  // The lock counts as solved before the tent is looked up, so a missing close-up stops the screen
  // change but not the mark.
  if (auto record = area.lock()) record->hasSolved = true;
  auto tent = GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_CLOSEUP_Tent) : nullptr;
  if (!tent || !tent->screen) {
    rt::trace("[PadlockMinigame.checkNumbers] no tent close-up to open");
    return;
  }
  screenManager->replaceScreen(tent->screen);
}
