// ChemMinigame, in sections: the tables; the panels; the life cycle; the
// hooks; the liquid; the ingredients; the answer; the clue and the end; the
// pending steps.
#include "game/screens/minigames/chem_minigame.h"

#include <algorithm>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/minds/minds_screen.h"
#include "game/screens/minigames/walk_without_transition.h"
#include "game/zm_clues.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

// ---- The tables.

const std::array<ChemMinigame::Sample, 5> ChemMinigame::SAMPLES{{
    {ZMClues::ID_SWAMP_JUICE, 5, 1},
    {ZMClues::ID_LOCK_PICK, 4, 2},
    {ZMClues::ID_FIREPLACE_POKER, 1, 1},
    {ZMClues::ID_GLOVES, 3, 2},
    {ZMClues::ID_BLACK_LEGGINGS, 2, 2},
}};

// The rows work in pairs, so the order of the tests does not matter. Rows 1 and 3 both set fact 2
// of the swamp juice, whichever of juice and poker is tested second; rows 2 and 4 do the same for
// fact 4 of the leggings with poker and leggings.
const std::array<ChemMinigame::CrossFact, 4> ChemMinigame::CROSS_FACTS{{
    {ZMClues::ID_SWAMP_JUICE, {ZMClues::ID_FIREPLACE_POKER, 1}, {ZMClues::ID_SWAMP_JUICE, 2}},
    {ZMClues::ID_FIREPLACE_POKER, {ZMClues::ID_BLACK_LEGGINGS, 2}, {ZMClues::ID_BLACK_LEGGINGS, 4}},
    {ZMClues::ID_FIREPLACE_POKER, {ZMClues::ID_SWAMP_JUICE, 1}, {ZMClues::ID_SWAMP_JUICE, 2}},
    {ZMClues::ID_BLACK_LEGGINGS, {ZMClues::ID_FIREPLACE_POKER, 1}, {ZMClues::ID_BLACK_LEGGINGS, 4}},
}};

const std::vector<std::uint32_t> ChemMinigame::INTRO_PAGES{1, 2, 3};
const std::vector<std::uint32_t> ChemMinigame::INGREDIENT_PAGES{PAGE_INGREDIENTS};
const std::vector<std::uint32_t> ChemMinigame::WRONG_PAGES{5, PAGE_RESET};
// The order matters: page 8 records the fact before page 9 counts the facts for the remarks.
const std::vector<std::uint32_t> ChemMinigame::RIGHT_PAGES{7, PAGE_CLUE_UPDATE, PAGE_REMARKS};
// The last page of each non-empty entry must also stand in END_PAGES, or the test would not end
// after it.
const std::array<std::vector<std::uint32_t>, 6> ChemMinigame::REMARK_PAGES{
    {{}, {}, {11}, {13, 14}, {15, 16}, {17, 18}}};

ChemMinigame::ChemMinigame() { _bounds = rt::Rectangle{BOUNDS_X, BOUNDS_Y, BOUNDS_W, BOUNDS_H}; }

// Sorting makes the drop order irrelevant: flower then berries gives "y", "b" and so "by". A
// repeated letter is kept, so "b", "y", "b" would give "bby", which is no label.
std::string ChemMinigame::mixLabel(std::vector<std::string> letters) {
  std::sort(letters.begin(), letters.end());
  std::string out;
  for (const auto& l : letters) out += l;
  return out;
}

bool ChemMinigame::inCauldron(double x, double y) {
  // Halving dx makes the area an ellipse, about 490 units to each side and 245 up and down. The
  // point (0, 0) gives 145² + 160² = 46625, less than 60000, and lies inside.
  const double dx = (CAULDRON_X - x) / 2, dy = CAULDRON_Y - y;
  return dx * dx + dy * dy < CAULDRON_SIZE;
}

const ChemMinigame::Sample* ChemMinigame::sample() const {
  if (!clue) return nullptr;
  const auto it =
      std::find_if(SAMPLES.begin(), SAMPLES.end(), [this](const Sample& s) { return s.clueID == clue->id; });
  return it == SAMPLES.end() ? nullptr : &*it;
}

