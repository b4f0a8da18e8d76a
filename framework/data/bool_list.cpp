/*
 * Holds the list operations that fill, grow and count the flags.
 */
#include "framework/data/bool_list.h"

#include <algorithm>

BoolList BoolList::filled(std::size_t n, bool value) {
  BoolList list;
  list.entries_.assign(n, value ? State::True : State::False);
  return list;
}

void BoolList::set(std::size_t index, bool value) {
  // On an empty list, set(3) makes four entries, of which 0 to 2 stay Unset.
  if (index >= entries_.size()) entries_.resize(index + 1, State::Unset);
  entries_[index] = value ? State::True : State::False;
}

std::size_t BoolList::countTrue(std::size_t limit) const {
  auto end = entries_.begin() + static_cast<std::ptrdiff_t>(std::min(limit, entries_.size()));
  return static_cast<std::size_t>(std::count(entries_.begin(), end, State::True));
}
