#pragma once
// SaveSlot: one save slot as the title animation draws it on its save-slot
// page (docs/title.md). The widget drives the slot's timeline in the title's
// player and its delete button beside it:
//
//   label       shown for
//   "empty"     a slot without a record; a tap plays "create"
//   "create"    the creation animation; at its end (slot frame 20) ...
//   "newSaveUp" ... a created slot without a record yet; a tap opens it
//   "saveUp"    a slot with a record; a tap opens it
//
// Inside the slot, "slotNum" shows frame n, and with a record "challenges",
// "percentage" and "area" show the record's value + 1. Opening a slot takes
// two taps on an empty one (create, then open) and one on a slot with a
// record; each open is reported once through onLoad.
//
// Hold the widget in a std::shared_ptr: a listener of onLoad may drop it.
#include <memory>
#include <string>

#include "framework/data/save/save_data.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/core/signal.h"
#include "runtime/gpu/touch.h"

class SaveSlot : public std::enable_shared_from_this<SaveSlot> {
 public:
  static constexpr const char* LABEL_EMPTY = "empty";
  static constexpr const char* LABEL_CREATE = "create";
  static constexpr const char* LABEL_NEW_SAVE_UP = "newSaveUp";
  static constexpr const char* LABEL_SAVE_UP = "saveUp";
  // The slot timeline's frame that ends the creation animation.
  static constexpr int CREATED_FRAME = 20;

  SaveSlot(std::shared_ptr<VrimPlayer> player, std::string path, std::string deletePath, int number,
           std::shared_ptr<SaveData> record = nullptr);
  ~SaveSlot();
  SaveSlot(const SaveSlot&) = delete;
  SaveSlot& operator=(const SaveSlot&) = delete;

  // Open this slot; carries the slot number.
  rt::Signal<int> onLoad;
  // Ask to delete this slot; carries the slot number.
  rt::Signal<int> onDelete;

  // The slot turns empty after its record was deleted.
  void wipe();
  // Every listener of the widget goes; it does nothing more.
  void destroy();

  int number() const { return _number; }
  const std::string& path() const { return _path; }
  const std::string& deletePath() const { return _deletePath; }

 private:
  enum class Touches { None, Create, Start };

  void onTouch(const std::string& path, const rt::gpu::Touch& touch);
  void onCreate();
  void onCreated();
  void onStart();
  void showDeleteButton(bool shown);
  void listenForTouches(Touches what);
  std::string child(const char* name) const { return _path + "." + name; }

  std::shared_ptr<VrimPlayer> _player;
  std::string _path;
  std::string _deletePath;
  int _number;
  Touches _touches = Touches::None;
  bool _destroyed = false;
};
