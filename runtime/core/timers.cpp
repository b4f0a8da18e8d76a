/*
 * Holds callbacks in a map by id and their due times in a heap with the earliest on top.
 * Cancelling erases only the map entry; runDue skips the stale heap item when it surfaces. Ids
 * rise with each setTimeout, so they order equal times and reveal which delays were set during a
 * run.
 */
#include "runtime/core/timers.h"

#include "runtime/core/clock.h"

namespace rt {

TimerHandle Timers::setTimeout(double ms, std::function<void()> fn, LifeToken owner) {
  TimerHandle h{++nextId_};
  // An owner was given when the token shares a control block (even expired).
  const bool owned = owner.owner_before(LifeToken{}) || LifeToken{}.owner_before(owner);
  entries_.emplace(h.id, Entry{std::move(fn), std::move(owner), owned});
  queue_.push(Due{clock().nowMs() + (ms > 0 ? ms : 0), h.id});
  return h;
}

void Timers::cancel(TimerHandle& handle) {
  entries_.erase(handle.id);
  handle.id = 0;
}

bool Timers::pending(TimerHandle handle) const { return entries_.count(handle.id) != 0; }

void Timers::runDue(double nowMs) {
  const std::uint64_t lastId = nextId_;  // delays set during this run wait
  std::vector<Due> later;
  while (!queue_.empty() && queue_.top().at <= nowMs) {
    Due d = queue_.top();
    queue_.pop();
    if (d.id > lastId) {
      // Put back only after the loop; pushed now, a due item would be popped again without end.
      later.push_back(d);
      continue;
    }
    auto it = entries_.find(d.id);
    if (it == entries_.end()) continue;  // cancelled
    // Taken out of the map before the call, so the callback can set, cancel or clear timers
    // freely.
    Entry e = std::move(it->second);
    entries_.erase(it);
    if (e.owned && e.owner.expired()) continue;  // its owner is gone
    if (e.fn) e.fn();
  }
  for (const Due& d : later) queue_.push(d);
}

void Timers::clear() {
  entries_.clear();
  queue_ = {};
}

Timers& timers() {
  static Timers t;
  return t;
}

TimerHandle setTimeout(double ms, std::function<void()> fn, LifeToken owner) {
  return timers().setTimeout(ms, std::move(fn), std::move(owner));
}

void clearTimeout(TimerHandle& handle) { timers().cancel(handle); }

}  // namespace rt
