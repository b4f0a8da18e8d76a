#include "framework/screens/area/central_box.h"

CentralBox::CentralBox(rt::display::DisplayObjectPtr clip, std::vector<std::string> examineAudio,
                       std::string examineAudioPath, PageHandler pageHandler, EndHandler endHandler)
    : clip_(std::move(clip)),
      examineAudio_(std::move(examineAudio)),
      examineAudioPath_(std::move(examineAudioPath)),
      pageHandler_(std::move(pageHandler)),
      endHandler_(std::move(endHandler)) {}

void CentralBox::enable() {}

void CentralBox::disable() {}

void CentralBox::destroy() {
  destroyed_ = true;
  clip_.reset();
  examineAudio_.clear();
  examineAudioPath_.clear();
  pageHandler_ = nullptr;
  endHandler_ = nullptr;
}
