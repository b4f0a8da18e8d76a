#pragma once
// shuffleArray: a new array with the same elements in random order (every
// order equally likely, drawn from rt::random()); the input is unchanged.
#include <cstddef>
#include <vector>

#include "runtime/core/random.h"

template <class T>
std::vector<T> shuffleArray(const std::vector<T>& input) {
  std::vector<T> rest = input;
  std::vector<T> out;
  out.reserve(rest.size());
  while (!rest.empty()) {
    auto i = static_cast<std::size_t>(rt::random().next() * static_cast<double>(rest.size()));
    if (i >= rest.size()) i = rest.size() - 1;
    out.push_back(std::move(rest[i]));
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return out;
}
