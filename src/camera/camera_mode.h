#pragma once
// The chase camera's views and the cycle the change-camera control steps through.

#include <cstdint>
#include <string_view>

namespace cs {

enum class CameraMode : int32_t {
  TPS = 0,
  STAT = 1,
  STATtwo = 2,
  FPS = 3,
  WHEEL = 4,
  FIXED = 5,
  CINEMATIC = 6,
  TOP = 7,
  Statthree = 8,
  TpsTwo = 9,
  TpsThree = 10,
};

inline constexpr int kCameraCycleLength = 8;

// The view at a cycle position 0..7; TPS for any other position.
CameraMode cycleMode(int position);
// The cycle position a view is drawn at, or -1 for the views outside the cycle.
int cyclePosition(CameraMode mode);
bool inCycle(int position);
std::string_view cameraModeName(CameraMode mode);
// The view of that name ("TPS", "FIXED", ...); false when there is none.
bool cameraModeFromName(std::string_view name, CameraMode& out);

}  // namespace cs
