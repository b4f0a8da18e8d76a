/*
 * Shows one character's page and keeps its tab, fact lines and browse pictures in step with char_
 * and tab_. enterStart draws the first tab, enterFinish wires the tabs, and after that goToTab and
 * setChar both redraw through drawTab, which rewires the fact lines each time. A tap on a line
 * goes through markFact, which changes the character's data at once and raises marksChanged_;
 * exitStart turns that flag into a single save. Browsing replaces the character but leaves the
 * chosen tab as it is.
 */
#include "framework/screens/info/profiles/menu_profile_screen.h"

// Sections: showing a character; the hooks; tabs; marking facts; browsing.

#include <string>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/info/suspicion_meter.h"
#include "library/audio/audio.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

using rt::display::ColorTransform;
using rt::display::DisplayObject;
using rt::display::MovieClip;

namespace {

// In the order of the Tab values after None, so a tab's index is its value less one: Page1 is 2
// and finds "page1Tab" at index 1. The array in enterFinish follows the same order.
constexpr const char* kTabNames[] = {"profileTab", "page1Tab", "page2Tab"};

// Lines count from 1 and facts from 0, so line "info5" stands for fact 4.
std::string lineName(int n) { return "info" + std::to_string(n); }

}  // namespace

// ---- showing a character ----

void MenuProfileScreen::setChar(std::shared_ptr<Char> character) {
  char_ = std::move(character);
  if (!_menuGraphic || !char_) return;
  _menuGraphic->gotoAndStop(static_cast<int>(char_->profileFrame));
  // With no tab chosen the page is not on show, and drawTab has no frame for Tab::None.
  if (tab_ != Tab::None) drawTab();
}

std::shared_ptr<MovieClip> MenuProfileScreen::profileClip() const {
  return _menuGraphic ? _menuGraphic->child<MovieClip>("profile") : nullptr;
}

// Each face has four pictures in a row: next, next highlighted, previous, previous highlighted.
// For a neighbour with id 4, facePicture gives 12, so next uses 12 or 13 and previous 14 or 15.
void MenuProfileScreen::setPictures(int nextHighlight, int prevHighlight) {
  if (!char_) return;
  setNextPrev(facePicture(char_->nextFound) + nextHighlight,
              facePicture(char_->prevFound) + 2 + prevHighlight);
}

// ---- the hooks ----

void MenuProfileScreen::enterStart(const Ptr& oldScreen) {
  AbstractMenuScreen::enterStart(oldScreen);
  marksChanged_ = false;
  tab_ = Tab::None;
  if (!char_) rt::trace("[MenuProfileScreen.enterStart] no character to show");
  if (_menuGraphic && char_) {
    setPictures(0, 0);
    _menuGraphic->gotoAndStop(static_cast<int>(char_->profileFrame));
    goToTab(Tab::Profile);
  }
  checkForFirstLayer(oldScreen);
}

void MenuProfileScreen::enterFinish(const Ptr& oldScreen) {
  AbstractMenuScreen::enterFinish(oldScreen);
  if (!_menuGraphic) return;
  // Each handler copies its own tab value, as this array is gone by the time a tap comes.
  const Tab tabs[] = {Tab::Profile, Tab::Page1, Tab::Page2};
  for (int i = 0; i < 3; ++i) {
    if (auto tab = _menuGraphic->getChildByName(kTabNames[i]))
      CaseFileButtons::listenForTaps(tab, this, [this, t = tabs[i]] {
        pageTurn_.play();
        goToTab(t);
      });
  }
}

void MenuProfileScreen::exitStart(const Ptr& newScreen) {
  AbstractMenuScreen::exitStart(newScreen);
  if (_menuGraphic)
    for (const char* name : kTabNames)
      if (auto tab = _menuGraphic->getChildByName(name)) CaseFileButtons::stopListening(*tab, this);
  stopListeningToLines();
  // The marks would otherwise wait for the next autosave of another screen,
  // and a game sent to the background ends without one.
  if (marksChanged_) GameData::saveToSlot();
  marksChanged_ = false;
}

