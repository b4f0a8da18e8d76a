#pragma once
// CentralBox: the paged text box in the middle of the screen, made over an
// examine-box clip that its owner borrows from a loaded box movie. The owner
// puts the clip on display, makes one box each time its screen is entered,
// and destroys it (then returns the clip to its movie) when the screen
// leaves.
//
// So far the box only holds what it is made with; turning pages, speech and
// fact markers come with the box's own behaviour.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display_object.h"

class CentralBox {
 public:
  // Called with the number of a page the player has moved on from.
  using PageHandler = std::function<void(std::uint32_t page)>;
  // Called when the last page has been dismissed.
  using EndHandler = std::function<void()>;

  // examineAudio: the speech clip name of each page, at page - 1 ("" is
  // silent); examineAudioPath: the folder of those clips, ending in "/".
  CentralBox(rt::display::DisplayObjectPtr clip, std::vector<std::string> examineAudio,
             std::string examineAudioPath, PageHandler pageHandler, EndHandler endHandler);

  // The owner's screen has arrived.
  void enable();
  // The owner's screen starts to leave.
  void disable();
  // Ends the box's use: it lets go of the clip, the names and the handlers.
  void destroy();

  // The outer clip the box was made over; none once destroyed.
  const rt::display::DisplayObjectPtr& clip() const { return clip_; }
  bool destroyed() const { return destroyed_; }

 private:
  rt::display::DisplayObjectPtr clip_;
  std::vector<std::string> examineAudio_;
  std::string examineAudioPath_;
  PageHandler pageHandler_;
  EndHandler endHandler_;
  bool destroyed_ = false;
};
