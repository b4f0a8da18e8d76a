#include "framework/screens/info/case_file_buttons.h"

#include <string>

#include "framework/data/chars/char.h"
#include "library/audio/audio.h"
#include "runtime/core/random.h"

using rt::display::DisplayObject;
using rt::display::DisplayObjectContainer;
using rt::display::Event;
using rt::display::EventType;
using rt::display::MovieClip;

std::shared_ptr<MovieClip> CaseFileButtons::clipNamed(const DisplayObjectContainer& parent,
                                                      std::string_view name) {
  return parent.child<MovieClip>(name);
}

void CaseFileButtons::dim(DisplayObject& object) {
  rt::display::ColorTransform ct = object.colorTransform();
  ct.redMultiplier *= DIM;
  ct.greenMultiplier *= DIM;
  ct.blueMultiplier *= DIM;
  object.setColorTransform(ct);
}

void CaseFileButtons::listenForTaps(const rt::display::DisplayObjectPtr& object, const void* key,
                                    std::function<void()> onTap) {
  if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(object))
    container->setMouseChildren(false);
  object->addEventListener(EventType::Click, key, [onTap = std::move(onTap)](Event& e) {
    e.stopPropagation();
    onTap();
  });
}

void CaseFileButtons::listenAsButton(const std::shared_ptr<MovieClip>& button, const void* key, int upFrame,
                                     int downFrame, std::function<void()> onTap) {
  listenForTaps(button, key, std::move(onTap));
  MovieClip* b = button.get();
  button->addEventListener(EventType::MouseDown, key, [b, downFrame](Event&) { b->gotoAndStop(downFrame); });
  for (EventType t : {EventType::MouseUp, EventType::RollOut})
    button->addEventListener(t, key, [b, upFrame](Event&) { b->gotoAndStop(upFrame); });
}

void CaseFileButtons::stopListening(DisplayObject& object, const void* key) {
  for (EventType t : {EventType::Click, EventType::MouseDown, EventType::MouseUp, EventType::RollOut})
    object.removeEventListener(t, key);
}

void CaseFileButtons::playSurprise(const Char& character) {
  if (!character.surprised || character.surprised->empty() || !Audio::sfx) return;
  const auto& clips = *character.surprised;
  const std::string& clip =
      clips[static_cast<std::size_t>(rt::random().nextInt(static_cast<int>(clips.size())))];
  Audio::sfx->playShortAudioFile("audio/surprised/" + character.name + "/" + clip + ".mp3");
}
