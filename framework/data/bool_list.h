#pragma once
// BoolList: a list of flags indexed from 0 that remembers which entries were
// ever written. An entry never written reads false, like an entry past the
// end; writing past the end grows the list and leaves the entries between
// unwritten. The save format stores unwritten entries as absent, so a list
// restored from a slot is the same list, gaps included.
#include <cstddef>
#include <cstdint>
#include <vector>

class BoolList {
 public:
  BoolList() = default;
  // n entries, each written with `value`.
  static BoolList filled(std::size_t n, bool value = false);

  // false for an entry never written or past the end.
  bool get(std::size_t index) const {
    return index < entries_.size() && entries_[index] == State::True;
  }
  bool operator[](std::size_t index) const { return get(index); }
  // Writes one entry, growing the list when the index is past its end.
  void set(std::size_t index, bool value = true);
  // The entry was written (with true or false).
  bool isSet(std::size_t index) const {
    return index < entries_.size() && entries_[index] != State::Unset;
  }
  // One past the last entry ever written.
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The true entries below `limit`.
  std::size_t countTrue(std::size_t limit = SIZE_MAX) const;
  void clear() { entries_.clear(); }

  bool operator==(const BoolList& other) const = default;

 private:
  enum class State : std::uint8_t { Unset, False, True };
  std::vector<State> entries_;
};
