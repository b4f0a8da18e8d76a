#pragma once
#include <string>

namespace rt {

// A number as text in the shortest form that reads back to the same double,
// spelled as the runtime's scripting language does: "1.5", "-2", "NaN",
// "Infinity", "-Infinity", "1e+21", "1.2e-7", "0" for both zeros.
std::string numberToString(double value);

}  // namespace rt
