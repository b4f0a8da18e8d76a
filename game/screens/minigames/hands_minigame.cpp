// HandsMinigame, in sections: the tables and the slots; the life cycle; the
// hooks; the steps.
#include "game/screens/minigames/hands_minigame.h"

#include <algorithm>
#include <cmath>

#include "framework/data/game_data.h"
#include "game/screens/minigames/walk_without_transition.h"
#include "game/zm_clues.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

// ---- The tables and the slots.

const std::array<const char*, 16> HandsMinigame::ACCEPTED_ORDERS{
    "012345", "012354", "013245", "013254", "102345", "102354", "103245", "103254",
    "452301", "542301", "453201", "543201", "452310", "542310", "453210", "543210"};
const std::vector<std::uint32_t> HandsMinigame::INTRO_PAGES{1, 2};
const std::vector<std::uint32_t> HandsMinigame::WIN_PAGES{PAGE_TAKE_GLOVES, 4};

int HandsMinigame::xToPos(double x) {
  // Adding 0.5 before the floor rounds to the nearest slot, and the clamp keeps a drop beyond
  // either end on the end slot. An x of 0 gives 360 / 144 = 2.5, then 3.0, so slot 3; an x of 500
  // gives about 6.47, so 6, held to 5.
  const int slot = static_cast<int>(std::floor((x - SLOT_LEFT) / SLOT_STEP + 0.5));
  return std::clamp(slot, 0, HANDS - 1);
}

bool HandsMinigame::isAccepted(const std::string& order) {
  return std::any_of(ACCEPTED_ORDERS.begin(), ACCEPTED_ORDERS.end(),
                     [&](const char* accepted) { return order == accepted; });
}

// Character n - 1 is the slot of hand n, the layout of ACCEPTED_ORDERS, so isAccepted can compare
// whole strings. A hand without a slot gives '?', which no accepted order contains.
std::string HandsMinigame::order() const {
  std::string out;
  for (int n = 1; n <= HANDS; ++n) {
    const auto it = _handPositionLookup.find(handPath(n));
    out += it == _handPositionLookup.end() ? '?' : static_cast<char>('0' + it->second);
  }
  return out;
}

// With no clue list, or no such clue in it, the answer is false and the display is set up as an
// unsolved puzzle.
bool HandsMinigame::gloves() {
  auto c = GameData::clueList ? GameData::clueList->byID(ZMClues::ID_GLOVES) : nullptr;
  return c && c->hasFound;
}

// ---- The life cycle.

void HandsMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  if (!_gamePlayer || loadFailed()) return;
  renderAll();
  _startY = SLIDE_Y;
  // Leaving the screen does not clear these maps, so the slots of an earlier visit are dropped
  // here. In the solved branch they stay empty, and onReleaseDragable then returns early.
  _handPositions.clear();
  _handPositionLookup.clear();
  if (gloves()) {
    for (int n : TAKEN_HANDS) _gamePlayer->setVisible(false, handPath(n));
    for (int n = 1; n <= HANDS; ++n)
      _gamePlayer->setOverridePosition(std::make_shared<rt::Point>(rt::Point{posToX(n - 1), SOLVED_Y}),
                                       handPath(n));
  } else {
    for (int n = 1; n <= HANDS; ++n) createHand(n);
  }
  renderAll();
}

void HandsMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (!loadFailed() && !gloves()) showExamineBox(INTRO_PAGES);
}

void HandsMinigame::exitStart(const Ptr& newScreen) {
  // The timer goes first so that the win pages can't open on a screen that is leaving. The slides
  // are ended before their hands are removed; after a win the hands are already gone, and
  // destroyHand runs for them a second time.
  rt::clearTimeout(winStep_);
  land(_handTween1);
  land(_handTween2);
  MinigameScreen::exitStart(newScreen);
  for (int n = 1; n <= HANDS; ++n) destroyHand(n);
}

void HandsMinigame::update() { MinigameScreen::update(); }

void HandsMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  walkWithoutTransition(screenManager, newArea, "[HandsMinigame.handleWalkToNewArea]");
}

// ---- The hooks.

void HandsMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  if (page == PAGE_TAKE_GLOVES && _gamePlayer)
    for (int n : TAKEN_HANDS) _gamePlayer->setVisible(false, handPath(n));
}