bool ChemMinigame::factSet(ClueFact f) {
  // A missing clue list or clue counts as a fact not set.
  auto c = GameData::clueList ? GameData::clueList->byID(f.clueID) : nullptr;
  return c && c->info.get(f.fact);
}

// ---- The panels.

void ChemMinigame::setTopPos(double v) {
  topPos_ = v;
  if (auto* m = extraTransform(_gamePlayer.get(), TOP_BOX)) m->tx = v;
  // The liquid is a draggable with a position of its own, so the panel's matrix does not carry it
  // along. Only its x is written: with v = -600 it stands at -501.45.
  if (auto it = _positionLookup.find(LIQUID); it != _positionLookup.end()) it->second->x = v + LIQUID_OFFSET;
}

void ChemMinigame::setBottomPos(double v) {
  bottomPos_ = v;
  if (auto* m = extraTransform(_gamePlayer.get(), BOTTOM_BOX)) m->tx = v;
  // This places every ingredient at the same x, wherever it was dragged, and leaves y alone. With
  // v = 0 that x is -213.45.
  for (const Ingredient& i : INGREDIENTS)
    if (auto it = _positionLookup.find(i.path); it != _positionLookup.end())
      it->second->x = v + INGREDIENT_OFFSET;
}

rt::TweenTarget ChemMinigame::transformX(const char* path) {
  // The matrix is held weakly because enterStart() puts new ones in place. Once the old matrix is
  // gone the target reports itself dead, reads 0 and ignores writes.
  std::weak_ptr<rt::Matrix> weak = _gamePlayer ? _gamePlayer->getTransform(path) : nullptr;
  return rt::TweenTarget{[weak] {
                           auto m = weak.lock();
                           return m ? m->tx : 0.0;
                         },
                         [weak](double v) {
                           if (auto m = weak.lock()) m->tx = v;
                         },
                         [weak] { return !weak.expired(); }};
}

// ---- The life cycle.

void ChemMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  // A mix left half-made by the back button would make the right mix wrong.
  _colourList.clear();
  mix_.clear();
  if (!_gamePlayer || loadFailed()) return;
  VrimPlayer& game = *_gamePlayer;
  renderAll();
  addDraggable(LIQUID);
  // The letter is stored as a std::string because onDraggableMouseUp() casts it back to exactly
  // that type; a plain const char* would fail the cast and the letter would be lost.
  for (const Ingredient& i : INGREDIENTS) addDraggable(i.path, std::nullopt, std::string(i.colour));
  for (const char* path : {ARROW, TAP_TARGET, BERRIES, BEANS, FLOWER}) game.setVisible(false, path);
  // Fresh identity matrices undo the slides of an earlier showing. The panel setters and
  // transformX() write into these matrices, so they must be in place first.
  for (const char* path : {BEAKER_SAMPLE, BEAKER_TEST, TOP_BOX, BOTTOM_BOX})
    game.setTransform(std::make_shared<rt::Matrix>(), path);
  game.setLooping(VrimPlayer::LOOPING_RESET, TAP);
  game.setLooping(VrimPlayer::LOOPING_NONE, BEAKER_SAMPLE_LIQUID);
  game.setLooping(VrimPlayer::LOOPING_NONE, BEAKER_COLOUR_LIQUID);
  game.stopAtFrame(1, TAP);
  for (const char* path : {BEAKER_SAMPLE_LIQUID, BEAKER_COLOUR, BEAKER_COLOUR_LIQUID})
    game.stopAtFrame(1, path, true);
  if (const Sample* s = sample())
    game.stopAtFrame(s->topBoxFrame, TOP_BOX);
  else
    rt::trace("[ChemMinigame.enterStart] no sample for the clue", clue ? clue->id : 0);
  // Both setters pass over parts that are not registered yet, so they come after the draggables
  // and transforms. The ingredients' panel waits at -600 until showIngredients() slides it in.
  setTopPos(0);
  setBottomPos(PANEL_AWAY);
  renderAll();
}

void ChemMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed()) return;
  showExamineBox(INTRO_PAGES);
}

void ChemMinigame::exitStart(const Ptr& newScreen) {
  // Pending steps stop first, so that none can open a page or hook the tap again while the screen
  // leaves.
  stopPending();
  stopListeningForTap();
  MinigameScreen::exitStart(newScreen);
  removeDraggable(LIQUID);
  for (const Ingredient& i : INGREDIENTS) removeDraggable(i.path);
}

void ChemMinigame::exitFinish(const Ptr& newScreen) { MinigameScreen::exitFinish(newScreen); }

void ChemMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  walkWithoutTransition(screenManager, newArea, "[ChemMinigame.handleWalkToNewArea]");
}

// ---- The hooks.

void ChemMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  // Pages 1, 2, 5, 7, 13, 15 and 17 match no branch and need nothing beyond the base handling.
  if (std::find(ARROW_PAGES.begin(), ARROW_PAGES.end(), page) != ARROW_PAGES.end()) {
    if (_gamePlayer) _gamePlayer->setVisible(true, ARROW);
  } else if (page == PAGE_RESET) {
    resetIngredients();
  } else if (page == PAGE_CLUE_UPDATE) {
    checkForClueUpdate();
  } else if (page == PAGE_REMARKS) {
    showExtraDialogue();
  } else if (std::find(END_PAGES.begin(), END_PAGES.end(), page) != END_PAGES.end()) {
    endChem();
  }
}

void ChemMinigame::onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch) {
  const auto at = _positionLookup.find(path);
  // Only the part being dragged counts; an empty _currentDraggablePath equals no path.
  if (_currentDraggablePath == path && at != _positionLookup.end() &&
      inCauldron(at->second->x, at->second->y)) {
    Audio::sfx->playShortAudioFile(std::string(AUDIO_PATH) + DROP_SOUND);
    if (_gamePlayer) _gamePlayer->setVisible(false, path);
    if (path == LIQUID) {
      if (_gamePlayer) _gamePlayer->setVisible(false, ARROW);
      enableLiquidTap();
    } else if (const auto data = _dataLookup.find(path); data != _dataLookup.end()) {
      // The letters pile up until the tap is touched, so several ingredients can go into one mix.
      if (const auto* colour = std::any_cast<std::string>(&data->second)) _colourList.push_back(*colour);
      enableIngredientTap();
    }
  }
  MinigameScreen::onDraggableMouseUp(path, touch);
}

// ---- The liquid.

void ChemMinigame::listenForTap(void (ChemMinigame::*onTap)(const std::string&, const rt::gpu::Touch&)) {
  if (!_gamePlayer) return;
  _gamePlayer->setVisible(true, TAP_TARGET);
  // The address of tapListening_ is the listener's key, so stopListeningForTap() can take off just
  // this one. The prefix matches both "tap" and "tapTarget".
  _gamePlayer->onTouch.add(&tapListening_,
                           [this, onTap](const std::string& path, const rt::gpu::Touch& touch) {
                             if (touch.phase == rt::gpu::TouchPhase::Began && path.starts_with(TAP_PREFIX))
                               (this->*onTap)(path, touch);
                           });
  tapListening_ = true;
}

void ChemMinigame::stopListeningForTap() {
  if (_gamePlayer && tapListening_) _gamePlayer->onTouch.remove(&tapListening_);
  tapListening_ = false;
}

void ChemMinigame::enableLiquidTap() { listenForTap(&ChemMinigame::onTapLiquidTap); }

void ChemMinigame::onTapLiquidTap(const std::string& /*path*/, const rt::gpu::Touch& /*touch*/) {
  // Unhooked before anything else, so a second touch during the pouring cannot start it again.
  stopListeningForTap();
  if (!_gamePlayer) return;
  _gamePlayer->setVisible(false, TAP_TARGET);
  _gamePlayer->playFromFrame(2, TAP);
  _gamePlayer->playFromFrame(2, BEAKER_SAMPLE_LIQUID);
  later(POUR_MS, &ChemMinigame::showIngredients);
}