void MenuProfileScreen::exitFinish(const Ptr& newScreen) {
  // Stopped before the base finishes the exit, so no blink goes on recolouring the lines of a page
  // that has left.
  for (auto& b : blinks_) b.stop();
  AbstractMenuScreen::exitFinish(newScreen);
  tab_ = Tab::None;
}

// ---- tabs ----

void MenuProfileScreen::goToTab(Tab tab) {
  if (!_menuGraphic) return;
  tab_ = tab;
  drawTab();
}

void MenuProfileScreen::drawTab() {
  // Doubles as the tab's index and, plus one, as the profile clip's frame: Page2 is 3, so index 2
  // and frame 3. Callers must not come here with Tab::None, which would give frame 0.
  const int current = static_cast<int>(tab_) - 1;
  for (int i = 0; i < 3; ++i)
    if (auto t = _menuGraphic->child<MovieClip>(kTabNames[i])) t->gotoAndStop(i == current ? 1 : 2);
  // Has to come before the profile clip changes frame, while the names still reach the lines of
  // the frame being left.
  stopListeningToLines();
  auto profile = profileClip();
  if (!profile || !char_) {
    if (!profile) rt::trace("[MenuProfileScreen.goToTab] no profile clip");
    return;
  }
  profile->gotoAndStop(current + 1);
  if (tab_ == Tab::Profile) {
    if (auto challenge = profile->child<MovieClip>("challenge"))
      SuspicionMeter::showChallenge(*challenge, char_->challengeStatus);
    if (auto meter = profile->child<MovieClip>("suspicion")) SuspicionMeter::display(*char_, *meter);
    return;
  }
  const int first = tab_ == Tab::Page1 ? 1 : 1 + FACTS_PER_PAGE;
  for (int n = first; n < first + FACTS_PER_PAGE; ++n) {
    auto line = profile->child<MovieClip>(lineName(n));
    if (!line) continue;
    const std::size_t fact = static_cast<std::size_t>(n - 1);
    line->setVisible(char_->info.get(fact));
    CaseFileButtons::listenForTaps(line, this, [this, n] { markFact(n); });
    if (auto stone = line->child<MovieClip>("stone"))
      stone->gotoAndStop(char_->infoSuspicious.get(fact) ? 2 : 1);
  }
}

void MenuProfileScreen::stopListeningToLines() {
  auto profile = profileClip();
  if (!profile) return;
  // Tries all the lines whatever the tab, so it need not know which page was drawn last; names
  // absent from the current frame are skipped.
  for (int n = 1; n <= FACT_LINES; ++n)
    if (auto line = profile->getChildByName(lineName(n))) CaseFileButtons::stopListening(*line, this);
}

// ---- marking facts ----

void MenuProfileScreen::markFact(int n) {
  if (!char_) return;
  const std::size_t fact = static_cast<std::size_t>(n - 1);
  // A tap toggles: the new state is the opposite of the stored one. The count below moves with the
  // bit and stops at zero, so a count that was too low cannot wrap.
  const bool marked = !char_->infoSuspicious.get(fact);
  char_->infoSuspicious.set(fact, marked);
  if (marked)
    ++char_->infoSuspiciousNum;
  else if (char_->infoSuspiciousNum > 0)
    --char_->infoSuspiciousNum;
  marksChanged_ = true;

  // Quick taps would otherwise leave several remarks talking over each other.
  if (remark_) remark_->stop();
  remark_.reset();
  // The added 1 turns a draw that starts at 0 into clip numbers that start at 1: a draw of 0 on a
  // mark names "QuorMenuSuspicious1".
  const std::string remark =
      marked ? "QuorMenuSuspicious" + std::to_string(1 + rt::random().nextInt(REMARKS_SUSPICIOUS))
             : "QuorMenuNotSuspicious" + std::to_string(1 + rt::random().nextInt(REMARKS_NOT_SUSPICIOUS));
  if (Audio::speech)
    remark_ = Audio::speech->playShortAudioFile(std::string(REMARK_FOLDER) + remark + ".mp3");

  auto profile = profileClip();
  auto line = profile ? profile->child<MovieClip>(lineName(n)) : nullptr;
  if (line) {
    // Only the tapped line's stone is changed here; a full drawTab would rewire every line on the
    // page.
    if (auto stone = line->child<MovieClip>("stone")) stone->gotoAndStop(marked ? 2 : 1);
    blink(n, marked);
  }
  if (Audio::sfx) Audio::sfx->playShortAudioID(Sfx::ALERT);
}

