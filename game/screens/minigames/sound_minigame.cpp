// SoundMinigame, in sections: slots; the life cycle; dragging and swapping;
// the win and the pages.
#include "game/screens/minigames/sound_minigame.h"

#include <algorithm>
#include <cmath>

#include "game/screens/clues/film_footage_clue.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

// ---- Slots.

const std::vector<std::uint32_t>& SoundMinigame::startPages() {
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  static const std::vector<std::uint32_t> pages{1, 2, 3, 4, 5};
  return pages;
}

double SoundMinigame::posToY(int slot) { return slot * kSlotStep + kFirstSlotY; }

// Turns a drop height into the nearest slot. At y = -100 the sum is 128.65 / 64 + 0.5 = 2.51, so
// the slot is 2; at -196.65, halfway between slots 0 and 1, it is exactly 1. The clamping is done
// on the double, because casting a value outside int's range is undefined.
int SoundMinigame::yToPos(double y) {
  const double slot = std::floor((y - kFirstSlotY) / kSlotStep + 0.5);
  if (!(slot > 0)) return 0;  // not-a-number too
  return static_cast<int>(std::min(slot, static_cast<double>(kCards - 1)));
}

// Gives -1 for a path that is not a registered card; the drop handler and the win check both rely
// on that.
int SoundMinigame::slotOf(const std::string& card) const {
  const auto it = _descPosLookup.find(card);
  return it == _descPosLookup.end() ? -1 : it->second;
}

// Writes both tables together, since they must stay mirror images. The card's former slot is not
// cleared, so a swap has to place both cards.
void SoundMinigame::putInSlot(const std::string& card, int slot) {
  _descPositions[static_cast<std::size_t>(slot)] = card;
  _descPosLookup[card] = slot;
}

// ---- The life cycle.

void SoundMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  if (!_gamePlayer) return;  // not built: going back
  renderAll();
  // The tables still hold the order of the last visit, so they are emptied before the cards are
  // dealt.
  _descPositions.fill({});
  _descPosLookup.clear();
  for (int n = 1; n <= kCards; ++n) {
    const std::string card = cardPath(n);
    addDraggable(card, std::nullopt, {}, true);
    // Card 1 starts in slot 7, at y = 7 × 64 - 228.65 = 219.35.
    const int slot = kStartSlots[static_cast<std::size_t>(n - 1)];
    putInSlot(card, slot);
    if (auto it = _positionLookup.find(card); it != _positionLookup.end()) it->second->y = posToY(slot);
  }
  renderAll();
  for (const auto& s : FilmFootageClue::kSounds)
    _gamePlayer->setButtonTouchListener([this](const std::string& path) { onClickSound(path); }, s.button);
  if (_menuPlayer) _menuPlayer->setTransform(std::make_shared<rt::Matrix>(), kCaseFilesButton);
}

void SoundMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (!loadFailed()) showExamineBox(startPages());
}

void SoundMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  // Slides end before their cards are dropped. After a win the cards have already been removed,
  // and the loop below simply asks again.
  finishSlides();
  for (int n = 1; n <= kCards; ++n) removeDraggable(cardPath(n));
  if (_gamePlayer)
    for (const auto& s : FilmFootageClue::kSounds) _gamePlayer->setButtonTouchListener({}, s.button);
}

void SoundMinigame::drawToBackground(bool /*flag*/) { showDrawnBackground(); }

// ---- Dragging and swapping.

void SoundMinigame::holdX(const std::string& card) {
  if (auto it = _positionLookup.find(card); it != _positionLookup.end() && it->second) it->second->x = kCardX;
}

void SoundMinigame::finishSlides() {
  // A running slide is completed, not just forgotten, or its card would stay stranded between two
  // slots.
  for (auto* tween : {&_descTween1, &_descTween2}) {
    if (tween->running()) tween->complete();
    *tween = {};
  }
}

void SoundMinigame::onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) {
  MinigameScreen::onDraggableMouseDown(path, touch);
  // The base decides whether the grab takes hold; if it did not, the slides and the card are left
  // alone.
  if (!_currentDraggablePath || *_currentDraggablePath != path) return;
  // A slide still running could pull the card away from the finger.
  finishSlides();
  holdX(path);
}

void SoundMinigame::onDraggableMouseMove(const std::string& path, const rt::gpu::Touch& touch) {
  MinigameScreen::onDraggableMouseMove(path, touch);
  if (_currentDraggablePath && *_currentDraggablePath == path) holdX(path);
}

void SoundMinigame::onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch) {
  // Both are read before the base's release, which may clear them, and the drop still needs them.
  const bool held = _currentDraggablePath && *_currentDraggablePath == path;
  const auto image = _currentDraggable;
  MinigameScreen::onDraggableMouseUp(path, touch);
  const int from = slotOf(path);
  if (!held || !image || from < 0) return;
  // Card 1 dragged from slot 7 to y = -100 lands in slot 2, where card 7 starts: card 7 slides to
  // slot 7 and card 1 settles at -100.65. A card dropped in its own slot counts as the displaced
  // one too, and both writes then name the same slot.
  const int to = yToPos(image->y());
  const std::string displaced = _descPositions[static_cast<std::size_t>(to)];
  if (!displaced.empty()) {
    _descTween1 = slidePart(displaced, {kCardX, posToY(from)}, kSlideSeconds);
    putInSlot(displaced, from);
  }
  _descTween2 = slidePart(path, {kCardX, posToY(to)}, kSlideSeconds);
  putInSlot(path, to);
  holdX(path);
  // The check reads the tables, not the picture, so a win is known while the cards are still
  // sliding.
  if (solved()) winGame();
}

bool SoundMinigame::solved() const {
  for (int n = 1; n <= kCards; ++n)
    if (slotOf(cardPath(n)) != n - 1) return false;
  return true;
}

void SoundMinigame::onClickSound(const std::string& button) {
  // A button without a sound gives null, and nothing plays.
  const auto* sound = FilmFootageClue::soundOf(button);
  if (sound && Audio::sfx) Audio::sfx->playShortAudioFile(FilmFootageClue::soundPath(*sound));
}

// ---- The win and the pages.

void SoundMinigame::winGame() {
  // With the cards no longer draggable, the solved order cannot be disturbed during the delay.
  for (int n = 1; n <= kCards; ++n) removeDraggable(cardPath(n));
  // Bound to this visit (the screen's lifetime ends whenever it leaves) and
  // run only while it runs: the menu bar stays live, so the player may open
  // the case file within the second; the page then does not open over it,
  // nor over the puzzle started afresh on the way back.
  rt::setTimeout(
      kWinDelayMs,
      [this] {
        if (isRunning) showWin();
      },
      lifetime().token());
}

void SoundMinigame::showWin() { showExamineBox({kWinPage}); }

void SoundMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  // Only the win page leaves the puzzle; closing pages 1 to 5 returns to it.
  if (page == kWinPage && screenManager) screenManager->popScreen();
}