void ChemMinigame::showIngredients() {
  if (!_gamePlayer) return;
  for (const Ingredient& i : INGREDIENTS) _gamePlayer->setVisible(true, i.path);
  rt::TweenOptions life;
  // The callbacks below hold a raw this, so the token ties each tween to the screen's lifetime.
  life.life = lifetime().token();
  // Going through the setters moves a panel together with its draggable parts; transformX() would
  // move the panel's matrix alone.
  const auto panel = [this](double (ChemMinigame::*get)() const, void (ChemMinigame::*set)(double)) {
    return rt::TweenTarget{
        [this, get] { return (this->*get)(); }, [this, set](double v) { (this->*set)(v); }, {}};
  };
  keep(rt::tweens().to({panel(&ChemMinigame::topPos, &ChemMinigame::setTopPos)}, {PANEL_AWAY}, PANEL_SECONDS,
                       rt::Ease::QuadInOut, life));
  keep(rt::tweens().to({transformX(BEAKER_SAMPLE)}, {SAMPLE_BEAKER_X}, BEAKER_SECONDS, rt::Ease::QuadInOut,
                       life));
  keep(
      rt::tweens().to({transformX(BEAKER_TEST)}, {TEST_BEAKER_X}, BEAKER_SECONDS, rt::Ease::QuadInOut, life));
  // Only the ingredients' panel carries the completion step, so the explanation opens once, after
  // 0.7 seconds, while the beakers still have 0.3 seconds to travel.
  rt::TweenOptions last = life;
  last.onComplete = [this] {
    if (isRunning) explainIngredients();
  };
  keep(rt::tweens().to({panel(&ChemMinigame::bottomPos, &ChemMinigame::setBottomPos)}, {0}, PANEL_SECONDS,
                       rt::Ease::QuadInOut, last));
}

void ChemMinigame::explainIngredients() { showExamineBox(INGREDIENT_PAGES); }

// ---- The ingredients.

void ChemMinigame::enableIngredientTap() {
  // A second ingredient dropped before the tap finds the listener already there and must not add
  // another.
  if (!tapListening_) listenForTap(&ChemMinigame::onTapIngredientTap);
}

void ChemMinigame::onTapIngredientTap(const std::string& /*path*/, const rt::gpu::Touch& /*touch*/) {
  stopListeningForTap();
  if (!_gamePlayer) return;
  VrimPlayer& game = *_gamePlayer;
  game.setVisible(false, TAP_TARGET);
  game.playFromFrame(2, TAP);
  // The mix is taken before the list is cleared, so the next try starts empty. Berries and beans
  // give "br", which differs from "by" and leads to the wrong answer.
  mix_ = mixLabel(_colourList);
  _colourList.clear();
  if (!game.stopAtLabel(mix_, BEAKER_COLOUR, true))
    rt::trace("[ChemMinigame.onTapIngredientTap] the test beaker has no colour", mix_);
  game.playFromFrame(2, BEAKER_COLOUR_LIQUID, true);
  // All three go, used or not; after a wrong mix resetIngredients() brings them back.
  for (const Ingredient& i : INGREDIENTS) game.setVisible(false, i.path);
  // The verdict is fixed here and only its showing waits for the two seconds.
  later(TEST_MS, mix_ == RIGHT_MIX ? &ChemMinigame::showCorrectAnswer : &ChemMinigame::showIncorrectAnswer);
}

void ChemMinigame::resetIngredients() {
  if (!_gamePlayer) return;
  _gamePlayer->stopAtFrame(1, BEAKER_COLOUR_LIQUID, true);
  for (const Ingredient& i : INGREDIENTS) {
    _gamePlayer->setVisible(true, i.path);
    const auto home = _startLookup.find(i.path);
    const auto live = _positionLookup.find(i.path);
    // This copies the coordinates into the live point, so the lookup keeps the same point object.
    if (home != _startLookup.end() && live != _positionLookup.end()) *live->second = home->second;
  }
  // This comes after the copy because it overwrites each x with the panel's place plus the offset;
  // what remains from the start table is y.
  setBottomPos(0);
}

