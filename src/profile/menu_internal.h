#pragma once
// Helpers shared by the garage controller's source files.

#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace cs {

// An index read from the store or held from an older catalog: outside [0, size) it reads as 0,
// with a log line.
inline int checkedIndex(int value, int size, std::string_view what) {
  if (value >= 0 && value < size) return value;
  log::warn("Garage: ", what, " ", value, " is outside 0..", size - 1, "; reading 0");
  return 0;
}

// A wheel set's caliper divisor; 0 (a set the scene left unset) counts as 1.
inline float brakeDivisor(float brakePos) {
  return brakePos == 0 ? 1.0f : brakePos;
}

}  // namespace cs
