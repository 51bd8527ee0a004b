// The throttle steers a held slide: on a pad, with the counter-steer holding the angle, more
// trigger spins the rear faster and the car runs a wider, faster arc; less tightens it.

#include <gtest/gtest.h>

#include <cmath>

#include "drift_course.h"

namespace cs::testing {
namespace {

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

// From 60 km/h on flat ground: a handbrake kick, then the front wheels held along the travel so
// the slide stays near 28 degrees, at a fixed trigger for six seconds (without the assist).
HeldSlide holdSlide(int car, float throttle) {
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

TEST(SlideThrottle, MoreTriggerRunsAWiderFasterArc) {
  // The default car and a stronger one of the catalog.
  for (int car : {0, 3}) {
    HeldSlide prev;
    for (float throttle : {0.3f, 0.5f, 0.7f, 1.0f}) {
      HeldSlide s = holdSlide(car, throttle);
      std::string what = "car " + std::to_string(car) + " throttle " + std::to_string(throttle);
      EXPECT_GT(s.narrowest, 15.0f) << "held, " << what;
      EXPECT_LT(s.widest, 45.0f) << what;
      if (prev.radius > 0) {
        EXPECT_GT(s.radius, prev.radius * 1.05f) << what << ": " << prev.radius << " m before";
        EXPECT_GT(s.kmh, prev.kmh) << what;
      }
      prev = s;
    }
    // Over the trigger's travel the arc changes by more than half: a line a player can steer.
    EXPECT_GT(prev.radius, holdSlide(car, 0.3f).radius * 1.5f) << "car " << car;
  }
}

}  // namespace
}  // namespace cs::testing
