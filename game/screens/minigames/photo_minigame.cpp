// PhotoMinigame, in sections: constants; the life cycle; dragging and
// joining; the win and the pages.
#include "game/screens/minigames/photo_minigame.h"

#include <algorithm>
#include <cmath>

#include "framework/data/game_data.h"
#include "game/screens/closeups/closeup_screens.h"
#include "library/audio/audio.h"
#include "runtime/core/random.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

// ---- Constants.

const std::array<rt::Point, PhotoMinigame::kPieces>& PhotoMinigame::scatter() {
  static const std::array<rt::Point, kPieces> places{{{347.93, 30.95},
                                                      {-313.76, -148.23},
                                                      {-29.23, -90.91},
                                                      {-237.49, -36.26},
                                                      {-182.08, 188.54},
                                                      {182.03, 3.62},
                                                      {119.77, 141.93},
                                                      {-375.81, -174.86},
                                                      {-91.78, 79.24},
                                                      {278.32, -63.08}}};
  return places;
}

const std::vector<std::uint32_t>& PhotoMinigame::startPages() {
  static const std::vector<std::uint32_t> pages{1, 2, 3};
  return pages;
}

const std::vector<std::uint32_t>& PhotoMinigame::winPages() {
  static const std::vector<std::uint32_t> pages{4, kClueFoundPage, kEndPage};
  return pages;
}

// For n = 2 the path is "audio/minigames/photo/photo 2.mp3".
std::string PhotoMinigame::dropSoundPath(int n) {
  return std::string(kAudioPath) + kDropSound + std::to_string(n) + ".mp3";
}

// Numbers start at 1, rows and columns at 0. Piece 5 is row 0, column 4, and yields 4 and 10;
// piece 6 is row 1, column 0, and yields 1 and 7. The column tests keep 5 and 6 apart, although
// their numbers follow each other.
std::vector<int> PhotoMinigame::neighboursOf(int n) {
  const int row = (n - 1) / kColumns, column = (n - 1) % kColumns;
  std::vector<int> out;
  if (column > 0) out.push_back(n - 1);
  if (column < kColumns - 1) out.push_back(n + 1);
  if (row > 0) out.push_back(n - kColumns);
  if (row < kPieces / kColumns - 1) out.push_back(n + kColumns);
  std::sort(out.begin(), out.end());
  return out;
}

PhotoMinigame::PhotoMinigame() {
  // Centred on the origin: x runs from -450 to 450 and y from -330 to 330, which takes in all the
  // scatter points.
  _bounds = rt::Rectangle{kBoundsLeft, kBoundsTop, kBoundsWidth, kBoundsHeight};
}

// ---- The life cycle.

void PhotoMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  if (!_gamePlayer) return;  // not built: going back
  renderAll();
  _maxConnections = 0;
  const auto clue = GameData::clueList ? GameData::clueList->byID(kPhotoClue) : nullptr;
  // No piece gets a group in this case, so groupOf returns null and a drop can't join or win
  // anything.
  if (clue && clue->hasFound) return;  // the finished photo, as drawn
  for (int n = 1; n <= kPieces; ++n) {
    // The names are appended, so the table must be empty on entry; exitStart clears it, or a
    // second visit would list each neighbour twice.
    auto& around = _surroundingPieces[piecePath(n)];
    for (int m : neighboursOf(n)) around.push_back(piecePath(m));
  }
  // Ascending order matters: createPiece pairs a piece with those of lower numbers. The scatter
  // then writes only to _positionLookup, which is why the layer is drawn again afterwards.
  for (int n = 1; n <= kPieces; ++n) createPiece(piecePath(n), n);
  for (int n = 1; n <= kPieces; ++n) place(piecePath(n), scatter()[static_cast<std::size_t>(n - 1)]);
  renderAll();
}

