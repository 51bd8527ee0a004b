/*
 * Translates camera views to and from their slot in the change-camera cycle and their text name.
 * Both slot lookups read one table, and the name search runs the naming switch for each view, so
 * neither pair can drift apart.
 */
#include "camera/camera_mode.h"

#include <array>

namespace cs {

namespace {

// Slots follow this order, not the enum values: slot 3 is TpsTwo, whose value is 9. WHEEL,
// CINEMATIC and TOP have no slot.
constexpr std::array<CameraMode, kCameraCycleLength> kCycle = {
    CameraMode::TPS, CameraMode::STAT,  CameraMode::STATtwo,  CameraMode::TpsTwo,
    CameraMode::FPS, CameraMode::FIXED, CameraMode::TpsThree, CameraMode::Statthree,
};

}  // namespace

bool inCycle(int position) {
  return position >= 0 && position < kCameraCycleLength;
}

CameraMode cycleMode(int position) {
  return inCycle(position) ? kCycle[static_cast<size_t>(position)] : CameraMode::TPS;
}

int cyclePosition(CameraMode mode) {
  for (size_t i = 0; i < kCycle.size(); ++i) {
    if (kCycle[i] == mode) return static_cast<int>(i);
  }
  return -1;
}

std::string_view cameraModeName(CameraMode mode) {
  switch (mode) {
    case CameraMode::TPS:
      return "TPS";
    case CameraMode::STAT:
      return "STAT";
    case CameraMode::STATtwo:
      return "STATtwo";
    case CameraMode::FPS:
      return "FPS";
    case CameraMode::WHEEL:
      return "WHEEL";
    case CameraMode::FIXED:
      return "FIXED";
    case CameraMode::CINEMATIC:
      return "CINEMATIC";
    case CameraMode::TOP:
      return "TOP";
    case CameraMode::Statthree:
      return "Statthree";
    case CameraMode::TpsTwo:
      return "TpsTwo";
    case CameraMode::TpsThree:
      return "TpsThree";
  }
  return "?";
}

// Relies on the enum running without gaps from 0 to TpsThree; a view added after that is not found
// until the loop bound moves. On failure `out` keeps its old value.
bool cameraModeFromName(std::string_view name, CameraMode& out) {
  for (int i = 0; i <= static_cast<int>(CameraMode::TpsThree); ++i) {
    auto mode = static_cast<CameraMode>(i);
    if (cameraModeName(mode) == name) {
      out = mode;
      return true;
    }
  }
  return false;
}

}  // namespace cs
