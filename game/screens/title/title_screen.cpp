// The title screen. Sections: construction and statics; the pages and their
// buttons; opening a slot; deleting a slot; the screen's hooks; a title that
// cannot be built.
#include "game/screens/title/title_screen.h"

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/cutscenes/rarad_intro_screen.h"
#include "game/screens/title/headphones_screen.h"
#include "game/zm_areas.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/app/application.h"
#include "runtime/app/launch.h"
#include "runtime/app/notice.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

namespace {

constexpr const char* kLogoPath = "title";
constexpr const char* kFogs[] = {"fog1", "fog2"};
// Paired by index with kFogs: fog1 runs at 10 and fog2 at 12.
constexpr double kFogRates[] = {10, 12};
constexpr int kFog2StartFrame = 200;

std::string slotPath(int n) { return "saveSlot" + std::to_string(n); }
std::string deletePath(int n) { return "delete" + std::to_string(n); }

std::string describe(const std::shared_ptr<SaveData>& record) {
  if (!record) return "none";
  return "percentage " + std::to_string(record->percentage) + " challenges " +
         std::to_string(record->challenges) + " chapter " + std::to_string(record->storyChapter) + " area " +
         std::to_string(record->areaCurrent);
}

// Both branches name a lasting object, so no temporary is returned. The reference is good only
// while solo lives, and the pointer is null when solo or its player is missing.
const std::shared_ptr<VrimPlayer>& playerOf(const std::unique_ptr<VrimSolo>& solo) {
  static const std::shared_ptr<VrimPlayer> none;
  return solo ? solo->player : none;
}

}  // namespace

// --- Construction and statics --------------------------------------------

TitleScreen::TitleScreen(SetupOperation setupGameData) {
  shouldLoad = true;
  // The operation is shared by all titles. One made without an argument, as the headphones notice
  // does when it has nowhere to go, keeps the operation given earlier.
  if (setupGameData) _setupGameData = std::move(setupGameData);
}

TitleScreen::~TitleScreen() {
  // The slots have listeners on the title's player, so they let go before it is unloaded.
  for (auto& slot : _slots)
    if (slot) slot->destroy();
  if (_background) _background->unload();
  if (_title) _title->unload();
}

void TitleScreen::resetStatics() {
  _setupGameData = nullptr;
  makerSiteAddress.clear();
  sponsorSiteAddress.clear();
}

std::string TitleScreen::deleteMessage(int slot) {
  return "Are you sure you want to DELETE save slot " + std::to_string(slot) + "?";
}

const std::shared_ptr<SaveSlot>& TitleScreen::saveSlot(int n) const {
  static const std::shared_ptr<SaveSlot> none;
  // Slots are numbered 1 to 3 but stored at 0 to 2; any other number gives a null pointer instead
  // of reading outside the array.
  return n >= 1 && n <= 3 ? _slots[static_cast<std::size_t>(n - 1)] : none;
}

// --- The pages and their buttons -----------------------------------------

std::span<const TitleScreen::PageButton> TitleScreen::buttonsOf(int frame) {
  static constexpr PageButton kMain[] = {{"playButton", &TitleScreen::onPlay},
                                         {"mwdButton", &TitleScreen::onMakerSite},
                                         {"stavrinButton", &TitleScreen::onSponsorSite},
                                         {"creditsButton", &TitleScreen::onCredits}};
  static constexpr PageButton kCredits[] = {{"backButton", &TitleScreen::onCreditsBack},
                                            {"moreButton", &TitleScreen::onMore}};
  static constexpr PageButton kSlots[] = {{"backButton", &TitleScreen::onSlotsBack}};
  if (frame == FRAME_MAIN) return kMain;
  // The credits pages share one table, so their buttons act alike on each of them.
  if (frame >= FRAME_CREDITS_FIRST && frame <= FRAME_CREDITS_LAST) return kCredits;
  if (frame == FRAME_SLOTS) return kSlots;
  // Frame 0, the state before the first page and after leaving, has no buttons.
  return {};
}

// Undoes what gotoFrame wired. It looks up the buttons by _frame, so it must run while _frame
// still names the old page; otherwise the old listeners would stay on the player.
void TitleScreen::unwirePage() {
  const auto& player = playerOf(_title);
  if (!player) return;
  for (const PageButton& button : buttonsOf(_frame)) player->setButtonTouchListener({}, button.path);
  if (_frame == FRAME_SLOTS) {
    for (auto& slot : _slots) {
      // Destroyed explicitly, because a slot in the middle of reporting a tap keeps itself alive
      // past the reset below.
      if (slot) slot->destroy();
      slot.reset();
    }
  }
}

