#pragma once
// CentralBox: the paged text box in the middle of the screen - examine texts
// in areas, close-ups and puzzles, the remarks and hints of the deduction
// screen. It steps through a list of page numbers (frames of its page clip,
// from 1): each page is shown, its speech clip plays on the speech track and
// the fact marker it carries (the page's first child) goes to
// GameData::handleUpdate. The owner hears of a page once the player has moved
// on from it and the next page (or the end) is on screen, and of the end when
// the box closes: the end handler first, then the page handler with the last
// page.
//
//   auto box = std::make_shared<CentralBox>(clip, names, "audio/examine/Dock/",
//                                           [](std::uint32_t page) { ... }, [] { ... });
//   vectorView->addChild(clip);   // the owner puts the clip on display
//   box->show({13, 14, 15});
//
// The clip holds "centralBox" (the page clip, no pointer input) and "next"
// (the button that moves on). The owner borrows the clip from its loaded
// movie, puts it on display before show, destroys the box when its screen
// leaves and returns the clip to its movie. A box is made each time its
// screen is entered. docs/area-screen.md has the order of the steps.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display_object.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/types.h"
#include "runtime/sound/sound.h"

class CentralBox : public std::enable_shared_from_this<CentralBox> {
 public:
  // Called with the number of a page the player has moved on from.
  using PageHandler = std::function<void(std::uint32_t page)>;
  // Called when the last page has been dismissed.
  using EndHandler = std::function<void()>;

  // examineAudio: the speech clip name of each page, at page - 1 ("" is
  // silent); examineAudioPath: the folder of those clips, ending in "/".
  // Takes the clip's children "centralBox" and "next", turns the page clip's
  // pointer input off and stops it at frame 1.
  CentralBox(rt::display::DisplayObjectPtr clip, std::vector<std::string> examineAudio,
             std::string examineAudioPath, PageHandler pageHandler, EndHandler endHandler);
  ~CentralBox();
  CentralBox(const CentralBox&) = delete;
  CentralBox& operator=(const CentralBox&) = delete;

  // The page clip (none when the clip lacks it or once destroyed).
  const std::shared_ptr<rt::display::MovieClip>& graphic() const { return centralBox_; }
  // Listens to the next button, takes a copy of the pages and shows the
  // first. An empty list closes the box at once (the handler hears 0).
  void show(const std::vector<std::uint32_t>& pages);
  // The owner's screen has arrived. Nothing to do.
  void enable();
  // The owner's screen starts to leave: the speech stops.
  void disable();
  // Ends the box's use: it stops listening and lets go of the clip, the
  // button, the pages, the names, the channel and the handlers.
  void destroy();
  // Moves on: the next page, or the end. The next button's click handler
  // (with its event) and the first step of show (without one).
  void nextFrame(rt::display::Event* click = nullptr);

  // The outer clip the box was made over; none once destroyed.
  const rt::display::DisplayObjectPtr& clip() const { return clip_; }
  const rt::display::DisplayObjectPtr& nextButton() const { return next_; }
  // The page on screen; 0 while the box is closed.
  std::uint32_t currentPage() const { return currentPage_; }
  // The pages still to come.
  const std::deque<std::uint32_t>& pagesLeft() const { return pages_; }
  // Shown and listening to the next button.
  bool isOpen() const { return listening_; }
  // The speech clip playing (none when silent).
  const std::shared_ptr<rt::sound::Channel>& speech() const { return speech_; }
  bool destroyed() const { return destroyed_; }

 private:
  void listen();
  void stopListening();
  void stopSpeech();
  void playSpeech(std::uint32_t page);
  void showPage(std::uint32_t page);
  void close();

  rt::display::DisplayObjectPtr clip_;
  std::shared_ptr<rt::display::MovieClip> centralBox_;
  rt::display::DisplayObjectPtr next_;
  // What takes the clicks: the next button, or the whole clip when it has
  // none (so a damaged movie never leaves a box that cannot be closed).
  rt::display::DisplayObjectPtr clickTarget_;
  std::uint32_t currentPage_ = 0;
  std::deque<std::uint32_t> pages_;
  std::vector<std::string> examineAudio_;
  std::string examineAudioPath_;
  std::shared_ptr<rt::sound::Channel> speech_;
  PageHandler pageHandler_;
  EndHandler endHandler_;
  bool listening_ = false;
  bool destroyed_ = false;
};
