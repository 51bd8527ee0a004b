#pragma once
// Drives a car along a track's centre line. Steering holds the direction of travel on the
// line (the bend's curvature ahead, the heading error and the distance off it, Stanley
// fashion), so the same law keeps the line whether the car grips or slides. Speeds come from
// the curvature ahead with braking room before each bend. Bends that turn enough are drifted:
// a handbrake flick (or power over, when slow) on entry, then counter-steer and throttle hold
// a target slip, steadied by the counter-steer assist's slide hold as a player's drift is. Off the
// line by more than a few metres, or spinning, it lifts, lets the car straighten and rejoins; stuck
// against a wall, it backs out.

#include <vector>

#include "platform/engine/component.h"
#include "platform/vehicle/racing_line.h"
#include "platform/vehicle/vehicle_input.h"

namespace cs::vehicle {

class AIDriver : public engine::Component, public VehicleInputSource {
 public:
  enum class Mode { Grip, DriftEntry, Drift, DriftExit, Recover, Reverse };

  std::vector<Vec3> path;        // centre line in driving order, a closed loop
  float cruiseSpeed = 110;       // km/h on the straights
  float lateralGrip = 7.5f;      // m/s² the corner speeds assume
  float braking = 6.0f;          // m/s² the car brakes at before a bend
  bool drift = true;             // slide through corners that turn enough
  float driftCornerAngle = 50;   // degrees of turn ahead that make a drift corner
  float driftTargetAngle = 24;   // degrees of slide it holds
  float recoverDistance = 3.5f;  // metres off the line that end a drift and make it rejoin
  bool holdSlides = true;        // the counter-steer assist's slide hold steadies its drifts
  float speedCapKmh = -1;        // >= 0: it aims for no more (a chaser keeping its gap)

  // Distance driven along the line since it was enabled, metres (laps × length and more).
  float progress() const { return progress_; }
  int driftsStarted() const { return drifts_; }
  Mode mode() const { return mode_; }
  float lateralError() const { return lateral_; }  // metres right of the line
  float targetSpeed() const { return target_; }    // km/h it aims for now

  void onEnable() override;
  void onDisable() override;
  void updateInput(VehicleController& car, VehicleInput& input) override;
  bool playerHands() const override { return false; }
  bool holdsSlides() const override { return holdSlides; }

 private:
  void locate(Vec3 pos);
  bool driftCornerAhead(float ms, float* sign, float* apexKmh) const;
  void backOut(VehicleController& car, VehicleInput& in, float dt, Vec3 fwd);

  VehicleController* car_ = nullptr;
  VehicleInputSource* previous_ = nullptr;
  RacingLine line_;
  LinePosition at_;
  bool located_ = false;
  float progress_ = 0;
  float lateral_ = 0;
  float target_ = 0;
  int drifts_ = 0;
  Mode mode_ = Mode::Grip;
  float modeTime_ = 0;   // seconds in the current mode
  float slideSign_ = 0;  // the side the slide goes: the drift angle's sign
  float stuck_ = 0;      // seconds asking for drive without moving
  float lastThrottle_ = 0;
  float lastSlip_ = 0;
  float driftSpeed_ = 0;  // km/h the drift is held at
};

}  // namespace cs::vehicle