// The one way to change page: the old page is unwired, the timeline moved, the new buttons
// connected and the result drawn. Calling it with the current frame rebuilds that page, which
// handOver uses.
void TitleScreen::gotoFrame(int frame) {
  unwirePage();
  _frame = frame;
  rt::trace("[TitleScreen.createFrame] ~~~~~~~~~~~~~~~~~~~~");
  const auto& player = playerOf(_title);
  if (!player) return;
  player->stopAtFrame(frame);
  const auto& background = playerOf(_background);
  // The logo belongs to the background's player, so the title's own frame change does not affect
  // it.
  if (background) background->setVisible(frame == FRAME_MAIN, kLogoPath);
  for (const PageButton& button : buttonsOf(frame)) {
    // The handler is copied into the listener and called on this title, so nothing refers to the
    // loop variable later.
    player->setButtonTouchListener(
        [this, handler = button.handler](const std::string&) { (this->*handler)(); }, button.path);
  }
  if (frame == FRAME_SLOTS) {
    for (int n = 1; n <= 3; ++n) {
      // SaveData::slots is indexed by the slot number itself, while _slots is indexed by the
      // number less one: slot 3 reads record 3 and is kept at index 2.
      const auto& record = SaveData::slots[static_cast<std::size_t>(n)];
      rt::trace("[TitleScreen.createFrame]", n, describe(record));
      auto slot = std::make_shared<SaveSlot>(player, slotPath(n), deletePath(n), n, record);
      slot->onLoad.add(this, [this](int number) { onLoadSlot(number); });
      slot->onDelete.add(this, [this](int number) { onDeleteSlot(number); });
      _slots[static_cast<std::size_t>(n - 1)] = std::move(slot);
    }
  }
  player->render();
}

void TitleScreen::onPlay() {
  Audio::sfx->playShortAudioID(Sfx::START_GAME);
  gotoFrame(FRAME_SLOTS);
}

void TitleScreen::onSlotsBack() {
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  gotoFrame(FRAME_MAIN);
}

void TitleScreen::onCredits() {
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  gotoFrame(FRAME_CREDITS_FIRST);
}

void TitleScreen::onCreditsBack() {
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  gotoFrame(FRAME_MAIN);
}

void TitleScreen::onMore() {
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  // Each press moves on one frame, and gotoFrame picks the buttons for wherever that lands.
  gotoFrame(_frame + 1);  // from the last credits page on to the save slots
}

void TitleScreen::onMakerSite() { openWebSite(makerSiteAddress, "maker's"); }

void TitleScreen::onSponsorSite() { openWebSite(sponsorSiteAddress, "sponsor's"); }

void TitleScreen::openWebSite(const std::string& address, const char* which) {
  if (address.empty()) {
    rt::trace("[TitleScreen.openWebSite] no address set for the", which, "site");
    return;
  }
  auto* app = rt::app::current();
  if (!app) {
    rt::trace("[TitleScreen.openWebSite] no application to open", address);
    return;
  }
  // The runtime hands only web addresses to the browser, never to a shell.
  app->openUrl(address);
}

// --- Opening a slot ----------------------------------------------------------

std::shared_ptr<AbstractScreen> TitleScreen::openingScreen() {
  // The opening ends in the Dock: without it there is nothing to open.
  auto dock = GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_AREA_A_Dock) : nullptr;
  // A null result tells the callers that no opening can be played.
  return dock && dock->screen ? std::make_shared<RaradIntroScreen>() : nullptr;
}

void TitleScreen::onLoadSlot(int n) {
  rt::trace("[TitleScreen.onLoadSlot]", n);
  // Runs before any area is looked up, because it sets up the tables that the opening and the
  // saved game search.
  if (_setupGameData)
    _setupGameData();
  else
    rt::trace("[TitleScreen.onLoadSlot] no set-up operation; the tables stay as they are");
  // loadFromSlot takes no number, so the slot has to be chosen before continueGame calls it.
  GameData::setSaveSlotID(static_cast<unsigned>(n));
  Audio::sfx->playShortAudioID(Sfx::CONTINUE_GAME);
  // A shared pointer of its own keeps the record alive even if the table's entry is replaced while
  // continueGame is using the reference.
  const auto record = SaveData::slots[static_cast<std::size_t>(n)];
  rt::trace("[TitleScreen.onLoadSlot]", describe(record));
  if (!record)
    startNewGame(n);
  else
    continueGame(n, *record);
}

