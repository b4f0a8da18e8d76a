#pragma once
// averageArray: the sum of the numbers, each taken as a real number, divided
// by their count; not-a-number (0 / 0) for none.
#include <cstddef>

template <class Numbers>
double averageArray(const Numbers& values) {
  double sum = 0;
  std::size_t count = 0;
  for (const auto& v : values) {
    sum += static_cast<double>(v);
    ++count;
  }
  return sum / static_cast<double>(count);
}
