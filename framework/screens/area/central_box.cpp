#include "framework/screens/area/central_box.h"

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "library/audio/audio.h"
#include "runtime/core/trace.h"

using rt::display::EventType;

CentralBox::CentralBox(rt::display::DisplayObjectPtr clip, std::vector<std::string> examineAudio,
                       std::string examineAudioPath, PageHandler pageHandler, EndHandler endHandler)
    : clip_(std::move(clip)),
      examineAudio_(std::move(examineAudio)),
      examineAudioPath_(std::move(examineAudioPath)),
      pageHandler_(std::move(pageHandler)),
      endHandler_(std::move(endHandler)) {
  if (auto* outer = dynamic_cast<rt::display::DisplayObjectContainer*>(clip_.get())) {
    centralBox_ = outer->child<rt::display::MovieClip>("centralBox");
    next_ = outer->getChildByName("next");
  }
  if (centralBox_) {
    centralBox_->setMouseEnabled(false);
    centralBox_->setMouseChildren(false);
    centralBox_->gotoAndStop(1);
  } else {
    rt::trace("[CentralBox] the box clip has no page clip \"centralBox\"; its pages show nothing");
  }
  clickTarget_ = next_ ? next_ : clip_;
  if (!next_) rt::trace("[CentralBox] the box clip has no \"next\" button; the whole box moves on");
}

CentralBox::~CentralBox() { stopListening(); }

void CentralBox::show(const std::vector<std::uint32_t>& pages) {
  if (destroyed_) return;
  listen();
  pages_.assign(pages.begin(), pages.end());
  nextFrame();
}

void CentralBox::enable() {}

void CentralBox::disable() { stopSpeech(); }

void CentralBox::destroy() {
  stopListening();
  destroyed_ = true;
  clip_.reset();
  centralBox_.reset();
  next_.reset();
  clickTarget_.reset();
  pages_.clear();
  examineAudio_.clear();
  examineAudioPath_.clear();
  speech_.reset();
  pageHandler_ = nullptr;
  endHandler_ = nullptr;
}

void CentralBox::nextFrame(rt::display::Event* click) {
  if (destroyed_) return;
  if (click) {
    click->stopPropagation();
    Audio::sfx->playShortAudioID(Sfx::CLICK);
  }
  // A handler may let go of the box (its screen leaves at once): the box
  // stays alive to the end of the step and does nothing more once destroyed.
  const auto keep = weak_from_this().lock();
  if (pages_.empty()) {
    close();
    return;
  }
  const std::uint32_t previous = currentPage_;
  currentPage_ = pages_.front();
  pages_.pop_front();
  showPage(currentPage_);
  // The page left is reported once the next one shows and speaks, so a
  // handler that leaves the screen silences it through disable.
  const PageHandler pageHandler = pageHandler_;  // destroy may clear the member during the call
  if (previous != 0 && pageHandler) pageHandler(previous);
}

void CentralBox::showPage(std::uint32_t page) {
  if (centralBox_) {
    centralBox_->gotoAndStop(static_cast<int>(page));
    // A marker is found (saved, with its sound) or, when known, hidden.
    GameData::handleUpdate(centralBox_->getChildAt(0));
  }
  stopSpeech();
  playSpeech(page);
}

void CentralBox::close() {
  if (clip_) {
    if (auto parent = clip_->parentShared()) parent->removeChild(clip_);
  }
  stopListening();
  pages_.clear();
  stopSpeech();
  // The end handler runs before the last page's handler: the owner restores
  // its screen first, and the last page's handler may then leave it.
  const PageHandler pageHandler = pageHandler_;
  const EndHandler endHandler = endHandler_;
  if (endHandler) endHandler();
  if (destroyed_) return;
  const std::uint32_t last = currentPage_;
  currentPage_ = 0;
  if (pageHandler) pageHandler(last);
}

void CentralBox::listen() {
  if (!clickTarget_) return;
  // Keyed by the box: a second show while open keeps one listener.
  clickTarget_->addEventListener(EventType::Click, this, [this](rt::display::Event& e) { nextFrame(&e); });
  listening_ = true;
}

void CentralBox::stopListening() {
  if (clickTarget_) clickTarget_->removeEventListener(EventType::Click, this);
  listening_ = false;
}

void CentralBox::stopSpeech() {
  if (speech_) speech_->stop();
  speech_.reset();
}

void CentralBox::playSpeech(std::uint32_t page) {
  if (page == 0 || page > examineAudio_.size() || !Audio::speech) return;
  const std::string& name = examineAudio_[page - 1];
  if (name.empty()) return;
  speech_ = Audio::speech->playShortAudioFile(examineAudioPath_ + name + ".mp3");
}
