/*
 * Turns a plain callback into a listener that also stops the event, and registers it under the
 * owner's key so the same key can later remove it. Dimming and the surprise sound stand apart from
 * this and keep no state.
 */
#include "framework/screens/info/case_file_buttons.h"

#include <string>

#include "framework/data/chars/char.h"
#include "framework/ui/press_look.h"
#include "library/audio/audio.h"
#include "runtime/core/random.h"

using rt::display::DisplayObject;
using rt::display::DisplayObjectContainer;
using rt::display::Event;
using rt::display::EventType;
using rt::display::MovieClip;

namespace {

// Calls onTap and stops the tap going further.
std::function<void(Event&)> tapGoesNoFurther(std::function<void()> onTap) {
  return [onTap = std::move(onTap)](Event& e) {
    e.stopPropagation();
    onTap();
  };
}

}  // namespace

// Multiplies what the object already has, so repeated calls compound: red at 1.0 becomes 0.3, then
// 0.09. Call it once per freshly built clip.
void CaseFileButtons::dim(DisplayObject& object) {
  rt::display::ColorTransform ct = object.colorTransform();
  ct.redMultiplier *= DIM;
  ct.greenMultiplier *= DIM;
  ct.blueMultiplier *= DIM;
  object.setColorTransform(ct);
}

void CaseFileButtons::listenForTaps(const rt::display::DisplayObjectPtr& object, const void* key,
                                    std::function<void()> onTap) {
  // Only containers have this switch; any other display object just gets the listener.
  if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(object))
    container->setMouseChildren(false);
  object->addEventListener(EventType::Click, key, tapGoesNoFurther(std::move(onTap)));
}

void CaseFileButtons::listenAsButton(const std::shared_ptr<MovieClip>& button, const void* key, int upFrame,
                                     int downFrame, std::function<void()> onTap) {
  button->setMouseChildren(false);
  // The frames go in as down, then up, the reverse of this method's own parameter order.
  wirePressLook(*button, key, downFrame, upFrame, tapGoesNoFurther(std::move(onTap)));
}

void CaseFileButtons::stopListening(DisplayObject& object, const void* key) { unwirePressLook(object, key); }

void CaseFileButtons::playSurprise(const Char& character) {
  // Leaving on an empty list also keeps the random bound below at 1 or more.
  if (!character.surprised || character.surprised->empty() || !Audio::sfx) return;
  const auto& clips = *character.surprised;
  const std::string& clip =
      clips[static_cast<std::size_t>(rt::random().nextInt(static_cast<int>(clips.size())))];
  Audio::sfx->playShortAudioFile("audio/surprised/" + character.name + "/" + clip + ".mp3");
}
