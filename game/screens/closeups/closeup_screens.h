#pragma once
// The four close-ups: one detail of a main area at full size, entered by
// replacing that area's screen and left through the back button. All four
// render every layer once on entry and go straight to an area's screen when
// asked to walk (no walking sound, no transition). The cart plays the
// costume-head video once the player has read its page 12; the desk's
// papers can be pushed aside, so it is a minigame screen.
//
// Sections: the shared walk; the cart; the tent and the poster; the desk.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/area/area_screen.h"
#include "framework/screens/minigames/minigame_screen.h"
#include "game/zm_videos.h"

class ScreenManager;

// ---- The shared walk.

// The close-ups' and puzzles' walk: the area's screen replaces the one on
// show directly. Traced and nothing done without a manager or a screen.
void replaceByAreaScreen(ScreenManager* manager, const std::shared_ptr<Area>& newArea, const char* who);

// ---- The cart.

class CartCloseup : public AreaScreen {
 public:
  // The video shown once page 12 is left while the head piece is unfound.
  static constexpr const char* kHeadVideo = ZMVideos::COSTUME_HEAD;
  // The clue the video leads to, recorded by a marker of the pages after it.
  static constexpr std::uint32_t kHeadPieceClue = 19;
  static constexpr std::uint32_t kVideoPage = 12;
  static constexpr std::uint32_t kLastPage = 15;
  static const std::vector<std::uint32_t>& afterVideoPages();

  // The area's entry, every layer rendered; the video is due while the
  // head piece is unfound.
  void enterStart(const Ptr& oldScreen) override;
  // The area's arrival; back from a video, the pages after it open.
  void enterFinish(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

  bool shouldStartVideo() const { return _shouldStartVideo; }

 protected:
  // The hint flags, then page 12 (the video or the pages after it) and
  // page 15 (no more video in this stay).
  void handleExamine(std::uint32_t page) override;

  bool _shouldStartVideo = false;

 private:
  void startVideo();
};

// ---- The tent and the poster.

class TentCloseup : public AreaScreen {
 public:
  void enterStart(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;
};

class PosterCloseup : public AreaScreen {
 public:
  void enterStart(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;
};

// ---- The desk.

class DeskCloseup : public MinigameScreen {
 public:
  // The desk's sound folder.
  static constexpr const char* kAudioPath = "audio/closeups/desk/";
  static constexpr const char* kPaperSound = "paper desk ";
  static constexpr int kPaperSounds = 3;
  // The papers of the game layer: kPaperPrefix + 1 … kPapers.
  static constexpr const char* kPaperPrefix = "papers.paper";
  static constexpr int kPapers = 4;
  // The images under the papers and the pages a press on each opens.
  struct Reading {
    const char* path;
    std::vector<std::uint32_t> pages;
  };
  static const std::array<Reading, 3>& readings();
  static const std::vector<std::uint32_t>& entryPages();
  static const std::vector<std::uint32_t>& backgroundPages();
  static constexpr double kBoundsLeft = -500, kBoundsTop = -400, kBoundsWidth = 1000, kBoundsHeight = 800;

  static std::string paperPath(int n) { return kPaperPrefix + std::to_string(n); }
  static std::string paperSoundPath(int n);

  // The bounds, the base's entry, every layer rendered.
  void enterStart(const Ptr& oldScreen) override;
  // The base's arrival, the papers registered, pages 1 and 2.
  void enterFinish(const Ptr& oldScreen) override;
  // The base's departure (which also drops the game layer's touch
  // listeners), the papers forgotten.
  void exitStart(const Ptr& newScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  // A press while examining is on opens pages 22 and 23 by the tap
  // reaction, wherever it lands; in walk mode it ends walk mode.
  void onClickBackground(const std::string& path, const rt::gpu::Touch& touch) override;
  // The papers drag; a press on the letter, the card or the note opens its
  // pages at once.
  void onTouchDraggable(const std::string& path, const rt::gpu::Touch& touch) override;
  // A paper put down rustles (one of three sounds at random).
  void onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) override;
};
