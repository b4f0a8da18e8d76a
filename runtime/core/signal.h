#pragma once
// Signal<Args...>: a list of listeners called in the order they were added.
//
// Listeners have an identity (a key) so that adding the same listener twice
// keeps one and removing it by the same key works:
//   - add(obj, &T::method) keys on the object and the member function;
//   - add(key, fn) keys on any pointer the caller chooses (often `this`);
//   - add(fn) gives a fresh key and returns it.
// Changing the list during a dispatch is safe: a listener removed during a
// dispatch is not called later in it; one added during a dispatch is first
// called by the next dispatch. Steady-state dispatch allocates nothing.
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

struct SlotKey {
  const void* object = nullptr;
  std::uintptr_t method[2] = {0, 0};
  friend bool operator==(const SlotKey&, const SlotKey&) = default;
};

template <class T, class M>
SlotKey makeSlotKey(const T* object, M method) {
  static_assert(sizeof(M) <= sizeof(SlotKey::method));
  SlotKey key;
  key.object = object;
  std::memcpy(key.method, &method, sizeof(M));
  return key;
}

inline SlotKey makeSlotKey(const void* object) {
  SlotKey key;
  key.object = object;
  return key;
}

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Member-function listener, keyed by (object, method).
  template <class T>
  void add(T* object, void (T::*method)(Args...)) {
    add(makeSlotKey(object, method), [object, method](Args... args) { (object->*method)(args...); });
  }
  template <class T>
  void remove(T* object, void (T::*method)(Args...)) {
    remove(makeSlotKey(object, method));
  }

  // Listener keyed by a caller-chosen pointer.
  void add(const void* key, Fn fn) { add(makeSlotKey(key), std::move(fn)); }
  void remove(const void* key) { remove(makeSlotKey(key)); }

  // Listener with a fresh key, returned for removal.
  SlotKey add(Fn fn) {
    SlotKey key;
    key.method[0] = ++nextAnonymous_;
    key.method[1] = 0xA11 /* marks anonymous keys */;
    add(key, std::move(fn));
    return key;
  }

  void add(const SlotKey& key, Fn fn) {
    if (!fn) return;
    for (auto& s : slots_) {
      if (s.live && s.key == key) return;  // already listening: keep one
    }
    slots_.push_back(Slot{key, std::move(fn), true});
  }

  void remove(const SlotKey& key) {
    for (auto& s : slots_) {
      if (s.live && s.key == key) {
        s.live = false;
        dirty_ = true;
      }
    }
    compactIfIdle();
  }

  bool has(const SlotKey& key) const {
    for (auto& s : slots_)
      if (s.live && s.key == key) return true;
    return false;
  }
  bool has(const void* key) const { return has(makeSlotKey(key)); }
  template <class T>
  bool has(T* object, void (T::*method)(Args...)) const {
    return has(makeSlotKey(object, method));
  }

  void removeAll() {
    for (auto& s : slots_) s.live = false;
    dirty_ = true;
    compactIfIdle();
  }

  std::size_t count() const {
    std::size_t n = 0;
    for (auto& s : slots_) n += s.live ? 1 : 0;
    return n;
  }
  bool empty() const { return count() == 0; }

  void dispatch(Args... args) {
    const std::size_t n = slots_.size();  // listeners added now wait for the next dispatch
    ++depth_;
    for (std::size_t i = 0; i < n; ++i) {
      if (!slots_[i].live || !slots_[i].fn) continue;
      // The listener may add listeners (the vector may move) or re-enter this
      // dispatch, so the function is moved out for the call and put back.
      Fn local = std::move(slots_[i].fn);
      local(args...);
      if (!slots_[i].fn) slots_[i].fn = std::move(local);
    }
    --depth_;
    compactIfIdle();
  }

 private:
  struct Slot {
    SlotKey key;
    Fn fn;
    bool live;
  };

  void compactIfIdle() {
    if (depth_ > 0 || !dirty_) return;
    std::erase_if(slots_, [](const Slot& s) { return !s.live; });
    dirty_ = false;
  }

  std::vector<Slot> slots_;
  int depth_ = 0;
  bool dirty_ = false;
  inline static std::uintptr_t nextAnonymous_ = 0;
};

}  // namespace rt
