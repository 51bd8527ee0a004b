#pragma once
// The player's driving input: keyboard (arrows or WASD, space for the handbrake, E and Q or
// shift and control for manual gears), a pad (the frontend writes it into the named axes) and
// the on-screen controls of the mobile control types.

#include "platform/engine/component.h"
#include "platform/vehicle/vehicle_input.h"

namespace cs::vehicle {

// State of the on-screen driving controls, set by their buttons and wheel.
class MobileControls : public engine::Component {
 public:
  bool gas = false;
  bool brake = false;
  bool left = false;
  bool right = false;
  bool handbrake = false;
  float steeringWheel = 0;  // -1..1, the on-screen wheel
  float tilt = 0;           // -1..1, the device tilt (gyro steering)
  bool gearUpPressed = false;
  bool gearDownPressed = false;
};

// Put it on the player car: it feeds the controller while enabled.
class PlayerInput : public engine::Component, public VehicleInputSource {
 public:
  void onEnable() override;
  void onDisable() override;
  void updateInput(VehicleController& car, VehicleInput& input) override;

 private:
  VehicleController* car_ = nullptr;
  bool gearUpLatch_ = false;
  bool gearDownLatch_ = false;
  bool steerAnalog_ = false;  // the last device on each axis was a stick, not a key
  bool throttleAnalog_ = false;
};

}  // namespace cs::vehicle
