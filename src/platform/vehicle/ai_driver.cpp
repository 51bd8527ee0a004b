#include "platform/vehicle/ai_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::vehicle {

namespace {

constexpr float kWheelbase = 2.6f;
constexpr float kLateralGain = 1.2f;   // Stanley gain: how hard it steers back to the line
constexpr float kFrontGripAngle = 10;  // degrees of front slip that still bend the path
constexpr float kDriftSpeed = 0.9f;    // of the grip speed a bend is drifted at

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}

// Signed yaw from a to b in degrees, positive turning right.
float yawBetween(Vec3 a, Vec3 b) {
  a = flat(a);
  b = flat(b);
  return std::atan2(cross(a, b).y, dot(a, b)) * kRad2Deg;
}

}  // namespace

void AIDriver::onEnable() {
  car_ = object().getComponent<VehicleController>();
  if (!car_) return;
  previous_ = car_->inputSource();
  if (previous_ == this) previous_ = nullptr;
  car_->setInputSource(this);
  located_ = false;
  progress_ = 0;
  mode_ = Mode::Grip;
  modeTime_ = stuck_ = 0;
}

void AIDriver::onDisable() {
  if (car_ && car_->inputSource() == this) {
    car_->setInputSource(previous_);
    car_->input = {};
  }
}

void AIDriver::locate(Vec3 pos) {
  if (!line_.matches(path)) {
    line_.build(path, cruiseSpeed / 3.6f, lateralGrip, braking);
    located_ = false;
  }
  LinePosition was = at_;
  at_ = line_.locate(pos, at_.segment, !located_);
  if (located_) {
    float ds = at_.along - was.along;
    float half = line_.length() * 0.5f;
    if (ds > half) ds -= line_.length();
    if (ds < -half) ds += line_.length();
    progress_ += ds;
  }
  located_ = true;
  lateral_ = at_.lateral;
}

bool AIDriver::driftCornerAhead(float ms, float* sign, float* apexKmh) const {
  // The bend must start about where a flick would put the car sideways, turn enough over the
  // next stretch, tightly, and not flick straight back the other way (an S is gripped).
  float entry = at_.along + 2.0f + ms * 0.35f;
  float turn = line_.turnBetween(entry, entry + 30.0f);
  float whole = line_.turnBetween(entry, entry + 60.0f);
  float bend = std::fabs(line_.curvatureAt(entry + 6.0f));
  *sign = turn > 0 ? 1.0f : -1.0f;
  *apexKmh = line_.speedAt(entry + 8.0f) * 3.6f * kDriftSpeed;
  return std::fabs(turn) > driftCornerAngle && whole * *sign > 1.5f * driftCornerAngle &&
         bend > 1.0f / 45.0f;
}

void AIDriver::backOut(VehicleController& car, VehicleInput& in, float dt, Vec3 fwd) {
  modeTime_ += dt;
  // Backing up turns the nose the other way round: steer against the way to the line.
  float toLine = yawBetween(fwd, line_.pointAt(at_.along + 8.0f) - car.position());
  in.brake = 1;  // the automatic gearbox backs up once stopped
  in.steer = toLine > 0 ? -1.0f : 1.0f;
  if (modeTime_ > 1.4f) {
    mode_ = Mode::Grip;
    modeTime_ = 0;
  }
}

