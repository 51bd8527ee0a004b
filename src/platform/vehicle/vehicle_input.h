#pragma once
// Driving input as the vehicle controller reads it each physics step. Something fills it: the
// player's keys, pad or touch controls, the AI driver, a test or the automation script.

namespace cs::vehicle {

class VehicleController;

struct VehicleInput {
  float throttle = 0;   // 0..1
  float brake = 0;      // 0..1 (reverse with the automatic gearbox once stopped)
  float steer = 0;      // -1 left .. 1 right
  float handbrake = 0;  // 0..1
  bool gearUp = false;  // pressed since the last step (manual gearbox)
  bool gearDown = false;
  // The axis came from a stick, a trigger or a wheel: the car follows it as it is (only keys,
  // which are all-or-nothing, get the ramps).
  bool steerAnalog = false;
  bool throttleAnalog = false;
};

class VehicleInputSource {
 public:
  virtual ~VehicleInputSource() = default;
  // Called at the start of each of the car's physics steps.
  virtual void updateInput(VehicleController& car, VehicleInput& input) = 0;
  // A player's hands get the axis ramps and the counter-steer assist (when the settings turn
  // it on); a driver that steers by wheel angles does not, nor input written straight in.
  virtual bool playerHands() const { return true; }
  // A driver the slide hold always steadies, whatever the player's setting (the AI driver
  // drifts with it; it still steers by wheel angles, without the ramps).
  virtual bool holdsSlides() const { return false; }
};

}  // namespace cs::vehicle
