#include "platform/vehicle/ai_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::vehicle {

namespace {

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}

// Signed yaw from a to b in degrees, positive turning right.
float yawBetween(Vec3 a, Vec3 b) {
  a = flat(a);
  b = flat(b);
  float c = cross(a, b).y;
  return std::atan2(c, dot(a, b)) * kRad2Deg;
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
}

void AIDriver::onDisable() {
  if (car_ && car_->inputSource() == this) {
    car_->setInputSource(previous_);
    car_->input = {};
  }
}

size_t AIDriver::nearest(Vec3 p) {
  size_t n = path.size();
  auto d2 = [&](size_t i) { return flat(path[i] - p).lengthSquared(); };
  if (!located_) {
    size_t best = 0;
    for (size_t i = 1; i < n; ++i) {
      if (d2(i) < d2(best)) best = i;
    }
    located_ = true;
    return best;
  }
  // Look a little around where we were: the line may cross itself elsewhere.
  size_t best = index_;
  for (size_t k = 1; k < std::min<size_t>(n, 40); ++k) {
    size_t i = (index_ + k) % n;
    if (d2(i) < d2(best)) best = i;
  }
  return best;
}

Vec3 AIDriver::pointAhead(size_t from, float metres, size_t* index) const {
  size_t n = path.size();
  size_t i = from;
  for (size_t guard = 0; guard < n; ++guard) {
    size_t j = (i + 1) % n;
    float seg = flat(path[j] - path[i]).length();
    if (seg >= metres) {
      if (index) *index = i;
      return path[i] + (path[j] - path[i]) * (seg > 0 ? metres / seg : 0);
    }
    metres -= seg;
    i = j;
  }
  if (index) *index = i;
  return path[i];
}

float AIDriver::speedAhead(size_t from, float metres) const {
  // Each bend ahead allows sqrt(grip × radius); braking from here must reach it in time.
  constexpr float kBraking = 4.0f;  // m/s², gentle: braking hard unsettles the car
  size_t n = path.size();
  float best = cruiseSpeed / 3.6f;
  float run = 0;
  size_t i = from;
  for (size_t guard = 0; guard + 3 < n && run < metres; ++guard) {
    size_t j = (i + 1) % n, k = (i + 3) % n;
    float seg = flat(path[j] - path[i]).length();
    float arc = seg + flat(path[k] - path[j]).length();
    float bend =
        std::fabs(yawBetween(path[j] - path[i], path[k] - path[(k + n - 1) % n])) * kDeg2Rad;
    if (bend > 1e-3f) {
      float allowed = std::sqrt(lateralGrip * arc / bend);
      best = std::min(best, std::sqrt(allowed * allowed + 2 * kBraking * run));
    }
    run += seg;
    i = j;
  }
  return best * 3.6f;
}

float AIDriver::turnAhead(size_t from, float metres) const {
  size_t n = path.size();
  float turn = 0, run = 0;
  size_t i = from;
  for (size_t guard = 0; guard + 2 < n && run < metres; ++guard) {
    size_t j = (i + 1) % n, k = (i + 2) % n;
    turn += yawBetween(path[j] - path[i], path[k] - path[j]);
    run += flat(path[j] - path[i]).length();
    i = j;
  }
  return turn;
}