void PhotoMinigame::createPiece(const std::string& piece, int number) {
  addDraggable(piece, std::nullopt, {}, true);
  const auto art = _startLookup.find(piece);
  if (art == _startLookup.end()) return;  // traced: the layer has no such image
  // An empty list means a piece that is alone, while a missing entry means no piece at all;
  // groupOf keeps the two apart.
  _filledInPieces[piece] = std::make_shared<std::vector<std::string>>();
  for (int n = 1; n < number; ++n) {
    const std::string other = piecePath(n);
    const auto otherArt = _startLookup.find(other);
    if (otherArt == _startLookup.end()) continue;
    // Each pair is computed once and stored both ways. With this piece's art at (100, 50) and the
    // other's at (40, 50), [piece][other] is (60, 0) and [other][piece] is (-60, 0).
    const rt::Point d{art->second.x - otherArt->second.x, art->second.y - otherArt->second.y};
    _relativePieces[piece][other] = d;
    _relativePieces[other][piece] = rt::Point{-d.x, -d.y};
  }
  _relativePieces[piece][piece] = rt::Point{0, 0};
}

void PhotoMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed()) return;
  const auto clue = GameData::clueList ? GameData::clueList->byID(kPhotoClue) : nullptr;
  showExamineBox(clue && clue->hasFound ? winPages() : startPages());
}

void PhotoMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  for (int n = 1; n <= kPieces; ++n) removeDraggable(piecePath(n));
  _surroundingPieces.clear();
  _relativePieces.clear();
  _filledInPieces.clear();
}

void PhotoMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByAreaScreen(screenManager, newArea, "[PhotoMinigame.handleWalkToNewArea]");
}

// The pointer is good only until the next join, which replaces the lists of all the members; fetch
// it again after checkForConnection.
const std::vector<std::string>* PhotoMinigame::groupOf(const std::string& piece) const {
  const auto it = _filledInPieces.find(piece);
  return it == _filledInPieces.end() || !it->second ? nullptr : it->second.get();
}

// ---- Dragging and joining.

rt::Point PhotoMinigame::offset(const std::string& a, const std::string& b) const {
  // An unknown pair yields (0, 0), which a caller can't tell from a true zero offset.
  const auto row = _relativePieces.find(a);
  if (row == _relativePieces.end()) return {};
  const auto it = row->second.find(b);
  return it == row->second.end() ? rt::Point{} : it->second;
}

void PhotoMinigame::place(const std::string& piece, rt::Point at) {
  // Writes through the stored pointer and adds no entry for an unknown path.
  if (auto it = _positionLookup.find(piece); it != _positionLookup.end() && it->second) *it->second = at;
}

void PhotoMinigame::onDraggableMouseMove(const std::string& path, const rt::gpu::Touch& touch) {
  // The base runs first, so that the position read below is already the one for this touch.
  MinigameScreen::onDraggableMouseMove(path, touch);
  if (!_currentDraggablePath || *_currentDraggablePath != path) return;
  const auto held = _positionLookup.find(path);
  const auto* group = groupOf(path);
  if (held == _positionLookup.end() || !held->second || !group) return;
  const rt::Point at = *held->second;
  for (const auto& member : *group) {
    if (member == path) continue;
    // With the held piece at (10, 20) and an offset of (60, 0), the member goes to (70, 20).
    // Positions are worked out afresh from the held piece, so errors don't build up over a drag.
    const rt::Point d = offset(member, path);
    place(member, {at.x + d.x, at.y + d.y});
  }
}

void PhotoMinigame::onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) {
  MinigameScreen::onReleaseDragable(image, path);
  if (Audio::sfx) Audio::sfx->playShortAudioFile(dropSoundPath(rt::random().nextInt(kDropSounds) + 1));
  if (!groupOf(path)) return;
  for (int n = 1; n <= kPieces; ++n) {
    const std::string other = piecePath(n);
    // Looked up on every pass because a join swaps the list. One drop can thus join several
    // groups, and pieces that an earlier pass brought in are skipped. The path itself is tested
    // separately, since a lone piece's list doesn't contain it.
    const auto* group = groupOf(path);
    if (other == path || !groupOf(other) || std::find(group->begin(), group->end(), other) != group->end())
      continue;
    checkForConnection(path, other);
  }
  if (_maxConnections == kPieces) winGame();
}

// True when one of the piece's grid neighbours is already in its own group; a lone piece has an
// empty list and yields false.
bool PhotoMinigame::holdsNeighbour(const std::string& piece) const {
  const auto* group = groupOf(piece);
  const auto around = _surroundingPieces.find(piece);
  if (!group || around == _surroundingPieces.end()) return false;
  return std::any_of(around->second.begin(), around->second.end(), [group](const std::string& n) {
    return std::find(group->begin(), group->end(), n) != group->end();
  });
}