void HandsMinigame::onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) {
  MinigameScreen::onDraggableMouseDown(path, touch);
  // A slide writes the same live points that a drop is read from, so both slides are finished at a
  // grab. That also frees the two handles for the next swap.
  land(_handTween1);
  land(_handTween2);
}

void HandsMinigame::onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) {
  MinigameScreen::onReleaseDragable(image, path);
  // Until this release the maps still hold the slot the hand left, while the live point tells
  // where it was dropped.
  const auto held = _handPositionLookup.find(path);
  const auto live = _positionLookup.find(path);
  if (held == _handPositionLookup.end() || live == _positionLookup.end()) return;
  const int from = held->second;
  const int to = xToPos(live->second->x);
  // The hand in the target slot takes the vacated one, and both maps are written for both hands so
  // that they stay inverses. From the start order, hand 1 (slot 5) dropped at x 80 lands in slot
  // 3, hand 2 goes to slot 5, and order() becomes "354102". A hand dropped on its own slot skips
  // this and slides back.
  if (const auto other = _handPositions.find(to); other != _handPositions.end() && other->second != path) {
    const std::string otherPath = other->second;
    _handTween2 = slide(otherPath, from);
    _handPositions[from] = otherPath;
    _handPositionLookup[otherPath] = from;
  }
  _handTween1 = slide(path, to);
  _handPositions[to] = path;
  _handPositionLookup[path] = to;
  const int variant = static_cast<int>(1 + SOUND_VARIANTS * rt::random().next());
  Audio::sfx->playShortAudioFile(std::string(AUDIO_PATH) + SOUND_STEM + std::to_string(variant) + ".mp3");
  // The test reads the maps, not the live points, so a win is seen while the hands are still
  // sliding.
  if (isAccepted(order())) winGame();
}

// ---- The steps.

void HandsMinigame::createHand(int n) {
  const std::string path = handPath(n);
  addDraggable(path, std::nullopt, {}, true);
  const int slot = START_SLOTS[static_cast<std::size_t>(n - 1)];
  _handPositions[slot] = path;
  _handPositionLookup[path] = slot;
  // Just x is set here; the first slide takes y to _startY. Hand 1 starts in slot 5, at 5 * 144 -
  // 360 = 360.
  if (auto it = _positionLookup.find(path); it != _positionLookup.end()) it->second->x = posToX(slot);
}

void HandsMinigame::destroyHand(int n) { removeDraggable(handPath(n)); }

void HandsMinigame::winGame() {
  // The hands stop being draggable before the wait, so the winning order stays put. The 1 second
  // wait outlasts the 0.3 second slides.
  for (int n = 1; n <= HANDS; ++n) destroyHand(n);
  if (_menuPlayer) _menuPlayer->graphic->setVisible(false);
  winStep_ = rt::setTimeout(
      WIN_MS,
      [this] {
        if (isRunning) showWin();
      },
      lifetime().token());
}

void HandsMinigame::showWin() { showExamineBox(WIN_PAGES); }

rt::TweenHandle HandsMinigame::slide(const std::string& path, int slot) {
  const auto it = _positionLookup.find(path);
  if (it == _positionLookup.end()) return {};
  rt::TweenOptions options;
  options.life = lifetime().token();
  // The tween holds the point weakly: once it is gone, reads give 0, writes do nothing and the
  // last callback reports the target dead.
  std::weak_ptr<rt::Point> weak = it->second;
  const auto axis = [weak](double rt::Point::*a) {
    return rt::TweenTarget{[weak, a] {
                             auto p = weak.lock();
                             return p ? (*p).*a : 0.0;
                           },
                           [weak, a](double v) {
                             if (auto p = weak.lock()) (*p).*a = v;
                           },
                           [weak] { return !weak.expired(); }};
  };
  return rt::tweens().to({axis(&rt::Point::x), axis(&rt::Point::y)}, {posToX(slot), _startY}, SLIDE_SECONDS,
                         rt::Ease::QuadInOut, std::move(options));
}

void HandsMinigame::land(rt::TweenHandle& tween) {
  // Completing comes before stopping so that the hand ends on its slot, not partway to it.
  if (tween.running()) {
    tween.complete();
    tween.stop();
  }
  tween = {};
}
