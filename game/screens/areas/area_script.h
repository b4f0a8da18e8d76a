#pragma once
// AreaScript: what the fourteen main-area scripts share on top of the area
// screen - frame rates and random starts for named timelines, the story
// flags they read, special conversations, swapping the area for a puzzle,
// a close-up or a video, and delayed steps bound to the screen.
//
// A script names every prop it touches in a public constant of its class
// (the stand-in pack builds its props from the same constants):
//
//   class AreaFPath : public AreaScript {
//    public:
//     static constexpr std::array kRated{"water"};
//     static constexpr const char* kDoor = "door";
//     ...
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "framework/data/areas/area.h"
#include "framework/data/chars/char.h"
#include "framework/screens/area/area_screen.h"
#include "library/screens/transitions/abstract_transition.h"

class AreaScript : public AreaScreen {
 public:
  // Most ambient props run at this rate.
  static constexpr double kAmbientRate = 10;
  // A random start plays from frame 1 + a whole random number below this.
  static constexpr int kRandomStartFrames = 89;
  // From a special's tap to its conversation; other delayed steps.
  static constexpr double kSpecialDelayMs = 1000;

  // The timeline of a random start: frame 1 + rt::random().nextInt(89).
  static std::int32_t randomStartFrame();

 protected:
  // Frame rates and random starts of named timelines on a layer (none
  // without the layer).
  static void setRates(VrimPlayer* layer, std::span<const char* const> paths, double fps);
  static void startAtRandom(VrimPlayer* layer, std::span<const char* const> paths);
  // The image last drawn for a path stops taking touches.
  static void makeUntouchable(VrimPlayer* layer, const char* path);

  // Story flags of the case data; false when the record is missing.
  static bool factFound(const std::shared_ptr<DataItem>& record, std::size_t fact);
  static bool found(const std::shared_ptr<DataItem>& record);
  static bool solved(const std::shared_ptr<Area>& puzzle);
  static std::int32_t chapter();
  // The outside office's note 1: it opens ways and brings the suspects.
  static bool officeNoteFound();
  // The detective's fact 1: the suspects have come to the clearing.
  static bool suspectsCame();
  static bool is(const std::shared_ptr<Area>& a, const std::shared_ptr<Area>& b);

  // A special conversation: untouchable now, the conversation screen set to
  // the character and special n (and its branches) and pushed 1000 ms later
  // without a transition. At once (no delay) when `now`.
  void talkSpecial(const std::shared_ptr<Char>& who, std::uint32_t special,
                   std::initializer_list<std::uint32_t> branches = {}, bool now = false);
  // The place's screen replaces this one without a transition (a puzzle or
  // a close-up, reached through its record).
  void replaceBy(const std::shared_ptr<Area>& place);
  // A video screen replaces this one through `transition`, then hands over
  // to `next` through `nextTransition`.
  void replaceByVideo(const std::string& name, const std::shared_ptr<AbstractScreen>& next,
                      const std::shared_ptr<AbstractTransition>& transition,
                      const std::shared_ptr<AbstractTransition>& nextTransition);
  // The way's path sound on the ambience track, when the area has one.
  void playPathSound(const std::shared_ptr<Area>& to);
  // The first crossing of a way with a video: the path sound, then the
  // video through a plain fade, and a walk into `to` after it.
  void walkThroughVideo(const std::shared_ptr<Area>& to, const std::string& video);
  // Runs `step` after `ms`, only while the screen still runs.
  void later(double ms, std::function<void()> step);
  // The previous screen is the shared conversation screen / deduction
  // screen / a video screen.
  static bool fromTalking(const Ptr& oldScreen);
  static bool fromMind(const Ptr& oldScreen);
  static bool fromVideo(const Ptr& oldScreen);
};
