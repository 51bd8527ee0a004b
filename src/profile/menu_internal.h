#pragma once
// Helpers shared by the garage controller's source files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The pure rules of putting a car on stage.
// The option a family shows for a stored choice: the choice when it addresses the family,
// otherwise the first; -1 for an empty family.
inline int chosenIndex(int index, int count) {
  if (count <= 0) return -1;
  return index >= 0 && index < count ? index : 0;
}

// A caliper's local x: its wheel's local x over the wheel set's divisor.
inline float caliperX(float wheelX, float brakePos) {
  return wheelX / brakeDivisor(brakePos);
}

// Option `i`'s bought flag: this slot's stored key when there is one, otherwise the catalog's
// flag, so flags never leak from another slot of the same catalog car.
inline bool boughtFlag(std::optional<int> stored, size_t i, const std::vector<bool>& stock) {
  if (stored) return *stored != 0;
  return i < stock.size() && stock[i];
}

}  // namespace cs