// ---- The answer.

void ChemMinigame::showCorrectAnswer() {
  showExamineBox(RIGHT_PAGES);
  Audio::sfx->playShortAudioID(Sfx::ANSWER_RIGHT);
}

void ChemMinigame::showIncorrectAnswer() {
  showExamineBox(WRONG_PAGES);
  Audio::sfx->playShortAudioID(Sfx::ANSWER_WRONG);
}

// ---- The clue and the end.

void ChemMinigame::checkForClueUpdate() {
  // The box is on page 9 by now: its clip shows that page's children.
  std::shared_ptr<rt::display::DisplayObject> fake;
  if (_examineBox && _examineBox->graphic()) fake = _examineBox->graphic()->getChildByName(FAKE_CLUE);
  // Hidden at first, so that the child appears only if the lines below find something new.
  if (fake) fake->setVisible(false);
  const Sample* s = sample();
  if (!s || !GameData::clueList) {
    rt::trace("[ChemMinigame.checkForClueUpdate] no fact to find for the clue", clue ? clue->id : 0);
    return;
  }
  // A false result ends the step with no cross-facts, no save and no sound, and the child stays
  // hidden.
  if (!GameData::clueList->findInfo(s->clueID, s->fact)) return;
  // Every matching row applies. Testing the poker with juice fact 1 and leggings fact 2 already
  // set adds both juice fact 2 and leggings fact 4. No row's condition is a fact that another row
  // sets, so their order is free.
  for (const CrossFact& cross : CROSS_FACTS) {
    if (cross.presentedClueID != s->clueID || !factSet(cross.when)) continue;
    if (auto target = GameData::clueList->byID(cross.set.clueID)) target->info.set(cross.set.fact);
  }
  if (fake) fake->setVisible(true);
  // Saved after the loop, so that the slot holds the cross-facts along with the found fact.
  GameData::saveToSlot();
  Audio::sfx->playShortAudioID(Sfx::UPDATE_CLUE);
}

void ChemMinigame::showExtraDialogue() {
  const auto count =
      static_cast<std::size_t>(std::count_if(SAMPLES.begin(), SAMPLES.end(), [](const Sample& s) {
        return factSet({s.clueID, s.fact});
      }));
  // The count runs from 0 to 5 and the table has six entries, so another sample needs another
  // entry. Three facts set give pages 13 and 14; none or one ends the test at once.
  const auto& pages = REMARK_PAGES[count];
  if (pages.empty())
    endChem();
  else
    showExamineBox(pages);
}

void ChemMinigame::endChem() {
  if (!screenManager) return;
  auto character = GameData::charList ? GameData::charList->getCharChallengeConditionMet() : nullptr;
  auto mind =
      character && GameData::mindList ? GameData::mindList->byID(character->challengeMindID) : nullptr;
  if (mind) {
    // The deduction is handed over before its screen is shown, and that screen takes this one's
    // place. Without a character or a deduction the test just pops.
    GameScreens::MIND()->mind = std::move(mind);
    screenManager->replaceScreen(GameScreens::MIND());
    return;
  }
  if (character)
    rt::trace("[ChemMinigame.endChem] no deduction", character->challengeMindID, "for", character->name);
  screenManager->popScreen();
}

// ---- The pending steps.

void ChemMinigame::later(double ms, void (ChemMinigame::*step)()) {
  // Two guards are needed: the token covers a screen that has been destroyed, and isRunning one
  // that still exists but is no longer running.
  timers_.push_back(rt::setTimeout(
      ms,
      [this, step] {
        if (isRunning) (this->*step)();
      },
      lifetime().token()));
}

void ChemMinigame::stopPending() {
  for (auto& t : tweens_) t.stop();
  // The same instance can be shown again, so the handles of one showing must not pile up into the
  // next.
  tweens_.clear();
  for (auto& t : timers_) rt::clearTimeout(t);
  timers_.clear();
}