void TitleScreen::startNewGame(int n) {
  rt::trace("[TitleScreen.onLoadSlot] New Slot");
  // Checked before anything changes, so a game that cannot open leaves neither a blank record in
  // the slot nor a silenced title.
  auto opening = openingScreen();
  if (!opening) {
    handOver(nullptr);
    return;
  }
  // In memory only: the game's first save puts a full record here and
  // writes the store. The volumes, the hint option and the tutorial flags
  // are the run's, carried over from any game played before.
  SaveData::slots[static_cast<std::size_t>(n)] = std::make_shared<SaveData>();
  Audio::ambient->fadeOutAndStopLongAudio(HANDOVER_FADE_SECONDS);
  // The screens are nested in playing order: the headphones notice leads to the video, and the
  // video to the opening.
  handOver(std::make_shared<VideoScreen>(INTRO_VIDEO, std::move(opening)));
}

void TitleScreen::continueGame(int n, const SaveData& record) {
  GameData::loadFromSlot();
  // A negative area means none was entered. Without the test, -1 would be cast to 4294967295 and
  // looked up as an area ID.
  const auto area = GameData::areaList && record.areaCurrent >= 0
                        ? GameData::areaList->byID(static_cast<std::uint32_t>(record.areaCurrent))
                        : nullptr;
  if (area && area->screen) {
    // The ambience is faded to full volume here, not stopped as it is on the ways into the
    // opening.
    Audio::ambient->fadeLongAudio(1, HANDOVER_FADE_SECONDS);
    Audio::music->fadeLongAudio(1, HANDOVER_FADE_SECONDS);
    handOver(area->screen);
    return;
  }
  // Saved before its first area was entered (during the opening), or an
  // area that no longer exists: the game has no area yet, so the opening
  // runs again over the loaded slot.
  rt::traceLine("[TitleScreen.onLoadSlot] slot " + std::to_string(n) + " has no area to open (areaCurrent " +
                std::to_string(record.areaCurrent) + "): the opening runs again");
  Audio::ambient->fadeOutAndStopLongAudio(HANDOVER_FADE_SECONDS);
  handOver(openingScreen());
}

// The shared last step of opening a slot: whatever comes next is wrapped in the headphones notice.
// A null screen means there is nowhere to go.
void TitleScreen::handOver(std::shared_ptr<AbstractScreen> next) {
  if (!screenManager) return;
  if (!next) {
    rt::trace("[TitleScreen.onLoadSlot] no screen to go on to; the title stays");
    // The tapped slot stopped listening before it reported the tap. Rebuilding the page makes new
    // widgets that listen again; without it that slot would stay dead.
    gotoFrame(FRAME_SLOTS);
    return;
  }
  screenManager->replaceScreen(std::make_shared<HeadphonesScreen>(std::move(next)));
}

// --- Deleting a slot ---------------------------------------------------------

void TitleScreen::onDeleteSlot(int n) {
  // Only one question may be open, since _deleteBox and _asking can follow just one.
  if (!screenManager || _asking) return;
  // The title ignores touches while the question is open, so no page change or slot opening can
  // happen beneath it.
  graphic->setTouchable(false);
  // The answers hold the title weakly: a box that outlives it neither keeps it alive nor calls
  // into a destroyed object.
  const std::weak_ptr<AbstractScreen> weak = weak_from_this();
  auto yes = [weak](const std::any& argument) {
    auto self = std::dynamic_pointer_cast<TitleScreen>(weak.lock());
    if (!self) return;
    // The slot number goes to the box as an int and comes back in the std::any; any_cast throws if
    // the two types differ.
    const int slot = std::any_cast<int>(argument);
    self->_asking = false;
    // The record is cleared in memory first, so the save that follows writes the slot without it.
    SaveData::slots[static_cast<std::size_t>(slot)] = nullptr;
    SaveData::saveToDisk();
    // The widget is looked up again at answer time, as the slots page may have been torn down
    // since; the record is deleted either way.
    if (const auto& widget = self->saveSlot(slot)) widget->wipe();
    self->touchesBackLater();
  };
  auto no = [weak](const std::any&) {
    auto self = std::dynamic_pointer_cast<TitleScreen>(weak.lock());
    if (!self) return;
    self->_asking = false;
    self->touchesBackLater();
  };
  auto box = DialogueBox::create(deleteMessage(n), yes, no, n);
  screenManager->display().vectorView->addChild(box->graphic);
  // Kept so that update can notice a box that never answers and exitFinish can close one left
  // open.
  _deleteBox = box;
  _asking = true;
  Audio::sfx->playShortAudioID(Sfx::ALERT);
}

// Both answers end here. Touches stay off for TOUCHES_BACK_MS more, and come back only if the
// title is still running.
void TitleScreen::touchesBackLater() {
  rt::setTimeout(
      TOUCHES_BACK_MS,
      [this] {
        if (isRunning) graphic->setTouchable(true);
      },
      lifetime().token());
}

