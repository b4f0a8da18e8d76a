/*
 * Connects the sound buttons of a clue page to their sounds and timeline frames, all driven by the
 * kSounds table. create finds the timeline and buttons by name and listens; a click looks its row
 * up again by name, plays the sound and moves the timeline. The clue holds the buttons weakly, and
 * stopListening undoes the listening for destroy, the destructor and a repeated create.
 */
#include "game/screens/clues/film_footage_clue.h"

#include "library/audio/audio.h"
#include "runtime/core/trace.h"
#include "runtime/display/types.h"

using rt::display::EventType;

// The outcry1Btn row gives "audio/minigames/film/outcry 1.mp3".
std::string FilmFootageClue::soundPath(const FilmSound& sound) {
  return std::string(kSoundFolder) + sound.sound + kSoundExtension;
}

const FilmFootageClue::FilmSound* FilmFootageClue::soundOf(std::string_view button) {
  for (const FilmSound& s : kSounds)
    if (button == s.button) return &s;
  return nullptr;
}

// The click handlers capture this, so they must go if the page outlives the clue.
FilmFootageClue::~FilmFootageClue() { stopListening(); }

void FilmFootageClue::create(const std::shared_ptr<rt::display::MovieClip>& cluePage) {
  AbstractInteractiveClue::create(cluePage);
  // A second create without a destroy would otherwise leave the earlier page's buttons calling
  // here.
  stopListening();
  if (!cluePage) {
    rt::trace("[FilmFootageClue.create] no clue page");
    return;
  }
  _timeline = cluePage->child<rt::display::MovieClip>(kTimeline);
  if (_timeline)
    _timeline->gotoAndStop(kFirstFrame);
  else
    rt::trace("[FilmFootageClue.create] the page has no", kTimeline);
  for (const FilmSound& s : kSounds) {
    auto button = cluePage->getChildByName(s.button);
    if (!button) {
      rt::trace("[FilmFootageClue.create] the page has no button", s.button);
      continue;
    }
    const std::string name = s.button;
    button->addEventListener(EventType::Click, this,
                             [this, name](rt::display::Event&) { onClickButton(name); });
    buttons_.push_back(button);
  }
}

void FilmFootageClue::destroy(const std::shared_ptr<rt::display::MovieClip>& cluePage) {
  AbstractInteractiveClue::destroy(cluePage);
  stopListening();
  _timeline.reset();
}

void FilmFootageClue::stopListening() {
  // A button already gone fails to lock and is skipped.
  for (const auto& weak : buttons_)
    if (auto button = weak.lock()) button->removeEventListener(EventType::Click, this);
  buttons_.clear();
}

void FilmFootageClue::onClickButton(const std::string& button) {
  const FilmSound* s = soundOf(button);
  if (!s) return;
  if (Audio::sfx) Audio::sfx->playShortAudioFile(soundPath(*s));
  if (_timeline) _timeline->gotoAndStop(s->frame);
}
