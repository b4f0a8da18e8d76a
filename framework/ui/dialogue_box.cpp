#include "framework/ui/dialogue_box.h"

#include "library/assets/asset_manager.h"
#include "runtime/core/trace.h"
#include "runtime/display/text_field.h"

namespace {
using rt::display::Event;
using rt::display::EventType;
}  // namespace

std::shared_ptr<DialogueBox> DialogueBox::create(std::string message, Callback yes, Callback no,
                                                 std::any argument, bool yesNoShown) {
  std::shared_ptr<DialogueBox> box(
      new DialogueBox(std::move(message), std::move(yes), std::move(no), std::move(argument), yesNoShown));
  box->startLoad();
  return box;
}

DialogueBox::DialogueBox(std::string message, Callback yes, Callback no, std::any argument, bool yesNoShown)
    : graphic(rt::display::Sprite::create()),
      _message(std::move(message)),
      _yes(std::move(yes)),
      _no(std::move(no)),
      _argument(std::move(argument)),
      _yesNo(yesNoShown) {}

// A box whose movie never came leaves no empty sprite behind.
DialogueBox::~DialogueBox() { close(); }

std::string DialogueBox::moviePath() {
  return AssetManager::moviePath(std::string("menus/") + MOVIE_STEM);
}

void DialogueBox::startLoad() {
  std::weak_ptr<DialogueBox> weak = weak_from_this();
  graphic->addEventListener(EventType::Removed, this, [weak](Event& e) {
    auto self = weak.lock();
    if (self && e.target == self->graphic.get()) self->close();
  });
  // The load holds the box until its movie has come; a movie that never
  // comes lets it go.
  AssetManager::loadImage(
      moviePath(), [self = shared_from_this()](const auto& loader, const auto&) { self->onLoad(loader); });
}

void DialogueBox::onLoad(const std::shared_ptr<rt::display::Loader>& loader) {
  if (_closed) {
    if (loader) loader->unloadAndStop();
    return;
  }
  rt::trace("[DialogueBox.onLoad]");
  _loader = loader;
  auto content = loader ? loader->content() : nullptr;
  _box = content ? std::dynamic_pointer_cast<rt::display::MovieClip>(content->getChildAt(0)) : nullptr;
  if (!_box) {
    rt::trace("[DialogueBox.onLoad] the movie holds no box clip", moviePath());
    return;
  }
  graphic->addChild(_box);
  _box->gotoAndStop(_yesNo ? FRAME_YES_NO : FRAME_OK);
  if (auto text = _box->child<rt::display::TextField>("message"))
    text->setHtmlText(_message);
  else
    rt::trace("[DialogueBox.onLoad] no text field \"message\"");
  listenTo("yesButton", &DialogueBox::onClickYes);
  listenTo("noButton", &DialogueBox::onClickNo);
  listenTo("okButton", &DialogueBox::onClickYes);
  _self = shared_from_this();
}

void DialogueBox::listenTo(const char* buttonName, void (DialogueBox::*handler)(Event&)) {
  auto button = _box->getChildByName(buttonName);
  if (!button) return;
  button->addEventListener(EventType::Click, this, [this, handler](Event& e) { (this->*handler)(e); });
  _buttons.push_back(std::move(button));
}

void DialogueBox::onClickYes(Event& e) { answer(e, &DialogueBox::_yes); }

void DialogueBox::onClickNo(Event& e) {
  rt::trace("[DialogueBox.onClickNo]");
  answer(e, &DialogueBox::_no);
}

void DialogueBox::answer(Event& e, Callback DialogueBox::*which) {
  e.stopPropagation();
  if (_closed) return;
  const auto keep = shared_from_this();  // the callback may let the box go
  // Taken out first: the callback may close the box (by clearing its layer),
  // which drops the callbacks.
  Callback callback = this->*which;
  const std::any argument = _argument;
  if (callback) callback(argument);
  close();
}

void DialogueBox::close() {
  if (_closed) return;
  _closed = true;
  graphic->removeEventListener(EventType::Removed, this);
  for (const auto& b : _buttons) b->removeEventListener(EventType::Click, this);
  _buttons.clear();
  if (_box) graphic->removeChild(_box);
  // The layer may have been emptied already (the screen stack was cleared).
  if (auto parent = graphic->parentShared()) parent->removeChild(graphic);
  if (_loader) _loader->unloadAndStop();
  _loader.reset();
  _box.reset();
  _yes = nullptr;
  _no = nullptr;
  _argument.reset();
  // Let go last, when this function leaves: it may be the last reference.
  const std::shared_ptr<DialogueBox> last = std::move(_self);
}