void TitleScreen::watchDeleteQuestion() {
  // Either answer clears _asking. If it is still set while the box is gone or closed, no answer
  // came, and the touches turned off by onDeleteSlot would never return.
  if (!_asking) return;
  const auto box = _deleteBox.lock();
  if (box && !box->closed()) return;
  // The question's movie is missing or damaged: the box shows nothing and
  // will never answer.
  rt::trace("[TitleScreen.update] the delete question could not be shown; the title takes touches again");
  _asking = false;
  if (isRunning) graphic->setTouchable(true);
}

// --- The screen's hooks ------------------------------------------------------

void TitleScreen::load() {
  rt::trace("[TitleScreen.load]");
  _background = std::make_unique<VrimSolo>(BACKGROUND_PATH, BACKGROUND_PREFIX);
  _title = std::make_unique<VrimSolo>(TITLE_PATH, TITLE_PREFIX);
  _failure.clear();
  for (auto* solo : {_background.get(), _title.get()}) {
    // Both animations are tried even if the first fails, so each fault is traced; _failure keeps
    // the first one.
    if (solo->load()) continue;
    rt::trace("[TitleScreen.load] cannot show", solo->path());
    if (_failure.empty()) _failure = solo->failure();
  }
  GpuScreen::load();
}

void TitleScreen::unload() {
  GpuScreen::unload();
  for (auto* solo : {_background.get(), _title.get()}) {
    // The graphics leave their parent before the animations behind them are unloaded.
    if (solo && solo->player) solo->player->graphic->removeFromParent();
    if (solo) solo->unload();
  }
  _background.reset();
  _title.reset();
}

void TitleScreen::enterStart(const Ptr& oldScreen) {
  GpuScreen::enterStart(oldScreen);
  rt::trace("[TitleScreen.enterStart]");
  // One failed animation is enough to end here; the title is not shown in part.
  if (!_failure.empty()) {
    endTheGame();
    return;
  }
  if (const auto& video = VideoScreen::stageVideoPlayer()) video->clear();
  const auto& background = playerOf(_background);
  const auto& title = playerOf(_title);
  if (background) {
    for (std::size_t i = 0; i < 2; ++i) background->setFramerate(kFogRates[i], kFogs[i]);
    // fog2 starts at frame 200, so the two fogs do not begin in step.
    background->playFromFrame(kFog2StartFrame, kFogs[1]);
  }
  for (const auto* player : {background.get(), title.get()})
    if (player) player->graphic->setTransformationMatrix(player->vrimClip()->originalTransform);
  if (title) {
    title->stopAtFrame(FRAME_MAIN);
    title->onlyRenderWhenDirty = false;
    title->enableTouch();
  }
  // Children are drawn in the order they are added, so the title lies over the background.
  if (background) graphic->addChild(background->graphic);
  if (title) graphic->addChild(title->graphic);
  // The records are read on entry, before the player can reach the slots page that displays them.
  SaveData::loadFromDisk();
  // _frame is 0 at this point, so there is no old page to unwire.
  gotoFrame(FRAME_MAIN);
  Audio::ambient->playLongAudioID(TITLE_AMBIENCE, TITLE_AMBIENCE_VOLUME, TITLE_AMBIENCE_CROSSFADE);
}

void TitleScreen::enterFinish(const Ptr& oldScreen) {
  GpuScreen::enterFinish(oldScreen);
  // Touches are accepted only once the arrival has finished.
  for (const auto* player : {playerOf(_background).get(), playerOf(_title).get()})
    if (player) player->graphic->setTouchable(true);
}

void TitleScreen::update() {
  // Comes before the running check, so an unanswered question is cleared even while the title is
  // not running.
  watchDeleteQuestion();
  if (!isRunning) return;
  // Time moves on once for the players, and then both are drawn in their new state.
  VrimPlayerController::timeStep();
  for (const auto* solo : {_background.get(), _title.get()})
    if (solo && solo->player) solo->player->render();
}

void TitleScreen::exitFinish(const Ptr& newScreen) {
  GpuScreen::exitFinish(newScreen);
  // Must come before _frame is zeroed, or the page's buttons could no longer be found and the
  // slots would be kept.
  unwirePage();
  _frame = 0;
  // A question still open would act on a title that has gone.
  if (auto box = _deleteBox.lock()) box->close();
  _deleteBox.reset();
  _asking = false;
}

// --- A title that cannot be built ------------------------------------------

void TitleScreen::endTheGame() {
  // Every way back leads here: there is nothing to go back to.
  rt::trace("[TitleScreen.enterStart] the title cannot be built (" + _failure + "); the game ends");
  // The player is told, with the failure attached, before the application is asked to exit.
  rt::app::tellPlayer(CANNOT_GO_ON_TITLE, CANNOT_GO_ON_TEXT + _failure);
  if (auto* app = rt::app::current()) app->exit(rt::app::EXIT_FAILED);
}
