#pragma once
// A slide held on a pad at a fixed trigger: a catalog car on flat ground, kicked out by the
// handbrake from 60 km/h, the front wheels then held along the travel so the slide stays near
// 28 degrees (without the assist). Shows what the trigger does to the slide's arc and speed.

#include <algorithm>
#include <cmath>

#include "drift_course.h"

namespace cs::testing {

// A pad player's hands, set straight from the test.
struct PadHands : vehicle::VehicleInputSource {
  vehicle::VehicleInput want;
  void updateInput(vehicle::VehicleController&, vehicle::VehicleInput& in) override {
    in = want;
    in.steerAnalog = in.throttleAnalog = true;
  }
};

struct HeldSlide {
  float radius = 0;  // m, the arc's mean over the held part
  float kmh = 0;     // at the end
  float narrowest = 90, widest = 0;
};

// Six seconds at `throttle` after the kick.
inline HeldSlide holdSlide(int car, float throttle) {
  TestScene t;
  t.create("Ground").addComponent<physics::PlaneCollider>();
  auto& v = scenes::race::buildRaceCar(t.scene, scenes::content::gameCatalog().cars[car],
                                       {0, 0.3f, 0}, Quat{});
  vehicle::VehicleSettings::of(t.scene.engine()).counterSteerAssist = false;
  PadHands hands;
  v.setInputSource(&hands);
  t.start();
  t.seconds(0.5f);
  hands.want.throttle = 1;
  for (int i = 0; i < 600 && v.speed < 60; ++i) t.step();
  HeldSlide out;
  float last = 0, radii = 0;
  int held = 0;
  for (int i = 0; i < 60 * 6 + 18; ++i) {
    float slip = v.driftAngleDegrees, a = std::fabs(slip);
    if (i < 18) {
      hands.want.throttle = 0, hands.want.steer = -1, hands.want.handbrake = 1;
    } else {
      float wheel = slip + (slip >= 0 ? 1.0f : -1.0f) * (0.8f * (a - 28) + 0.08f * (a - last) * 60);
      hands.want.throttle = throttle, hands.want.steer = v.steerInputFor(wheel);
      hands.want.handbrake = 0;
    }
    if (i > 120) {
      Vec3 vel = v.rigidBody()->velocity();
      float yaw = std::fabs(v.rigidBody()->angularVelocity().y);
      radii += std::sqrt(vel.x * vel.x + vel.z * vel.z) / std::max(yaw, 1e-3f);
      ++held;
      out.narrowest = std::min(out.narrowest, a), out.widest = std::max(out.widest, a);
    }
    last = a;
    t.step();
  }
  out.radius = radii / static_cast<float>(std::max(held, 1));
  out.kmh = v.speed;
  return out;
}

}  // namespace cs::testing
