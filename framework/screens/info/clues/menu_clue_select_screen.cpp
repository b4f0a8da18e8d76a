/*
 * Builds the menu anew on each entry: a found clue's button is shown, wired and recorded in
 * lookup_, while an unfound one is hidden. A tap goes through lookup_ back to a clue id, which is
 * either handed to onSelect or opened on the shared clue page. Listeners are removed when the exit
 * starts, and lookup_ and the per-visit options are cleared when it finishes.
 */
#include "framework/screens/info/clues/menu_clue_select_screen.h"

#include <string>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/case_file_buttons.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

using rt::display::DisplayObject;
using rt::display::MovieClip;

void MenuClueSelectScreen::enterStart(const Ptr& oldScreen) {
  AbstractMenuScreen::enterStart(oldScreen);
  // The same screen object serves every visit, so the last visit's choice and buttons must go
  // first.
  chosen_ = false;
  lookup_.clear();
  setNextPrev(NEXT_PICTURE, PREV_PICTURE);
  if (_menuGraphic && GameData::clueList) {
    for (const auto& item : GameData::clueList->items()) {
      const auto& clue = static_cast<const Clue&>(*item);
      if (auto button = _menuGraphic->child<MovieClip>("clue" + std::to_string(clue.id)))
        buildButton(clue, button);
    }
    showHeaders();
  } else if (!GameData::clueList) {
    rt::trace("[MenuClueSelectScreen.enterStart] no clue table");
  }
  checkForFirstLayer(oldScreen);
}

void MenuClueSelectScreen::buildButton(const Clue& clue, const std::shared_ptr<MovieClip>& button) {
  auto slime = _menuGraphic->child<MovieClip>("slime" + std::to_string(clue.id));
  // A hidden clue returns before it reaches lookup_, so it can be neither tapped nor resolved by
  // clueOfButton. Cheating lets unfound clues through.
  if (!clue.hasFound && !isCheating) {
    button->setVisible(false);
    if (slime) {
      slime->setVisible(false);
      slime->gotoAndStop(1);
    }
    return;
  }
  // Dimming changes only the look: a dimmed clue is still recorded and can still be chosen.
  const bool dimmed = fadeOuts && fadeOuts->get(clue.id);
  lookup_.emplace_back(button, clue.id);
  // The listener is stored on the button itself, so it captures a raw pointer; a shared one would
  // make the button keep itself alive. lookup_ holds the owning pointer meanwhile.
  const DisplayObject* key = button.get();
  CaseFileButtons::listenForTaps(button, this, [this, key] { choose(key); });
  if (dimmed) CaseFileButtons::dim(*button);
  if (!slime) return;
  if (showSlime) {
    slime->setVisible(true);
    // Each overlay starts somewhere in its loop, so they do not move as one.
    slime->gotoAndPlay(1 + rt::random().nextInt(slime->totalFrames() - 1));
    // The overlay lies over the button and would otherwise take the taps meant for it.
    slime->setMouseEnabled(false);
    slime->setMouseChildren(false);
    if (dimmed) CaseFileButtons::dim(*slime);
  } else {
    slime->setVisible(false);
    slime->gotoAndStop(1);
  }
}

void MenuClueSelectScreen::showHeaders() {
  const ClueList& clues = *GameData::clueList;
  const int chapter = GameData::story ? GameData::story->chapter : 1;
  for (const auto& [id, name] : clues.catagories) {
    if (name.empty()) continue;
    auto header = _menuGraphic->child<MovieClip>(name);
    if (!header) continue;
    // A category with no entry in catagoriesFound counts as not found, and its header is hidden.
    const auto found = clues.catagoriesFound.find(name);
    header->setVisible(found != clues.catagoriesFound.end() && found->second);
    header->gotoAndStop(chapter);
    rt::trace("[MenuClueSelectScreen.enterStart]", name, chapter);
  }
}

std::optional<std::uint32_t> MenuClueSelectScreen::clueOfButton(const DisplayObject* button) const {
  for (const auto& [b, id] : lookup_)
    if (b.get() == button) return id;
  return std::nullopt;
}

void MenuClueSelectScreen::choose(const DisplayObject* button) {
  const auto id = clueOfButton(button);
  // chosen_ stops a second tap from pushing the clue page again while the first push is under way.
  if (!id || chosen_ || !screenManager) return;
  if (Audio::sfx) Audio::sfx->playShortAudioID(Sfx::INFO_SELECT);
  if (onSelect) {
    // Calls a copy, so the callback may replace or clear onSelect without destroying the function
    // that is running. This path leaves chosen_ unset, so a picker can report further taps.
    const SelectFunction select = onSelect;
    select(static_cast<int>(*id), *screenManager);
    return;
  }
  auto clue = GameData::clueList ? GameData::clueList->byID(*id) : nullptr;
  if (!clue) return;
  chosen_ = true;
  // Must come before the push, because the clue page reads its clue on entering.
  GameScreens::CLUE()->clue = clue;
  screenManager->pushScreen(GameScreens::CLUE(), _menuTransition);
}

void MenuClueSelectScreen::exitStart(const Ptr& newScreen) {
  AbstractMenuScreen::exitStart(newScreen);
  // Needs lookup_ still filled, which is why it is cleared only in exitFinish.
  for (const auto& [button, id] : lookup_) CaseFileButtons::stopListening(*button, this);
}

void MenuClueSelectScreen::exitFinish(const Ptr& newScreen) {
  AbstractMenuScreen::exitFinish(newScreen);
  lookup_.clear();
  // Callers set these for one showing; left in place, they would carry over to the next ordinary
  // opening.
  fadeOuts.reset();
  showSlime = false;
}

void MenuClueSelectScreen::onClickNext() {
  AbstractMenuScreen::onClickNext();
  // Replaces instead of pushing, so browsing between sections does not deepen the screen stack.
  if (screenManager) screenManager->replaceScreen(GameScreens::NOTES_SELECT(), _menuTransition);
}

void MenuClueSelectScreen::onClickPrev() {
  AbstractMenuScreen::onClickPrev();
  if (screenManager) screenManager->replaceScreen(GameScreens::PROFILE_SELECT(), _menuTransition);
}
