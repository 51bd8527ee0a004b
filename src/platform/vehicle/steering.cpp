#include "platform/vehicle/steering.h"

#include <algorithm>
#include <cmath>

namespace cs::vehicle {

namespace {
constexpr float kDampingCap = 11;  // of the turning inertia: half the hold's cap
}

float rampAxis(float current, float target, float rise, float fall, float dt) {
  if (current == target) return current;
  // Heading back to (or through) the centre: the faster rate until the centre is reached.
  bool toCentre = std::fabs(target) < std::fabs(current) || current * target < 0;
  if (toCentre) {
    float stop = current * target < 0 ? 0.0f : target;
    float step = fall * dt;
    float next = current > stop ? std::max(stop, current - step) : std::min(stop, current + step);
    if (next != 0 || stop == target) return next;
    dt -= std::fabs(current) / fall;
    current = 0;
    if (dt <= 0) return 0;
  }
  float step = rise * dt;
  return current < target ? std::min(target, current + step) : std::max(target, current - step);
}

float wheelAngleFor(const SteerSpec& s, float steer, float slip, bool assist, float throttle) {
  float a = std::fabs(slip);
  if (assist) {
    // The travel is the centre; either side of it the player's input. Sliding slowly, the
    // car's axis again (the blend keeps the wheels still as the slide starts).
    float k = std::clamp((a - 3.0f) / 9.0f, 0.0f, 1.0f);
    float hold = s.assistHold * std::clamp((a - 10.0f) / 10.0f, 0.0f, 1.0f) *
                 (0.3f + 0.7f * std::clamp(throttle, 0.0f, 1.0f));
    float inside = slip > 0 ? hold : -hold;
    float aroundTravel =
        std::clamp(slip, -s.driftLock, s.driftLock) - inside + steer * s.assistReach;
    return (1 - k) * steer * s.lock + k * std::clamp(aroundTravel, -s.driftLock, s.driftLock);
  }
  // Let go, the wheels trail the slide: by `selfAlign` of it, and in a wide slide to within
  // `alignLag` degrees of the travel (past that the front tyres would sit at their peak and
  // hold the car in the slide instead of letting it straighten).
  float free = 1.0f - std::fabs(steer);
  float behind = std::min((1 - s.selfAlign) * a, s.alignLag);
  float trail = free * (slip - (slip > 0 ? behind : -behind));
  if (steer * slip > 0) {
    float counter = std::max(s.lock, std::min(s.driftLock, a + s.margin));
    return steer * counter + trail;
  }
  return steer * s.lock + trail + std::fabs(steer) * s.intoSlide * slip;
}

float slideHoldTorque(const SlideHold& h, float slip, float slipRate, float yawInertia,
                      float throttle) {
  // The slide grows (slip away from 0) when the car yaws into the bend faster than its path
  // turns: yawing right shrinks a positive slip. Torque right follows a growing positive slip.
  // A quick swing (the snap after a kick, a catch overdone) is damped harder than the slow
  // changes of a held drift.
  float quick = std::max(0.0f, std::fabs(slipRate) - h.quickFrom) * h.quickDamping;
  float t = h.damping * slipRate + (slipRate > 0 ? quick : -quick);
  float side = slip > 0 ? 1.0f : -1.0f;
  float over = std::fabs(slip) - h.softLimit;
  if (over > 0) t += side * h.stiffness * over;
  // Half throttle holds as firmly as full; lifting lets go.
  float power = std::clamp(throttle * 2.0f, 0.0f, 1.0f);
  // A small slide is left alone (straightening out through it stays free).
  float held = std::clamp((std::fabs(slip) - h.holdFrom) / 8.0f, 0.0f, 1.0f);
  if (power > 0 && over <= 0) t += side * h.centring * power * held * (std::fabs(slip) - h.target);
  t = std::clamp(t, -h.cap, h.cap);
  return t * yawInertia;
}

float slideDampingTorque(float damping, float slipRate, float yawInertia) {
  return std::clamp(damping * slipRate, -kDampingCap, kDampingCap) * yawInertia;
}

}  // namespace cs::vehicle
