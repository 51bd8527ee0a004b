#pragma once
// Range checks for stored values that the game turns into counts, indices or whole seconds: a
// store edited by hand or written by an older build must not break the game.

#include <cmath>
#include <string_view>

#include "platform/core/log.h"

namespace cs {

// The most cars (and slots) a garage holds; a stored count beyond it is read as this.
inline constexpr int kMaxGarageCars = 100;
// The longest round the options screen can set is 140 s; a stored round time above an hour, or
// below zero, is not one the game wrote.
inline constexpr float kMaxRoundSeconds = 3600;

// `value` when it is a number in [lo, hi]; `fallback` (with a log line) otherwise.
inline float checkedStoredFloat(float value, float lo, float hi, float fallback,
                                std::string_view what) {
  if (std::isfinite(value) && value >= lo && value <= hi) return value;
  log::warn("Store: ", what, " ", value, " is outside ", lo, "..", hi, "; reading ", fallback);
  return fallback;
}

// A stored count held to [lo, hi], with a log line when it was outside.
inline int clampedStoredCount(int value, int lo, int hi, std::string_view what) {
  if (value >= lo && value <= hi) return value;
  int held = value < lo ? lo : hi;
  log::warn("Store: ", what, " ", value, " is outside ", lo, "..", hi, "; reading ", held);
  return held;
}

}  // namespace cs
