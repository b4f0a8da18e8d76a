// The close-ups, in sections: the shared walk; the cart; the tent and the
// poster; the desk.
#include "game/screens/closeups/closeup_screens.h"

#include "framework/data/game_data.h"
#include "framework/screens/video/video_screen.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

// ---- The shared walk.

void replaceByAreaScreen(ScreenManager* manager, const std::shared_ptr<Area>& newArea, const char* who) {
  // The tests run in this order so that newArea->screen is read only once newArea is known to
  // exist; the trace gives the area's name when there is one and a blank otherwise.
  if (!manager || !newArea || !newArea->screen) {
    rt::trace(who, "no screen to go to", newArea ? newArea->name : "");
    return;
  }
  manager->replaceScreen(newArea->screen);
}

// ---- The cart.

const std::vector<std::uint32_t>& CartCloseup::afterVideoPages() {
  // The list ends on kLastPage, so reading it through brings handleExamine to its page 15 branch.
  static const std::vector<std::uint32_t> pages{13, 14, kLastPage};
  return pages;
}

void CartCloseup::enterStart(const Ptr& oldScreen) {
  AreaScreen::enterStart(oldScreen);
  renderAll();
  const auto clue = GameData::clueList ? GameData::clueList->byID(kHeadPieceClue) : nullptr;
  // Decided afresh at every entry, the return from the video included. If the clue is still
  // unfound then, the flag is true again until page 15 is read. Without a clue list or the clue
  // itself no video is due, and page 12 leads straight to the later pages.
  _shouldStartVideo = clue && !clue->hasFound;
}

void CartCloseup::enterFinish(const Ptr& oldScreen) {
  AreaScreen::enterFinish(oldScreen);
  // The cast yields null for a null oldScreen, so arriving from nowhere opens no box. Any
  // VideoScreen counts, not just the one startVideo makes.
  if (!loadFailed() && dynamic_cast<const VideoScreen*>(oldScreen.get())) showExamineBox(afterVideoPages());
}

void CartCloseup::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByAreaScreen(screenManager, newArea, "[CartCloseup.handleWalkToNewArea]");
}

void CartCloseup::handleExamine(std::uint32_t page) {
  AreaScreen::handleExamine(page);
  if (page == kVideoPage) {
    if (_shouldStartVideo) {
      // Cleared before the swap, so a second report of page 12 takes the other branch instead of
      // starting a second video.
      _shouldStartVideo = false;
      startVideo();
    } else {
      showExamineBox(afterVideoPages());
    }
  } else if (page == kLastPage) {
    // Covers a player who reached the last page: going back to page 12 in the same stay now opens
    // 13, 14 and 15 at once.
    _shouldStartVideo = false;
  }
}

void CartCloseup::startVideo() {
  if (!screenManager) return;
  // Page 12 may not end its box: the pages still to come are dropped with
  // the box, which leaves the display before the video starts, so that no
  // page of it shows or takes a click over the video. The video's return
  // shows the pages that follow it.
  if (_examineBox && _examineBox->isOpen()) {
    rt::trace("[CartCloseup.startVideo] the box still had pages; they are dropped for the video");
    // The graphic is detached while the box still exists; destroy comes after.
    if (_examineBoxGraphic)
      if (auto parent = _examineBoxGraphic->parentShared()) parent->removeChild(_examineBoxGraphic);
    _examineBox->destroy();
  }
  // This screen passes itself as the one to follow the video, so enterFinish later receives a
  // VideoScreen as oldScreen and opens the pages.
  screenManager->replaceScreen(std::make_shared<VideoScreen>(kHeadVideo, shared_from_this()));
}

// ---- The tent and the poster.

void TentCloseup::enterStart(const Ptr& oldScreen) {
  AreaScreen::enterStart(oldScreen);
  renderAll();
}

void TentCloseup::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByAreaScreen(screenManager, newArea, "[TentCloseup.handleWalkToNewArea]");
}