// A mark blinks the line red, an unmark yellow: from a dark, tinted
// transform back to the line's plain colours.
void MenuProfileScreen::blink(int n, bool marked) {
  auto profile = profileClip();
  auto line = profile ? profile->getChildByName(lineName(n)) : nullptr;
  if (!line) return;
  ColorTransform from;
  from.redMultiplier = from.greenMultiplier = from.blueMultiplier = CaseFileButtons::DIM;
  from.redOffset = 255;
  // Full red with green at 100 gives the red of a mark; raising green to 255 as well gives the
  // yellow of an unmark.
  from.greenOffset = marked ? 100 : 255;
  from.blueOffset = 100;
  // The tween holds the line weakly, so a running blink never keeps a discarded line alive.
  std::weak_ptr<DisplayObject> weak = line;
  const auto mix = [weak, from](double t) {
    auto object = weak.lock();
    if (!object) return;
    // Starts from the line's present transform, so the components not set below, such as alpha,
    // keep their values.
    ColorTransform ct = object->colorTransform();
    // Plain interpolation: an offset going from 255 to 0 stands at 191.25 when t is 0.25.
    const auto towards = [t](double start, double end) { return start + (end - start) * t; };
    ct.redMultiplier = towards(from.redMultiplier, 1);
    ct.greenMultiplier = towards(from.greenMultiplier, 1);
    ct.blueMultiplier = towards(from.blueMultiplier, 1);
    ct.redOffset = towards(from.redOffset, 0);
    ct.greenOffset = towards(from.greenOffset, 0);
    ct.blueOffset = towards(from.blueOffset, 0);
    object->setColorTransform(ct);
  };
  // Indexed by line number, 1 to 8, which is why the array has one element more than there are
  // lines; element 0 goes unused.
  auto& handle = blinks_[static_cast<std::size_t>(n)];
  // Ends an earlier blink of the same line, or two tweens would write its colours in turn.
  handle.stop();
  // The tween drives a bare progress from 0 to 1 and mix turns it into colours; the last function
  // reports whether the line still exists.
  rt::TweenTarget progress{[] { return 0.0; }, mix, [weak] { return !weak.expired(); }};
  handle = rt::tweens().fromTo({progress}, {0}, {1}, BLINK_SECONDS, rt::Ease::QuadIn,
                               {.life = lifetime().token()});
}

// ---- browsing ----

void MenuProfileScreen::browseTo(std::uint32_t charID) {
  auto next = GameData::charList ? GameData::charList->byID(charID) : nullptr;
  // A character outside the ring (shown through the developer shortcut)
  // links to no page: stay.
  if (!next || next->profileFrame == 0) {
    rt::trace("[MenuProfileScreen.browseTo] no profile page for character", charID);
    return;
  }
  // setChar redraws the tab already open, so browsing from Page2 lands on the next character's
  // Page2.
  setChar(next);
  CaseFileButtons::playSurprise(*next);
}

void MenuProfileScreen::onClickNext() {
  AbstractMenuScreen::onClickNext();
  if (!char_) return;
  // Must run before setPictures, which reads the neighbours of whichever character is then shown.
  // If browseTo stays put, the pictures are simply set again for the same one.
  browseTo(char_->nextFound);
  setPictures(1, 0);  // the pointer is still over the next button
}

void MenuProfileScreen::onClickPrev() {
  AbstractMenuScreen::onClickPrev();
  if (!char_) return;
  browseTo(char_->prevFound);
  setPictures(0, 1);
}
