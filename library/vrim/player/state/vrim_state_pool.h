#pragma once
// A static pool of player states of one kind: filled with 100 new states the
// first time it is used, taken from the end, given back to the end. A state
// taken from the pool starts exactly like a new one. Pooled states are never
// freed, so a touch handler that outlives its state's use (a click that ends
// the player) still points at valid memory.
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class VrimStatePool {
 public:
  static constexpr std::size_t kInitialSize = 100;

  static std::unique_ptr<T> take() {
    auto& p = pool();
    if (p.empty()) return std::make_unique<T>();
    std::unique_ptr<T> s = std::move(p.back());
    p.pop_back();
    s->reset();
    return s;
  }
  static void give(std::unique_ptr<T> state) {
    if (state) pool().push_back(std::move(state));
  }
  static void giveAll(std::vector<std::unique_ptr<T>>& states) {
    for (auto& s : states) give(std::move(s));
    states.clear();
  }
  static std::size_t size() { return pool().size(); }

 private:
  static std::vector<std::unique_ptr<T>>& pool() {
    static std::vector<std::unique_ptr<T>> p = [] {
      std::vector<std::unique_ptr<T>> v;
      v.reserve(kInitialSize * 2);
      for (std::size_t i = 0; i < kInitialSize; ++i) v.push_back(std::make_unique<T>());
      return v;
    }();
    return p;
  }
};

// The pool operations of a pooled state class.
template <class T>
class VrimPooled {
 public:
  static std::unique_ptr<T> getFromPool() { return VrimStatePool<T>::take(); }
  static void returnToPool(std::unique_ptr<T> s) { VrimStatePool<T>::give(std::move(s)); }
  static void returnArrayToPool(std::vector<std::unique_ptr<T>>& states) { VrimStatePool<T>::giveAll(states); }
  static std::size_t poolSize() { return VrimStatePool<T>::size(); }
};
