/*
 * Turns keys, named axes and on-screen controls into one set of driving inputs for the car on the
 * same object. Enabling registers this component as the car's input source. Each update then
 * merges the devices in a fixed order, later ones overriding or adding to earlier ones, and clamps
 * the result at the end. The analog flags and gear latches carry over from one update to the next.
 */
#include "platform/vehicle/player_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace cs::vehicle {

using engine::Key;

void PlayerInput::onEnable() {
  car_ = object().getComponent<VehicleController>();
  if (car_) car_->setInputSource(this);
}

void PlayerInput::onDisable() {
  // Another source may have taken over since; it is left in place.
  if (car_ && car_->inputSource() == this) car_->setInputSource(nullptr);
}

void PlayerInput::updateInput(VehicleController& /*car*/, VehicleInput& in) {
  const engine::Input& keys = scene().engine().input();
  const VehicleSettings& settings = VehicleSettings::of(scene().engine());
  float vertical = keys.getAxis(engine::kAxisVertical);
  float horizontal = keys.getAxis(engine::kAxisHorizontal);
  // The named axes are the pad's stick and triggers (or a script's drive), followed as they
  // are; a held key takes its axis over, and the car ramps it. Let go, an axis keeps the last
  // device that moved it, so a key comes back to the centre at its ramp's rate.
  bool throttleKey = keys.getKey(Key::Up) || keys.getKey(Key::W);
  bool reverseKey = keys.getKey(Key::Down) || keys.getKey(Key::S);
  bool leftKey = keys.getKey(Key::Left) || keys.getKey(Key::A);
  bool rightKey = keys.getKey(Key::Right) || keys.getKey(Key::D);
  if (throttleKey) vertical = 1;
  // Tested after the throttle key, so with both held reverse wins.
  if (reverseKey) vertical = -1;
  // Steering keys add to the axis, so left and right together cancel out. A stick at 0.4 plus the
  // right key makes 1.4, cut to 1 by the clamp below.
  if (leftKey) horizontal -= 1;
  if (rightKey) horizontal += 1;
  if (leftKey || rightKey || horizontal != 0) steerAnalog_ = !(leftKey || rightKey);
  if (throttleKey || reverseKey || vertical != 0) throttleAnalog_ = !(throttleKey || reverseKey);
  float handbrake = keys.getAxis(engine::kAxisHandbrake);
  if (keys.getKey(Key::Space)) handbrake = 1;
  // A negative vertical axis is the brake: -0.6 gives brake 0.6, and the clamp below makes its
  // throttle 0. Touch gas comes later, so it does not undo this brake.
  float brake = std::max(keys.getAxis(engine::kAxisBrake), std::max(0.0f, -vertical));
  bool up = keys.getKey(Key::E) || keys.getKey(Key::LeftShift);
  bool down = keys.getKey(Key::Q) || keys.getKey(Key::LeftControl);

  if (settings.controllerType == ControllerType::Mobile) {
    if (auto* touch = scene().componentsOfType<MobileControls>().empty()
                          ? nullptr
                          : scene().componentsOfType<MobileControls>().front()) {
      if (touch->gas) vertical = 1;
      if (touch->brake) brake = 1;
      if (touch->handbrake) handbrake = 1;
      switch (settings.mobileController) {
        case MobileController::TouchScreen:
          // The chosen mobile control replaces the steering read from keys and axes; both buttons
          // together give 0.
          horizontal = (touch->right ? 1.0f : 0.0f) - (touch->left ? 1.0f : 0.0f);
          steerAnalog_ = false;
          break;
        case MobileController::Gyro:
          horizontal = touch->tilt;
          steerAnalog_ = true;
          break;
        case MobileController::SteeringWheel:
          horizontal = touch->steeringWheel;
          steerAnalog_ = true;
          break;
      }
      if (touch->gas) throttleAnalog_ = false;
      up = up || touch->gearUpPressed;
      down = down || touch->gearDownPressed;
      // A button press is used up here, so it cannot count again at the next update.
      touch->gearUpPressed = touch->gearDownPressed = false;
    }
  }

  in.throttle = clamp01(vertical);
  in.brake = clamp01(brake);
  in.steer = clamp(horizontal, -1.0f, 1.0f);
  in.handbrake = clamp01(handbrake);
  in.steerAnalog = steerAnalog_;
  in.throttleAnalog = throttleAnalog_;
  // A held key shifts once.
  in.gearUp = up && !gearUpLatch_;
  in.gearDown = down && !gearDownLatch_;
  // The latches store the raw state, not the shift sent: pressing LeftShift while E is still held
  // gives no second up-shift.
  gearUpLatch_ = up;
  gearDownLatch_ = down;
}

}  // namespace cs::vehicle
