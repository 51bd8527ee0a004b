#pragma once
// The vehicle package's global settings, shared by every car of every scene.

#include <string>

#include "platform/engine/input.h"

namespace cs::vehicle {

enum class ControllerType { Keyboard, Mobile };
enum class MobileController { TouchScreen, Gyro, SteeringWheel };

struct VehicleSettings {
  bool useAutomaticGear = true;
  ControllerType controllerType = ControllerType::Keyboard;
  MobileController mobileController = MobileController::TouchScreen;
  engine::Key changeCameraKey = engine::Key::C;
  bool dontUseAnyParticleEffects = false;
  // Keyboard and touch steering gets help holding a slide (the options' setting; off for a
  // steering wheel).
  bool counterSteerAssist = true;
  // The collision layer the cars are on (the camera looks through it).
  std::string vehicleLayer = "Vehicle";
  int vehicleLayerIndex = 9;

  static VehicleSettings& instance();
  // Back to the defaults (tests).
  static void reset();
};

}  // namespace cs::vehicle
