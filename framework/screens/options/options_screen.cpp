/*
 * Fills the options menu with live controls on entry and takes them apart again on exit.
 * makeWidgets pairs the bars and knobs in the clip with the audio tracks. enterStart first copies
 * the current settings into the controls and only then adds listeners that write changes back. The
 * quit button opens a question whose Yes leads to onQuitYes, which replaces the whole screen stack
 * with a title screen. destroyWidgets undoes all of this and leaves every member empty, so it can
 * run repeatedly.
 */
#include "framework/screens/options/options_screen.h"

#include <array>

#include "framework/audio/sfx.h"
#include "framework/screens/area/area_screen.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/app/application.h"
#include "runtime/core/trace.h"

namespace {

using rt::display::Event;
using rt::display::EventType;

struct VolumeRow {
  const char* bar;
  const char* knob;
  // Points at the Audio member, not at the track it holds, so each read or write goes to whichever
  // track is there at that moment.
  std::shared_ptr<AudioTrack>* track;
};

// In the order the sliders are kept.
const std::array<VolumeRow, 4> kVolumeRows{{
    {"musicVolume", "musicKnob", &Audio::music},
    {"speechVolume", "speechKnob", &Audio::speech},
    {"sfxVolume", "sfxKnob", &Audio::sfx},
    {"ambientVolume", "ambientKnob", &Audio::ambient},
}};

}  // namespace

OptionsScreen::OptionsScreen() : AbstractMenuScreen(MOVIE_STEM, false, false) {}

// The quit listener captures this, so it must come off even if the screen is destroyed without
// having left.
OptionsScreen::~OptionsScreen() { destroyWidgets(); }

// Matches by track because a missing pair makes _sliders shorter: without the speech pair, index 2
// still finds effects, which then sits at position 1, and index 1 gives null.
Slider* OptionsScreen::volumeSlider(std::size_t index) const {
  for (const auto& s : _sliders)
    if (s.track == kVolumeRows.at(index).track) return s.slider.get();
  return nullptr;
}

void OptionsScreen::enterStart(const Ptr& oldScreen) {
  AbstractMenuScreen::enterStart(oldScreen);
  makeWidgets();
  // The widgets show the settings before anything listens, so that showing
  // them writes nothing back.
  for (auto& s : _sliders) s.slider->setValue((*s.track)->volume());
  if (_hints) _hints->setInstantOn(AreaScreen::showHints);
  for (auto& s : _sliders) {
    Slider* slider = s.slider.get();
    std::shared_ptr<AudioTrack>* track = s.track;
    slider->onChange.add([slider, track] { (*track)->setVolume(slider->value()); });
  }
  if (_hints) _hints->onChange.add([hints = _hints.get()] { AreaScreen::showHints = hints->on(); });
  checkForFirstLayer(oldScreen);
}

void OptionsScreen::exitFinish(const Ptr& newScreen) {
  AbstractMenuScreen::exitFinish(newScreen);
  destroyWidgets();
}

void OptionsScreen::makeWidgets() {
  // Starting from nothing keeps a second entry from doubling the sliders and the quit listener.
  destroyWidgets();
  if (!_menuGraphic) return;
  auto pair = [this](const char* barName, const char* knobName) {
    auto bar = _menuGraphic->getChildByName(barName);
    auto knob = _menuGraphic->getChildByName(knobName);
    if (!bar || !knob)
      rt::trace("[OptionsScreen.enterStart] missing from the clip:", barName, "or", knobName);
    return std::make_pair(bar, knob);
  };
  for (const auto& row : kVolumeRows) {
    auto [bar, knob] = pair(row.bar, row.knob);
    if (bar && knob) _sliders.push_back({row.track, std::make_unique<Slider>(bar, knob)});
  }
  auto [bar, knob] = pair("hintsBar", "hintsKnob");
  if (bar && knob) _hints = std::make_unique<Switch>(bar, knob);
  _quitButton = _menuGraphic->getChildByName("quitButton");
  if (_quitButton)
    _quitButton->addEventListener(EventType::Click, this, [this](Event&) { onClickQuit(); });
  else
    rt::trace("[OptionsScreen.enterStart] no quitButton in the clip");
}

void OptionsScreen::destroyWidgets() {
  for (auto& s : _sliders) s.slider->destroy();
  _sliders.clear();
  if (_hints) _hints->destroy();
  _hints.reset();
  if (_quitButton) _quitButton->removeEventListener(EventType::Click, this);
  _quitButton.reset();
  // A question left open would act on a screen that has gone.
  if (auto box = _quitBox.lock()) box->close();
  _quitBox.reset();
}

void OptionsScreen::onClickQuit() {
  if (!screenManager) return;
  // A box that still exists but has closed does not block a new question.
  if (auto open = _quitBox.lock(); open && !open->closed()) return;  // already asking
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  Audio::sfx->playShortAudioID(Sfx::ALERT);
  // Held weakly, so the box's callback neither keeps this screen alive nor calls it once it is
  // gone.
  const std::weak_ptr<AbstractScreen> weak = weak_from_this();
  auto box = DialogueBox::create(QUIT_MESSAGE, [weak](const std::any&) {
    if (auto self = std::dynamic_pointer_cast<OptionsScreen>(weak.lock())) self->onQuitYes();
  });
  screenManager->display().vectorFore->addChild(box->graphic);
  _quitBox = box;
}

void OptionsScreen::onQuitYes() {
  ScreenManager* manager = screenManager;
  if (!manager) {
    rt::trace("[OptionsScreen.onQuitYes] not shown; not quitting");
    return;
  }
  // The title is made before anything is faded or cleared, so a failure here leaves the menu and
  // its sound as they were.
  auto title = makeTitleScreen ? makeTitleScreen() : nullptr;
  if (!title) {
    rt::trace("[OptionsScreen.onQuitYes] no title screen to quit to; the options stay");
    return;
  }
  const auto keep = shared_from_this();  // clearing the stack may drop the last other reference
  // Faded out and stopped, not only faded: the title then starts its own
  // ambience, and no music goes on playing unheard.
  Audio::ambient->fadeOutAndStopLongAudio(QUIT_FADE_SECONDS);
  Audio::music->fadeOutAndStopLongAudio(QUIT_FADE_SECONDS);
  if (auto* app = rt::app::current()) app->gpu().setShown(true);
  manager->clear();
  manager->pushScreen(title);
}