void PosterCloseup::enterStart(const Ptr& oldScreen) {
  AreaScreen::enterStart(oldScreen);
  renderAll();
}

void PosterCloseup::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByAreaScreen(screenManager, newArea, "[PosterCloseup.handleWalkToNewArea]");
}

// ---- The desk.

const std::array<DeskCloseup::Reading, 3>& DeskCloseup::readings() {
  // Pages 3 to 21 are split without gap or overlap; 1 and 2 belong to the entry, 22 and 23 to the
  // background. A new page must keep to one list.
  static const std::array<Reading, 3> list{{{"letter", {3, 4, 5, 6, 7, 8, 9, 10}},
                                            {"card", {11, 12}},
                                            {"note", {13, 14, 15, 16, 17, 18, 19, 20, 21}}}};
  return list;
}

const std::vector<std::uint32_t>& DeskCloseup::entryPages() {
  static const std::vector<std::uint32_t> pages{1, 2};
  return pages;
}

const std::vector<std::uint32_t>& DeskCloseup::backgroundPages() {
  static const std::vector<std::uint32_t> pages{22, 23};
  return pages;
}

std::string DeskCloseup::paperSoundPath(int n) {
  // For n = 2 this gives "audio/closeups/desk/paper desk 2.mp3"; n runs from 1 to kPaperSounds.
  return std::string(kAudioPath) + kPaperSound + std::to_string(n) + ".mp3";
}

void DeskCloseup::enterStart(const Ptr& oldScreen) {
  // Set ahead of the base's entry, so the bounds are in place when it runs. They span -500 to 500
  // across and -400 to 400 down, centred on the origin.
  _bounds = rt::Rectangle{kBoundsLeft, kBoundsTop, kBoundsWidth, kBoundsHeight};
  MinigameScreen::enterStart(oldScreen);
  renderAll();
}

void DeskCloseup::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed()) return;
  // Registers "papers.paper1" to "papers.paper4"; exitStart removes the same four paths, so the
  // two loops must stay in step.
  for (int n = 1; n <= kPapers; ++n) addDraggable(paperPath(n), std::nullopt, {}, true);
  showExamineBox(entryPages());
}

void DeskCloseup::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  for (int n = 1; n <= kPapers; ++n) removeDraggable(paperPath(n));
}

void DeskCloseup::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByAreaScreen(screenManager, newArea, "[DeskCloseup.handleWalkToNewArea]");
}

void DeskCloseup::onClickBackground(const std::string& /*path*/, const rt::gpu::Touch& touch) {
  if (touch.phase != rt::gpu::TouchPhase::Began) return;
  if (_examinesEnabled) {
    // The tap's place is measured in the back player's graphic, so without that player there is
    // nothing to measure against and the press is dropped.
    if (!_backPlayer) return;
    handleTouchScreen(backgroundPages(), touch.getLocation(*_backPlayer->graphic));
  } else if (_selectingMove) {
    setSelectingMove(false);
  }
}

void DeskCloseup::onTouchDraggable(const std::string& path, const rt::gpu::Touch& touch) {
  // The base gets every phase, or dragging would stall after the press; the pages below open on
  // the press alone.
  MinigameScreen::onTouchDraggable(path, touch);
  if (touch.phase != rt::gpu::TouchPhase::Began) return;
  for (const Reading& r : readings()) {
    // Compares text, not pointers, and needs the whole path to match, so a press on a paper finds
    // no reading and only drags.
    if (path == r.path) {
      showExamineBox(r.pages);
      return;
    }
  }
}

void DeskCloseup::onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) {
  MinigameScreen::onReleaseDragable(image, path);
  // The draw is 0 to 2, and adding 1 matches the file numbers 1 to 3.
  if (Audio::sfx) Audio::sfx->playShortAudioFile(paperSoundPath(rt::random().nextInt(kPaperSounds) + 1));
}
