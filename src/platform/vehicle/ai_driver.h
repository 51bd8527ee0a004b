#pragma once
// Drives a car along a track's centre line: pure pursuit for the steering, corner speeds from
// the line's curvature, and drifts through the tighter corners (a handbrake flick or power
// over on entry, then throttle and counter-steer to hold the slide).

#include <vector>

#include "platform/engine/component.h"
#include "platform/vehicle/vehicle_input.h"

namespace cs::vehicle {

class AIDriver : public engine::Component, public VehicleInputSource {
 public:
  std::vector<Vec3> path;       // centre line in driving order, a closed loop
  float cruiseSpeed = 110;      // km/h on the straights
  float lateralGrip = 7.5f;     // m/s² the corner speeds assume
  bool drift = true;            // slide through corners that turn enough
  float driftCornerAngle = 40;  // degrees of turn ahead that make a drift corner
  float driftTargetAngle = 28;  // degrees of slide it holds

  // Distance driven along the line since it was enabled, metres (laps × length and more).
  float progress() const { return progress_; }
  int driftsStarted() const { return drifts_; }

  void onEnable() override;
  void onDisable() override;
  void updateInput(VehicleController& car, VehicleInput& input) override;

 private:
  size_t nearest(Vec3 p);
  Vec3 pointAhead(size_t from, float metres, size_t* index = nullptr) const;
  float turnAhead(size_t from, float metres) const;   // signed degrees, right positive
  float speedAhead(size_t from, float metres) const;  // km/h the line allows from here

  VehicleController* car_ = nullptr;
  VehicleInputSource* previous_ = nullptr;
  size_t index_ = 0;
  bool located_ = false;
  float progress_ = 0;
  int drifts_ = 0;
  float flick_ = 0;      // seconds of handbrake left
  float stuck_ = 0;      // seconds without moving
  float reversing_ = 0;  // seconds of backing out left
  bool sliding_ = false;
  float slideSign_ = 0;
};

}  // namespace cs::vehicle
