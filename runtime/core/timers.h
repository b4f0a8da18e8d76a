#pragma once
// One-shot delays. Due callbacks run on the frame thread, in due order (equal
// times run in the order they were set), when the frame loop calls runDue.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "runtime/core/lifetime.h"

namespace rt {

struct TimerHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Timers {
 public:
  // Calls fn once, `ms` milliseconds from now (0 or less: at the next runDue).
  TimerHandle setTimeout(double ms, std::function<void()> fn, LifeToken owner = {});
  // Cancels a pending delay; a handle that has run or is unknown is ignored.
  void cancel(TimerHandle& handle);
  bool pending(TimerHandle handle) const;
  // Runs every delay due at or before nowMs. Delays set by a callback with a
  // zero delay wait for the next call.
  void runDue(double nowMs);
  std::size_t size() const { return entries_.size(); }
  void clear();

 private:
  struct Entry {
    std::function<void()> fn;
    LifeToken owner;
    bool owned;
  };
  struct Due {
    double at;
    std::uint64_t id;
    bool operator>(const Due& o) const { return at != o.at ? at > o.at : id > o.id; }
  };
  std::priority_queue<Due, std::vector<Due>, std::greater<Due>> queue_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t nextId_ = 0;
};

// The program's timers, read against rt::clock().
Timers& timers();
TimerHandle setTimeout(double ms, std::function<void()> fn, LifeToken owner = {});
void clearTimeout(TimerHandle& handle);

}  // namespace rt
