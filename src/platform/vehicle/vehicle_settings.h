#pragma once
// The vehicle package's settings, shared by every car of every scene of one engine.

#include <string>

#include "platform/engine/input.h"

namespace cs::engine {
class Engine;
}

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

  // The engine's settings: an engine service, made with the defaults on first use.
  static VehicleSettings& of(engine::Engine& engine);
};

}  // namespace cs::vehicle
