#include "game/screens/title/save_slot.h"

#include "framework/audio/sfx.h"
#include "library/audio/audio.h"
#include "runtime/core/trace.h"

SaveSlot::SaveSlot(std::shared_ptr<VrimPlayer> player, std::string path, std::string deletePath, int number,
                   std::shared_ptr<SaveData> record)
    : _player(std::move(player)),
      _path(std::move(path)),
      _deletePath(std::move(deletePath)),
      _number(number) {
  if (!_player) {
    rt::trace("[SaveSlot.SaveSlot] no player for", _path);
    _destroyed = true;
    return;
  }
  // Every stop of the widget is forced: the slot may still stand on the
  // frame it showed the last time the page was built.
  _player->stopAtFrame(_number, child("slotNum"), true);
  if (record) {
    rt::trace("[SaveSlot.SaveSlot] HAS DATA", _path, record->challenges, record->percentage,
              record->areaCurrent);
    showDeleteButton(true);
    _player->stopAtLabel(LABEL_SAVE_UP, _path, true);
    _player->stopAtFrame(static_cast<std::int32_t>(record->challenges) + 1, child("challenges"), true);
    _player->stopAtFrame(static_cast<std::int32_t>(record->percentage) + 1, child("percentage"), true);
    // A slot saved before its first area shows frame 0 here: no area picture.
    _player->stopAtFrame(record->areaCurrent + 1, child("area"), true);
    listenForTouches(Touches::Start);
  } else {
    rt::trace("[SaveSlot.SaveSlot] NO DATA");
    _player->stopAtLabel(LABEL_EMPTY, _path, true);
    listenForTouches(Touches::Create);
    showDeleteButton(false);
  }
}

SaveSlot::~SaveSlot() { destroy(); }

void SaveSlot::listenForTouches(Touches what) {
  _touches = what;
  if (what == Touches::None) {
    _player->onTouch.remove(this);
    return;
  }
  _player->onTouch.add(
      this, [this](const std::string& path, const rt::gpu::Touch& touch) { onTouch(path, touch); });
}

void SaveSlot::onTouch(const std::string& path, const rt::gpu::Touch& touch) {
  // The player reports every touch on the title: only presses inside this
  // slot count.
  if (_destroyed || touch.phase != rt::gpu::TouchPhase::Began || !path.starts_with(_path)) return;
  if (_touches == Touches::Create)
    onCreate();
  else if (_touches == Touches::Start)
    onStart();
}

void SaveSlot::onCreate() {
  _player->playFromLabel(LABEL_CREATE, _path);
  _player->addFrameListener([this](const std::string&) { onCreated(); }, CREATED_FRAME, _path);
  listenForTouches(Touches::None);
  Audio::sfx->playShortAudioID(Sfx::CREATE_SAVE);
}

void SaveSlot::onCreated() {
  if (_destroyed) return;
  showDeleteButton(true);
  _player->stopAtLabel(LABEL_NEW_SAVE_UP, _path, true);
  listenForTouches(Touches::Start);
}

void SaveSlot::onStart() {
  // The title leaves at once and drops its widgets: this one lives until
  // the dispatch has returned.
  const auto keep = weak_from_this().lock();
  listenForTouches(Touches::None);
  onLoad.dispatch(_number);
}

void SaveSlot::showDeleteButton(bool shown) {
  if (shown) {
    _player->setButtonTouchListener(
        [this](const std::string&) {
          const auto keep = weak_from_this().lock();
          if (!_destroyed) onDelete.dispatch(_number);
        },
        _deletePath);
  } else {
    _player->setButtonTouchListener({}, _deletePath);
  }
  _player->setVisible(shown, _deletePath);
}

void SaveSlot::wipe() {
  if (_destroyed) return;
  showDeleteButton(false);
  _player->addFrameListener({}, CREATED_FRAME, _path);
  _player->stopAtLabel(LABEL_EMPTY, _path, true);
  listenForTouches(Touches::Create);
  Audio::sfx->playShortAudioID(Sfx::DELETE);
}

void SaveSlot::destroy() {
  if (_destroyed) return;
  _destroyed = true;
  _player->setButtonTouchListener({}, _deletePath);
  _player->addFrameListener({}, CREATED_FRAME, _path);
  listenForTouches(Touches::None);
  onLoad.removeAll();
  onDelete.removeAll();
}