void AIDriver::updateInput(VehicleController& car, VehicleInput& in) {
  in = {};
  if (path.size() < 3) return;
  float dt = scene().engine().time().fixedDeltaTime;
  Vec3 pos = car.position();
  Vec3 fwd = car.rotation() * Vec3::forward();
  float kmh = car.speed;

  size_t was = index_;
  index_ = nearest(pos);
  if (index_ != was) {
    size_t n = path.size();
    for (size_t i = was; i != index_; i = (i + 1) % n) {
      progress_ += flat(path[(i + 1) % n] - path[i]).length();
    }
  }

  // Stuck against something: back out for a moment.
  if (reversing_ > 0) {
    reversing_ -= dt;
    in.brake = 1;  // the automatic gearbox backs up
    in.steer = -yawBetween(fwd, pointAhead(index_, 8) - pos) > 0 ? 1.0f : -1.0f;
    return;
  }
  stuck_ = kmh < 3 ? stuck_ + dt : 0;
  if (stuck_ > 2.0f) {
    stuck_ = 0;
    reversing_ = 1.5f;
  }

  float ms = kmh / 3.6f;
  float look = clamp(5.0f + ms * 0.55f, 7.0f, 30.0f);
  Vec3 target = pointAhead(index_, look);
  float toTarget = yawBetween(fwd, target - pos);
  // Pure pursuit: the front-wheel angle that arcs the car through the target point.
  constexpr float kWheelbase = 2.6f;
  float wheelAngle = std::atan(2.0f * kWheelbase * std::sin(toTarget * kDeg2Rad) / look) * kRad2Deg;
  float lock = lerp(car.steerAngle, car.highSpeedSteerAngle, kmh / car.highSpeedSteerSpeed);

  // How hard the road turns over the next stretch, and the speed it allows.
  float span = clamp(ms * 2.0f, 20.0f, 60.0f);
  float turn = turnAhead(index_, span);
  float wanted = std::max(speedAhead(index_, 90.0f), 35.0f);

  if (kmh > wanted + 4) {
    in.brake = clamp((kmh - wanted) / 25.0f, 0.2f, 1.0f);
  }

  // A drift starts where the bend starts, on a bend that turns enough, at a sane speed.
  float near = turnAhead(index_, 8.0f + ms * 0.2f);
  float entry = speedAhead(index_, 25.0f) * 1.2f;
  bool driftCorner =
      drift && std::fabs(turn) > driftCornerAngle && std::fabs(near) > 10 && kmh > 40;
  if (driftCorner && !sliding_ && kmh < std::min(wanted + 8, entry)) {
    sliding_ = true;
    slideSign_ = turn > 0 ? 1.0f : -1.0f;
    // Fast entries need only a flick; slow ones a longer pull.
    flick_ = kmh > 65 ? 0.1f : 0.2f;
    ++drifts_;
  }
  if (sliding_ &&
      ((std::fabs(turn) < driftCornerAngle * 0.4f && std::fabs(near) < 5) || kmh < 25)) {
    sliding_ = false;
  }

  if (sliding_) {
    // Into the corner, then hold the slide: counter-steer follows the slide angle, throttle
    // keeps the rear out, lifting when it grows too wide.
    float slide = car.driftAngleDegrees;
    float slideLock = std::max(lock, std::min(car.steerAngle, std::fabs(slide) + 8.0f));
    in.steer = clamp((wheelAngle + slide * 0.8f) / slideLock, -1.0f, 1.0f);
    in.brake = 0;
    if (flick_ > 0) {
      flick_ -= dt;
      in.handbrake = 1;
      in.steer = slideSign_;
      in.throttle = 0.4f;
    } else if (std::fabs(slide) > 55 || kmh > wanted + 15) {
      in.throttle = 0;
    } else {
      float excess = std::fabs(slide) - driftTargetAngle;
      in.throttle = clamp(0.7f - excess * 0.05f, 0.1f, 1.0f);
    }
    return;
  }

  in.steer = clamp(wheelAngle / lock, -1.0f, 1.0f);
  if (in.brake == 0) in.throttle = kmh < wanted ? 1.0f : 0.3f;
  if (std::fabs(car.driftAngleDegrees) > 20 && std::fabs(car.driftAngleDegrees) < 120) {
    // Caught out of a drift: steer into the slide and ease off.
    in.steer = clamp((wheelAngle + car.driftAngleDegrees) / lock, -1.0f, 1.0f);
    in.throttle = std::min(in.throttle, 0.3f);
  }
}

}  // namespace cs::vehicle
