/*
 * Converts driving input between the car's form and the tape's, and plays a tape back one entry
 * per updateInput call.
 */
#include "runs/input_tape.h"

namespace cs::runs {

GhostInput toGhostInput(const vehicle::VehicleInput& in, bool playerHands, bool holdsSlides) {
  // Positional, so the order must follow GhostInput's member declarations.
  return {in.throttle, in.brake,    in.steer,    in.handbrake,   in.gearUp,
          in.gearDown, playerHands, holdsSlides, in.steerAnalog, in.throttleAnalog};
}

vehicle::VehicleInput toVehicleInput(const GhostInput& in) {
  vehicle::VehicleInput out;
  out.throttle = in.throttle;
  out.brake = in.brake;
  out.steer = in.steer;
  out.handbrake = in.handbrake;
  out.gearUp = in.gearUp;
  out.gearDown = in.gearDown;
  out.steerAnalog = in.steerAnalog;
  out.throttleAnalog = in.throttleAnalog;
  return out;
}

void TapePlayer::updateInput(vehicle::VehicleController&, vehicle::VehicleInput& input) {
  if (next_ < inputs_.size()) {
    // Read before next_ moves on, so both flags describe the same step as the input handed out.
    hands_ = inputs_[next_].playerHands;
    holds_ = inputs_[next_].holdsSlides;
    input = toVehicleInput(inputs_[next_++]);
    return;
  }
  hands_ = holds_ = false;
  input = {};
  input.handbrake = 1;
}

}  // namespace cs::runs
