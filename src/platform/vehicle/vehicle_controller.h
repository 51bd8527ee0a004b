#pragma once
// The car: raycast wheels with a slip tyre, rear-wheel drive through an engine and a gearbox,
// brakes and a handbrake that locks the rear, speed-sensitive steering, a top speed, a fuel
// tank, and what the game reads back: speed, direction, drift flag and angle. Put it on the
// car's root, next to its RigidBody, with WheelColliders on children.

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/drivetrain.h"
#include "platform/vehicle/steering.h"
#include "platform/vehicle/tyre_model.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/wheel_collider.h"

namespace cs::physics {
class RigidBody;
}

namespace cs::vehicle {

class VehicleController : public engine::Component, public physics::SubstepListener {
 public:
  VehicleController();
  ~VehicleController() override;

  // Drive enable: without it the car gets no throttle, brake or steering (the handbrake holds).
  bool canControl = true;
  float engineTorque = 420;             // the engine-torque figure (catalog and upgrades)
  float torqueScale = 1;                // crank N·m at the curve's peak per point of engineTorque
  float gearShiftingThreshold = 0.85f;  // automatic up-shift point, 0 idle .. 1 max rpm
  float maxSpeed = 220;                 // km/h
  float maxReverseSpeed = 40;           // km/h
  float fuelTank = 100;                 // litres
  float fuelTankCapacity = 100;
  float fuelConsumption = 0.04f;  // litres per second at full throttle and max rpm
  float brakeTorque = 2400;       // per front wheel, N·m; the rear gets brakeBias of it
  float rearBrakeBias = 0.6f;
  float handbrakeTorque = 6000;     // per rear wheel
  float steerAngle = 36;            // full lock at rest, degrees
  float highSpeedSteerAngle = 12;   // full lock at highSpeedSteerSpeed
  float highSpeedSteerSpeed = 150;  // km/h
  // The axes ramp (keys are all-or-nothing): per second away from centre and back to it.
  float steerSpeed = 3.2f;
  float steerReturnSpeed = 7.0f;
  float throttleRise = 4.0f;
  float throttleFall = 8.0f;
  // With the wheel let go the front wheels trail the slide (caster) by this much of the drift
  // angle, so a car left alone straightens instead of spinning on.
  float selfAlign = 0.8f;
  float driftSteerAngle = 50;    // most counter-steer lock, for a wide slide
  float counterSteerMargin = 4;  // full counter-steer points the wheels this far past the travel
  // The counter-steer assist (the settings' switch): the steering centres on the direction of
  // travel while sliding, this many degrees either side, and the slide is steadied.
  float assistReach = 14;
  float assistHold = 4;
  // Sliding, the automatic gearbox shifts up by this point instead, so the driven wheels have
  // room to spin before the limiter.
  float driftShiftThreshold = 0.55f;
  SlideHold slideHold;
  // A player's part trigger in a drift sets how fast the rear wheels spin.
  SlideThrottle slideThrottle;
  // Without the assist a drifting car still damps how fast its slide swings, by this much of
  // the turning inertia per degree per second (the rear tyres take a moment to build up their
  // force again): the tail steps out and comes back at a pace a hand on a stick can follow, and
  // a catch does not snap into a spin the other way.
  float slideDamping = 0.05f;
  float antiRoll = 9000;         // N per metre of difference across an axle
  float downforce = 0.6f;        // N per (m/s)²
  float airDrag = 0.38f;         // N per (m/s)²
  float rollingResistance = 12;  // N per wheel on the ground
  float drivetrainEfficiency = 0.85f;
  float driftStartAngle = 12;  // degrees: a slide this wide starts a drift
  float driftEndAngle = 6;     // and one this narrow ends it
  float driftMinSpeed = 15;    // km/h
  float driftMaxAngle = 110;   // a spin is not a drift
  float damageMultiplier = 0;
  physics::LayerMask wheelLayers = physics::kDefaultRaycastLayers;
  EngineSpec engineSpec;
  Gearbox gearbox;

  VehicleInput input;  // read every step; filled by the input source when one is set
  void setInputSource(VehicleInputSource* source) { source_ = source; }
  VehicleInputSource* inputSource() const { return source_; }
  // Told the input of every physics step once the source has filled it (a run recorder).
  std::function<void(VehicleController&, const VehicleInput&)> inputObserver;
  // True while the recorder plays a replay: the car follows it and its body does not drive.
  bool replaying = false;

  // Read-outs.
  float speed = 0;    // km/h
  int direction = 1;  // 1 forward gear, -1 reverse
  bool isDrifting = false;
  // Slip between heading and velocity, positive when moving right of it. The game's scoring and
  // cameras read `driftAngle` in radians (a full-lock slide is about 0.5 to 1); the flag
  // thresholds, the AI and the screens use degrees.
  float driftAngle = 0;
  float driftAngleDegrees = 0;
  float engineRpm = 0;
  int currentGear() const { return gearbox.gear(); }
  float throttleInput() const { return throttle_; }
  float brakeInput() const { return brake_; }
  float steerInput() const { return steer_; }
  float handbrakeInput() const { return input.handbrake; }
  void setHandbrakeInput(float v) { input.handbrake = clamp01(v); }
  // Full-lock wheel angle now (degrees), less at speed; and the angle the front wheels take
  // for a steer input, with the slide's counter-steer and caster.
  float steerLock() const;
  float wheelAngleFor(float steer) const;
  // The steer input that turns the front wheels to `wheelAngle` degrees now, with the
  // counter-steer assist when it is on (the AI driver thinks in wheel angles).
  float steerInputFor(float wheelAngle) const;
  // Shift by hand (the manual gearbox; the automatic one takes over again at once).
  void gearUp();
  void gearDown();

  physics::RigidBody* rigidBody() const { return body_; }
  const std::vector<WheelCollider*>& wheels() const { return wheels_; }
  // Front left, front right, rear left, rear right, when the car has them.
  WheelCollider* wheel(bool front, bool right) const;
  Vec3 position() const;
  Quat rotation() const;
  // Looks the wheels up again (after the wheel-change helper replaced them).
  void refreshWheels();

  // Its collisions reach the scene's VehicleSceneManager listeners.
  bool isPlayerVehicle() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onCollision(const engine::Collision& collision) override;
  void onPhysicsSubstep(float h) override;

 private:
  void findParts();
  void processInput(float dt);
  void updateReadouts();
  bool assistOn() const;
  void sanitize();
  void placeWheelModel(WheelCollider& w);
  // The wheels' tops in the car's own axes, from where their objects are now.
  void takeAnchors();

  physics::RigidBody* body_ = nullptr;
  physics::PhysicsWorld* world_ = nullptr;
  VehicleInputSource* source_ = nullptr;
  std::vector<WheelCollider*> wheels_;
  std::vector<Vec3> anchors_;  // wheel tops in the car's own axes
  bool anchorsTaken_ = false;
  float throttle_ = 0;
  bool triggerThrottle_ = false;  // a player's trigger (or stick), not keys
  float brake_ = 0;
  float steer_ = 0;
  float slipRate_ = 0;  // degrees per second
  float lastSlip_ = 0;
  struct Cast {
    bool hit = false;
    physics::RaycastHit ray;
    float x = 0;     // compression, m
    float past = 0;  // past the end of travel, m
    Vec3 anchor;
  };
  std::vector<Cast> casts_;
  std::vector<physics::RayQuery> rays_;  // the wheels' casts, made together
  std::vector<physics::RayAnswer> rayAnswers_;
  GripTable grip_;
};

}  // namespace cs::vehicle