void AIDriver::updateInput(VehicleController& car, VehicleInput& in) {
  in = {};
  if (path.size() < 3) return;
  float dt = scene().engine().time().fixedDeltaTime;
  Vec3 pos = car.position();
  locate(pos);
  if (line_.empty()) return;

  Vec3 fwd = flat(car.rotation() * Vec3::forward()).normalized();
  Vec3 vel = flat(car.rigidBody() ? car.rigidBody()->velocity() : Vec3{});
  float ms = vel.length();
  float kmh = car.speed;
  float slip = car.driftAngleDegrees;  // positive: moving right of the heading
  bool forward = dot(vel, fwd) > -0.5f;
  Vec3 travel = ms > 2.0f && forward ? vel / ms : fwd;

  if (mode_ == Mode::Reverse) {
    backOut(car, in, dt, fwd);
    lastThrottle_ = 0;
    return;
  }
  // Asking for drive and going nowhere (or facing the wrong way at a crawl): back out. A car
  // held at the start lights is not stuck.
  float facing = yawBetween(fwd, at_.tangent);
  bool nowhere = (lastThrottle_ > 0.3f && kmh < 2.0f) || (std::fabs(facing) > 110 && kmh < 8);
  stuck_ = car.canControl && nowhere ? stuck_ + dt : 0;
  if (stuck_ > 1.2f) {
    stuck_ = 0;
    mode_ = Mode::Reverse;
    modeTime_ = 0;
    backOut(car, in, dt, fwd);
    lastThrottle_ = 0;
    return;
  }

  // Speed from the bends ahead, read a little ahead for the time the car takes to respond.
  float wanted = line_.speedAt(at_.along + 2.0f + ms * 0.4f);
  target_ = wanted * 3.6f;
  if (speedCapKmh >= 0) target_ = std::min(target_, speedCapKmh);

  // Where the wheels should point relative to the direction of travel: the bend's own
  // curvature, the heading error a little ahead, and back toward the line.
  float lead = 1.0f + ms * 0.15f;
  float curveDeg = std::atan(kWheelbase * line_.curvatureAt(at_.along + lead)) * kRad2Deg;
  float headingErr = yawBetween(travel, line_.tangentAt(at_.along + lead));
  float back = std::atan(kLateralGain * -lateral_ / (ms + 3.0f)) * kRad2Deg;
  float pathTurn = curveDeg + headingErr + back;

  float off = std::fabs(lateral_);
  float a = std::fabs(slip);
  modeTime_ += dt;
  auto enter = [&](Mode m) {
    mode_ = m;
    modeTime_ = 0;
  };

  // Mode changes.
  if (mode_ != Mode::Recover && ((off > recoverDistance + 1.0f) || (a > 65 && kmh > 10))) {
    enter(Mode::Recover);
  }
  switch (mode_) {
    case Mode::Grip: {
      float sign = 0, apex = 0;
      if (drift && kmh > 35 && off < 2.0f && a < 10 && driftCornerAhead(ms, &sign, &apex)) {
        if (kmh < apex + 4) {
          enter(Mode::DriftEntry);
          // A right-hand bend throws the tail left: the car moves left of its heading.
          slideSign_ = -sign;
          driftSpeed_ = apex;
          ++drifts_;
        } else {
          target_ = std::min(target_, apex);  // too fast to throw it in: brake first
        }
      }
      break;
    }
    case Mode::DriftEntry:
      if (a > driftTargetAngle * 0.6f || modeTime_ > 0.6f) enter(Mode::Drift);
      break;
    case Mode::Drift: {
      float rest = line_.turnBetween(at_.along, at_.along + 6.0f + ms * 0.6f);
      bool straightening = std::fabs(rest) < 12 || rest * -slideSign_ < 0;
      if (straightening || off > recoverDistance || kmh < 20 || slip * slideSign_ < -5) {
        enter(Mode::DriftExit);
      }
      break;
    }
    case Mode::DriftExit:
      if (a < 8 || modeTime_ > 1.5f) enter(Mode::Grip);
      break;
    case Mode::Recover:
      if (off < 1.5f && a < 10) enter(Mode::Grip);
      break;
    case Mode::Reverse:
      break;
  }

  // A sliding car's front tyres bend its path only a few degrees' worth: steering past
  // that just turns the car faster.
  if (a > 8 || mode_ == Mode::Drift) pathTurn = clamp(pathTurn, -kFrontGripAngle, kFrontGripAngle);
  float slipRate = (slip - lastSlip_) / dt;
  lastSlip_ = slip;
  float wheel = slip + pathTurn;  // body frame: counter-steer by the slip, then the line
  // How far out of the bend the car runs (metres toward the outside).
  float outside = lateral_ * slideSign_;
  switch (mode_) {
    case Mode::DriftEntry: {
      // Turn in harder than the line; a flick of the handbrake at speed, power over when slow.
      wheel = pathTurn - slideSign_ * 20.0f;
      if (kmh > 45) {
        in.handbrake = modeTime_ < 0.15f ? 1.0f : 0.0f;
        in.throttle = 0.4f;
      } else {
        in.throttle = 1.0f;
      }
      break;
    }
    case Mode::Drift: {
      // Counter-steer holds the slip (harder as it grows past the target or opens quickly);
      // the throttle steers the slide: on when inside the line, lifting when it runs wide.
      float target = slideSign_ * driftTargetAngle;
      wheel += 0.3f * (slip - target) + 0.06f * slipRate;
      float excess = a - driftTargetAngle;
      float held = speedCapKmh >= 0 ? std::min(driftSpeed_, speedCapKmh) : driftSpeed_;
      float over = kmh - held;  // too fast for the bend: off the power, whatever the slip
      in.throttle = clamp(0.4f - 0.03f * excess - 0.2f * outside - over * (over > 0 ? 0.1f : 0.03f),
                          0.0f, 0.85f);
      break;
    }
    case Mode::DriftExit:
      in.throttle = 0.35f;
      break;
    case Mode::Recover:
      // Wheels along the travel so the tyres grip again, off the power, slowing to rejoin.
      in.throttle = a < 15 && kmh < 35 ? 0.4f : 0.0f;
      if (kmh > 35) in.brake = a < 30 ? 0.6f : 0.2f;
      break;
    case Mode::Grip:
    case Mode::Reverse: {
      float v = kmh;
      if (v > target_ + 2) {
        in.brake = clamp((v - target_) / 15.0f, 0.15f, 1.0f);
      } else {
        in.throttle = clamp((target_ - v) / 8.0f + 0.3f, 0.0f, 1.0f);
      }
      // Sliding where it should grip: ease off until the tyres hold.
      if (a > 8) in.throttle *= clamp(1.0f - (a - 8) / 12.0f, 0.0f, 1.0f);
      break;
    }
  }
  // Running up on the car it follows: off the power and on the brakes, in any mode.
  if (speedCapKmh >= 0 && kmh > speedCapKmh + 2) {
    in.throttle = 0;
    in.brake = std::max(in.brake, clamp((kmh - speedCapKmh - 2) / 12.0f, 0.0f, 1.0f));
  }
  in.steer = car.steerInputFor(wheel);
  lastThrottle_ = in.throttle;
}

}  // namespace cs::vehicle
