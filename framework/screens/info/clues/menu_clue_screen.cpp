#include "framework/screens/info/clues/menu_clue_screen.h"

// Sections: the hooks; building and taking down a clue; pages; browsing.

#include <string>

#include "framework/data/game_data.h"
#include "framework/screens/info/clues/abstract_interactive_clue.h"
#include "library/utils/functions/process_display.h"
#include "runtime/core/trace.h"

using rt::display::DisplayObjectPtr;
using rt::display::MovieClip;

namespace {

std::int32_t chapter() { return GameData::story ? GameData::story->chapter : 1; }

std::shared_ptr<Clue> clueByID(std::uint32_t id) {
  return GameData::clueList ? GameData::clueList->byID(id) : nullptr;
}

}  // namespace

// ---- the hooks ----

void MenuClueScreen::enterStart(const Ptr& oldScreen) {
  // A single found clue, or one outside the ring, has nothing to browse to.
  showNextPrev = clue && clue->nextFound != clue->id && clueByID(clue->nextFound);
  AbstractMenuScreen::enterStart(oldScreen);
  if (!clue) rt::trace("[MenuClueScreen.enterStart] no clue to show");
  setPictures(0, 0);
  buildClue();
  checkForFirstLayer(oldScreen);
  if (!clue) return;
  clue->hasLookedAt = true;
  GameData::saveToSlot();
}

void MenuClueScreen::exitStart(const Ptr& newScreen) {
  AbstractMenuScreen::exitStart(newScreen);
  takeDownClue();
}

void MenuClueScreen::exitFinish(const Ptr& newScreen) {
  AbstractMenuScreen::exitFinish(newScreen);
  page_ = 0;
}

// ---- building and taking down a clue ----

void MenuClueScreen::setPictures(int nextHighlight, int prevHighlight) {
  if (!clue) return;
  setNextPrev(cluePicture(clue->nextFound) + nextHighlight, cluePicture(clue->prevFound) + 2 + prevHighlight);
}

void MenuClueScreen::buildClue() {
  page_ = 0;
  if (!_menuGraphic || !clue) return;
  if (clue->pages.empty())
    rt::trace("[MenuClueScreen.buildClue] clue has no page", clue->id);
  else
    _menuGraphic->gotoAndStop(static_cast<int>(clue->pages.front()));
  showFactLines();
  if (clue->pages.size() > 1) goToPage(1);
  if (clue->interactive) {
    interactive_ = clue->interactive;
    interactive_->create(_menuGraphic);
  }
}

// Runs when the page starts to leave and before each browse step.
void MenuClueScreen::takeDownClue() {
  if (!_menuGraphic) return;
  const int pages = clue ? static_cast<int>(clue->pages.size()) : 0;
  if (pages > 1)
    processDisplay([this](const DisplayObjectPtr& tab) { CaseFileButtons::stopListening(*tab, this); },
                   *_menuGraphic, "page", pages + 1, 1);
  if (interactive_) {
    const auto part = std::move(interactive_);
    part->destroy(_menuGraphic);
  }
}

void MenuClueScreen::showFactLines() {
  const int found = chapter() + 1;
  for (std::uint32_t n = 1; n <= clue->infoNum; ++n)
    if (auto line = _menuGraphic->child<MovieClip>("info" + std::to_string(n)))
      line->gotoAndStop(clue->info.get(n - 1) ? found : 1);
}

// ---- pages ----

void MenuClueScreen::goToPage(int page) {
  const int pages = static_cast<int>(clue->pages.size());
  if (page < 1 || page > pages) return;
  page_ = page;
  _menuGraphic->gotoAndStop(static_cast<int>(clue->pages[static_cast<std::size_t>(page - 1)]));
  // The tabs and the lines are looked up again on the new frame: a page may
  // carry lines of its own, which start at their first frame.
  processDisplay(
      [this, page](const DisplayObjectPtr& object) {
        auto tab = std::dynamic_pointer_cast<MovieClip>(object);
        if (!tab) return;
        const int n = std::stoi(tab->name().substr(4));
        CaseFileButtons::listenForTaps(tab, this, [this, n] {
          pageTurn_.play();
          goToPage(n);
        });
        tab->gotoAndStop(n == page ? 2 : 1);
      },
      *_menuGraphic, "page", pages + 1, 1);
  showFactLines();
}

// ---- browsing ----

void MenuClueScreen::browseTo(std::uint32_t clueID) {
  auto next = clueByID(clueID);
  if (!next) {
    rt::trace("[MenuClueScreen.browseTo] no clue", clueID);
    return;
  }
  takeDownClue();
  clue = next;
  buildClue();
}

void MenuClueScreen::onClickNext() {
  AbstractMenuScreen::onClickNext();
  if (!clue) return;
  browseTo(clue->nextFound);
  setPictures(1, 0);  // the pointer is still over the next button
}

void MenuClueScreen::onClickPrev() {
  AbstractMenuScreen::onClickPrev();
  if (!clue) return;
  browseTo(clue->prevFound);
  setPictures(0, 1);
}