bool PhotoMinigame::checkForConnection(const std::string& piece, const std::string& other) {
  const auto around = _surroundingPieces.find(piece);
  const bool neighbours =
      around != _surroundingPieces.end() &&
      std::find(around->second.begin(), around->second.end(), other) != around->second.end();
  // Two lone pieces can join only as grid neighbours. Once either one has a neighbour in its
  // group, any other piece is a candidate, and the distance alone decides.
  if (!neighbours && !holdsNeighbour(piece) && !holdsNeighbour(other)) return false;
  const auto a = _gamePlayer ? _gamePlayer->getImage(piece) : nullptr;
  const auto b = _gamePlayer ? _gamePlayer->getImage(other) : nullptr;
  if (!a || !b) return false;
  const rt::Point solved = offset(piece, other);
  // The error is the drawn offset minus the solved one. A drawn offset of (70, 8) against a solved
  // (60, 0) leaves (10, 8), about 12.8, and joins; exactly 20 doesn't.
  const double dx = a->x() - b->x() - solved.x, dy = a->y() - b->y() - solved.y;
  if (std::sqrt(dx * dx + dy * dy) >= kJoinDistance) return false;

  Group& mine = _filledInPieces[piece];
  Group& theirs = _filledInPieces[other];
  // Each list takes in the other piece, so two empty lists still give a pair. Lists {1, 2} and {7,
  // 8}, joined through 1 and 7, become 1, 2, 7, 7, 8, 1 and then 1, 2, 7, 8.
  mine->push_back(other);
  theirs->push_back(piece);
  std::vector<std::string> both = *mine;
  both.insert(both.end(), theirs->begin(), theirs->end());
  const auto joined = std::make_shared<std::vector<std::string>>(dedupe(both));
  // Every member must point to the same new list; one left with an old list would move with the
  // old group only.
  for (const auto& member : *joined) _filledInPieces[member] = joined;
  _maxConnections = std::max(_maxConnections, static_cast<int>(joined->size()));

  const auto held = _positionLookup.find(piece);
  if (held == _positionLookup.end() || !held->second) return true;
  // The dropped piece stays and the other comes to it: from (100, 50) with a solved offset of (60,
  // 0), the other goes to (40, 50). The remaining members are then set by their offsets from that
  // place, which closes the gap that the join distance allowed.
  const rt::Point at{held->second->x - solved.x, held->second->y - solved.y};
  place(other, at);
  for (const auto& member : *joined) {
    if (member == piece || member == other) continue;
    const rt::Point d = offset(member, other);
    place(member, {at.x + d.x, at.y + d.y});
  }
  return true;
}

std::vector<std::string> PhotoMinigame::dedupe(const std::vector<std::string>& list) {
  std::vector<std::string> out;
  for (const auto& item : list)
    if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
  return out;
}

// ---- The win and the pages.

void PhotoMinigame::winGame() {
  // Touch goes off at once, so that no piece can be dragged during the two seconds before the
  // pages.
  if (_gamePlayer) _gamePlayer->graphic->setTouchable(false);
  if (_menuPlayer) _menuPlayer->graphic->setVisible(false);
  // Bound to this visit (the screen's lifetime ends whenever it leaves, a
  // menu pushed over it included) and run only while it runs: the pages do
  // not open over another screen, nor over the puzzle started afresh.
  rt::setTimeout(
      kWinDelayMs,
      [this] {
        if (isRunning) showWin();
      },
      lifetime().token());
}

void PhotoMinigame::showWin() { showExamineBox(winPages()); }

void PhotoMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  // The starting pages 1 to 3 match neither branch. When the win pages play again on a later
  // visit, findClue is called again for the clue already found.
  if (page == kClueFoundPage) {
    if (GameData::clueList) GameData::clueList->findClue(kPhotoClue);
    if (_gamePlayer) _gamePlayer->graphic->setVisible(false);
  } else if (page == kEndPage) {
    endMinigame();
  }
}
