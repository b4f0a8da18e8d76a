#pragma once
// KeyMinigame: the office door has two keyholes, and the player has four
// keys. Putting the right two into the right holes opens the door and walks
// the player into the office. A key in a hole can be taken out again with
// a finger, and a key dropped on a filled hole sends the first one back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"

class KeyMinigame : public MinigameScreen {
 public:
  static constexpr const char* kAudioPath = "audio/minigames/key/";
  // The sound of a key going in: "museum door 1.mp3" .. " 3.mp3".
  static constexpr const char* kInSound = "museum door";
  // The keys, and the frame of a hole's timeline that shows each in it.
  static constexpr int kKeyCount = 4;
  static constexpr std::array<std::int32_t, kKeyCount> kKeyFrames{4, 2, 3, 5};
  // The holes' timelines (upper, lower), frame 1 empty, and where a key
  // goes in.
  static constexpr const char* kHole1 = "hole1";
  static constexpr const char* kHole2 = "hole2";
  static constexpr std::int32_t kEmptyFrame = 1;
  static constexpr rt::Point kHole1Point{316.55, -126.5};
  static constexpr rt::Point kHole2Point{316.55, 155.15};
  static constexpr double kHoleRadius = 150;
  // A key in a hole is kept this far to the right, out of sight.
  static constexpr double kAway = 2000;
  // The keys that open the door: this one in the upper hole, that one in
  // the lower.
  static constexpr const char* kUpperKey = "key3";
  static constexpr const char* kLowerKey = "key1";
  inline static const std::vector<std::uint32_t> kIntroPages{2, 3};

  // "key1" .. "key4".
  static std::string keyPath(int n) { return "key" + std::to_string(n); }
  // A key's data record.
  struct KeyData {
    std::int32_t keyFrame = 0;
  };

  KeyMinigame();

  // Both holes empty, the keys at their places and draggable.
  void enterStart(const Ptr& oldScreen) override;
  // The instructions, on every entry.
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;

  // The key in each hole; none when it is empty.
  const std::optional<std::string>& hole1Key() const { return _hole1Key; }
  const std::optional<std::string>& hole2Key() const { return _hole2Key; }

 protected:
  // A touch that begins on a filled hole takes its key out into the finger;
  // the rest of that touch drags the key.
  void onTouchDraggable(const std::string& path, const rt::gpu::Touch& touch) override;
  // The key goes into the hole it was dropped on.
  void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                   rt::Point target) override;
  // The new area's screen replaces the puzzle at once, without a sound.
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

  std::optional<std::string> _hole1Key, _hole2Key;

 private:
  // The hole's key and timeline for a hole's number (1 or 2).
  std::optional<std::string>& keyIn(int hole) { return hole == 1 ? _hole1Key : _hole2Key; }
  static const char* holeName(int hole) { return hole == 1 ? kHole1 : kHole2; }
  // Moves the key's live place along x (out of sight and back).
  void shiftKey(const std::string& key, double dx);
  void takeOut(int hole, const std::string& path, const rt::gpu::Touch& touch);
  void openDoor();

  // The touch that took a key out, while it lasts.
  std::optional<int> takeOutTouch_;
  bool opened_ = false;
};
