#pragma once
// Driving input on tape: what the car was given each physics step, kept for a ghost or a
// leaderboard entry, and fed back step by step to drive the same run again.

#include <vector>

#include "platform/vehicle/vehicle_input.h"
#include "runs/ghost_run.h"

namespace cs::runs {

GhostInput toGhostInput(const vehicle::VehicleInput& in, bool playerHands,
                        bool holdsSlides = false);
vehicle::VehicleInput toVehicleInput(const GhostInput& in);

// Feeds a recorded run's inputs, one per physics step; after the last one the car coasts with
// the handbrake on (a ghost at its finish stays put).
class TapePlayer : public vehicle::VehicleInputSource {
 public:
  explicit TapePlayer(std::vector<GhostInput> inputs) : inputs_(std::move(inputs)) {}
  void updateInput(vehicle::VehicleController& car, vehicle::VehicleInput& input) override;
  // As the recorded step's source was, so the car ramps and assists it the same way.
  bool playerHands() const override { return hands_; }
  bool holdsSlides() const override { return holds_; }
  size_t position() const { return next_; }
  bool finished() const { return next_ >= inputs_.size(); }

 private:
  std::vector<GhostInput> inputs_;
  size_t next_ = 0;
  bool hands_ = false;
  bool holds_ = false;
};

}  // namespace cs::runs
