#pragma once
// ChalMinigame: what the six challenge games share. A challenge game is a
// minigame pushed over the suspect's challenge conversation; its late steps
// (delays of up to 3 s, one-shot frame listeners of its game layer) must
// not reach a screen that has left by then: the player may tap confirm or
// the bar's back button during a wait, and the conversation pops the game
// and its layers are destroyed. So every late step goes through later() or
// onFrameOnce(), which run it only while this showing of the screen still
// runs.
//
// ChalDropMinigame: the drop-a-guess family (Harper, Van De Peer, Echo):
// four pictures, one target point, the drop starts the picture's reaction,
// and a reusable copy image on the screen's graphic shows the picture
// being poured or drawn.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"
#include "runtime/core/tween.h"
#include "runtime/display/stage.h"
#include "runtime/gpu/display.h"

class ChalMinigame : public MinigameScreen {
 protected:
  // fn `ms` milliseconds from now, only while this showing still runs.
  void later(double ms, std::function<void()> fn);
  // fn when the game layer's timeline at `path` next reaches `frame`, once,
  // only while this showing still runs (and the layer is the one of this
  // showing).
  void onFrameOnce(std::int32_t frame, const std::string& path, std::function<void()> fn);
  // A sound by its path on the effects track.
  static void playSound(const std::string& path);
  // The path of a movie in the vector-puzzle folder of the movie folder.
  static std::string vectorMoviePath(std::string_view stem);

  // ---- The stage's pointer, for the games drawn on the vector list.
  using StageListener = std::function<void(rt::display::Event&)>;
  // Listens to the stage of the vector view layer for one kind of mouse
  // event (again for a kind: the new listener replaces the old), only
  // while this showing still runs.
  void listenToStage(rt::display::EventType type, StageListener fn);
  void stopListeningToStage(rt::display::EventType type);
  // Mouse down, move and up.
  void stopListeningToStage();

 private:
  std::weak_ptr<rt::display::DisplayObject> stage_;
};

class ChalDropMinigame : public ChalMinigame {
 public:
  static constexpr std::size_t kPictureCount = 4;
  // The copy fades in or out over this (quadratic in and out).
  static constexpr double kCopyFadeSeconds = 0.7;

  // What one game of the family is made of.
  struct Rules {
    std::array<const char*, kPictureCount> pictures;
    // The frame of the reaction timeline each picture shows, in order.
    std::array<std::int32_t, kPictureCount> frames;
    rt::Point target;
    double radius;
    std::vector<std::uint32_t> arrivalPages;
  };

  explicit ChalDropMinigame(Rules rules);

  // The base, then the pictures become draggable, the copy is made and
  // the introduction opens.
  void enterFinish(const Ptr& oldScreen) override;
  // The base, then the pictures are forgotten and the copy taken off.
  void exitStart(const Ptr& newScreen) override;

  const Rules& rules() const { return rules_; }
  // The copy image (none before the first arrival).
  const std::shared_ptr<rt::gpu::Image>& copyImage() const { return copy_; }

 protected:
  // The picture's index (0 to 3) by its path; none for another path.
  std::optional<std::size_t> pictureIndex(const std::string& path) const;
  // The copy takes the picture's look, stands at `at` (in the game layer's
  // space, the layer's offset added) with `from` alpha on the screen's
  // graphic and fades to `to`.
  void showCopy(const rt::gpu::Image& picture, rt::Point at, double from, double to);
  void removeCopy();
  // Every picture back at its home.
  void picturesHome();
  // The live point of a picture; none for a path not registered.
  rt::Point* livePoint(const std::string& path);
  // The drawing family's drop (Van De Peer, Echo): the picture back home
  // and drawn; the copy over its home, fading in; the picture 1000 units
  // above its home, so that on screen it fades in again where it was.
  void drawIdeaAtHome(const std::string& path);

  // The distance a drawn picture moves away while its copy stands in.
  static constexpr double kAwayLift = 1000;

 private:
  Rules rules_;
  std::shared_ptr<rt::gpu::Image> copy_;
  rt::TweenHandle copyFade_;
};
