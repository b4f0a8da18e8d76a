/*
 * Helpers that area scripts call from their enter, walk, talk and examine handlers. The static
 * ones set up named timelines or answer story questions, and take a null player, record or screen
 * as nothing to do or as false, so callers need no checks of their own. The others lead out of the
 * area, handing the screen manager a puzzle, a video or the shared conversation screen. Delayed
 * steps go through later(), which drops them once the screen has stopped running.
 */
#include "game/screens/areas/area_script.h"

#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/area/walking_transition.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "library/screens/transitions/fade_out_in.h"
#include "runtime/core/random.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

std::int32_t AreaScript::randomStartFrame() { return 1 + rt::random().nextInt(kRandomStartFrames); }

void AreaScript::setRates(VrimPlayer* layer, std::span<const char* const> paths, double fps) {
  if (!layer) return;
  for (const char* path : paths) layer->setFramerate(fps, path);
}

void AreaScript::startAtRandom(VrimPlayer* layer, std::span<const char* const> paths) {
  if (!layer) return;
  // Each path draws its own start frame, so props on one list do not move in step.
  for (const char* path : paths) layer->playFromFrame(randomStartFrame(), path);
}

void AreaScript::makeUntouchable(VrimPlayer* layer, const char* path) {
  if (!layer) return;
  // Needs a drawn image, so callers render first; a path without one is skipped.
  if (auto image = layer->getImage(path)) image->setTouchable(false);
}

bool AreaScript::factFound(const std::shared_ptr<DataItem>& record, std::size_t fact) {
  return record && record->info.get(fact);
}

bool AreaScript::found(const std::shared_ptr<DataItem>& record) { return record && record->hasFound; }

bool AreaScript::solved(const std::shared_ptr<Area>& puzzle) { return puzzle && puzzle->hasSolved; }

// 0 without a story, so a test such as chapter() < 2 holds then.
std::int32_t AreaScript::chapter() { return GameData::story ? GameData::story->chapter : 0; }

bool AreaScript::officeNoteFound() { return factFound(ZMAreas::AREA_L_Outside_Office, 1); }

bool AreaScript::suspectsCame() { return factFound(ZMChars::QUORVELL, 1); }

// Compares ids, not pointers; two null places do not count as the same.
bool AreaScript::is(const std::shared_ptr<Area>& a, const std::shared_ptr<Area>& b) {
  return a && b && a->id == b->id;
}

void AreaScript::talkSpecial(const std::shared_ptr<Char>& who, std::uint32_t special,
                             std::initializer_list<std::uint32_t> branches, bool now) {
  if (!who) {
    rt::trace("[AreaScript.talkSpecial] no character for special", special);
    return;
  }
  // Touch goes off before the wait, so taps during the delay cannot queue a second conversation.
  graphic->setTouchable(false);
  const auto& talking = GameScreens::TALKING();
  talking->setChar(who);
  talking->conversation = Conversations::special(special);
  // Branches {4, 5} fill branch1 and branch2 and leave branch3 as setChar() left it; a fourth
  // value is dropped rather than written past the array.
  std::uint32_t* slots[] = {&talking->branch1, &talking->branch2, &talking->branch3};
  std::size_t i = 0;
  for (std::uint32_t branch : branches)
    if (i < 3) *slots[i++] = Conversations::special(branch);
  // Looks at screenManager when it runs, not when it is queued, as the two may be a second apart.
  auto push = [this] {
    if (screenManager) screenManager->pushScreen(GameScreens::TALKING());
  };
  if (now)
    push();
  else
    later(kSpecialDelayMs, push);
}

void AreaScript::replaceBy(const std::shared_ptr<Area>& place) {
  if (!place || !place->screen || !screenManager) {
    rt::trace("[AreaScript.replaceBy] no screen for", place ? place->name : "a missing place", traceName());
    return;
  }
  screenManager->replaceScreen(place->screen);
}

void AreaScript::replaceByVideo(const std::string& name, const std::shared_ptr<AbstractScreen>& next,
                                const std::shared_ptr<AbstractTransition>& transition,
                                const std::shared_ptr<AbstractTransition>& nextTransition) {
  if (!screenManager) return;
  screenManager->replaceScreen(std::make_shared<VideoScreen>(name, next, nextTransition), transition);
}

// pathAudio is keyed by the destination's id; a way without an entry stays silent.
void AreaScript::playPathSound(const std::shared_ptr<Area>& to) {
  auto record = area.lock();
  if (!record || !to || !Audio::ambient) return;
  const auto sound = record->pathAudio.find(to->id);
  if (sound != record->pathAudio.end()) Audio::ambient->playShortAudioFile(sound->second);
}

void AreaScript::walkThroughVideo(const std::shared_ptr<Area>& to, const std::string& video) {
  // Checked before the sound starts, so a missing screen leaves the area as it was.
  if (!to || !to->screen) {
    rt::trace("[AreaScript.walkThroughVideo] no screen to walk to after", video);
    return;
  }
  playPathSound(to);
  replaceByVideo(video, to->screen, std::make_shared<FadeOutIn>(), std::make_shared<WalkingTransition>());
}

// Two guards: the token ties the timer to the screen's lifetime, and isRunning covers a screen
// that still exists but has stopped.
void AreaScript::later(double ms, std::function<void()> step) {
  rt::setTimeout(
      ms,
      [this, step = std::move(step)] {
        if (isRunning) step();
      },
      lifetime().token());
}

bool AreaScript::fromTalking(const Ptr& oldScreen) {
  return oldScreen && oldScreen.get() == GameScreens::TALKING().get();
}

bool AreaScript::fromMind(const Ptr& oldScreen) {
  return oldScreen && oldScreen.get() == GameScreens::MIND().get();
}

bool AreaScript::fromVideo(const Ptr& oldScreen) {
  // Video screens are made anew each time, so the type is tested, not the identity as for the
  // shared screens; a null screen gives false.
  return dynamic_cast<const VideoScreen*>(oldScreen.get()) != nullptr;
}
