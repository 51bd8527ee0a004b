/*
 * Merges axes, keys and on-screen controls into one VehicleInput. While enabled, the component is
 * registered as the car's input source, and updateInput() fills the values. Axes are read first,
 * keys are laid over them, touch controls come last in mobile mode, and the sums are clamped at
 * the end.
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
  // Clears the source only if it is still this one, so another driver that has taken over the car
  // keeps it.
  if (car_ && car_->inputSource() == this) car_->setInputSource(nullptr);
}

void PlayerInput::updateInput(VehicleController& /*car*/, VehicleInput& in) {
  const engine::Input& keys = scene().engine().input();
  const VehicleSettings& settings = VehicleSettings::of(scene().engine());
  float vertical = keys.getAxis(engine::kAxisVertical);
  float horizontal = keys.getAxis(engine::kAxisHorizontal);
  if (keys.getKey(Key::Up) || keys.getKey(Key::W)) vertical = 1;
  // Tested after the forward keys, so back wins when both are held. Left and right add up instead
  // and cancel out.
  if (keys.getKey(Key::Down) || keys.getKey(Key::S)) vertical = -1;
  if (keys.getKey(Key::Left) || keys.getKey(Key::A)) horizontal -= 1;
  if (keys.getKey(Key::Right) || keys.getKey(Key::D)) horizontal += 1;
  float handbrake = keys.getAxis(engine::kAxisHandbrake);
  if (keys.getKey(Key::Space)) handbrake = 1;
  // Pulling back doubles as the brake: a vertical of -1 gives full brake here, and the final clamp
  // turns its throttle to 0.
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
      // Touch steering replaces the keyboard and axis value instead of adding to it.
      switch (settings.mobileController) {
        case MobileController::TouchScreen:
          horizontal = (touch->right ? 1.0f : 0.0f) - (touch->left ? 1.0f : 0.0f);
          break;
        case MobileController::Gyro:
          horizontal = touch->tilt;
          break;
        case MobileController::SteeringWheel:
          horizontal = touch->steeringWheel;
          break;
      }
      up = up || touch->gearUpPressed;
      down = down || touch->gearDownPressed;
      // The presses are used up here, so one tap is not read again on the next call.
      touch->gearUpPressed = touch->gearDownPressed = false;
    }
  }

  in.throttle = clamp01(vertical);
  in.brake = clamp01(brake);
  in.steer = clamp(horizontal, -1.0f, 1.0f);
  in.handbrake = clamp01(handbrake);
  // A held key shifts once.
  in.gearUp = up && !gearUpLatch_;
  in.gearDown = down && !gearDownLatch_;
  // Stored after the comparison above, since the latches must still hold the previous call's state
  // there. A release seen by one call allows the next shift.
  gearUpLatch_ = up;
  gearDownLatch_ = down;
}

}  // namespace cs::vehicle
