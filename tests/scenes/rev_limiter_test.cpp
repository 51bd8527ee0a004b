// The rev limiter holds: whatever the throttle and the gear, a catalog car run up to speed and
// thrown into a full-lock slide never shows the engine past its limit. The wheels' spin under
// a sliding tyre's little grip is where it used to run 500-1500 rpm over.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "held_slide.h"

namespace cs::testing {
namespace {

struct Revs {
  float highest = 0;  // rpm, the engine's reading after any step
  float limit = 0;
};

// Catalog car `car` in manual gear `gear`, rolling at 80 % of that gear's limit (at most
// 60 km/h), at `throttle` on a pad: two seconds straight, then a handbrake kick at full lock
// and the lock held for three more.
Revs revsInASlide(int car, int gear, float throttle) {
  TestScene t;
  t.create("Ground").addComponent<physics::PlaneCollider>();
  auto& v = scenes::race::buildRaceCar(t.scene, scenes::content::gameCatalog().cars[car],
                                       {0, 0.3f, 0}, Quat{});
  vehicle::VehicleSettings::of(t.scene.engine()).useAutomaticGear = false;
  PadHands hands;
  v.setInputSource(&hands);
  t.start();
  t.seconds(0.5f);
  v.gearbox.shiftTo(gear);
  float r = v.wheels().front()->radius;
  float atLimit = v.engineSpec.maxRpm * 2 * kPi / 60 / v.gearbox.ratio() * r;
  float ms = std::min(60 / 3.6f, 0.8f * atLimit);
  v.rigidBody()->setVelocity(Vec3::forward() * ms);
  for (vehicle::WheelCollider* w : v.wheels()) w->angularVelocity = ms / w->radius;
  Revs out;
  out.limit = v.engineSpec.maxRpm;
  hands.want.throttle = throttle;
  for (int i = 0; i < 60 * 5; ++i) {
    bool slide = i >= 120;
    hands.want.steer = slide ? 1.0f : 0.0f;
    hands.want.handbrake = slide && i < 140 ? 1.0f : 0.0f;
    t.step();
    out.highest = std::max(out.highest, v.engineRpm);
  }
  return out;
}

TEST(RevLimiter, TheEngineNeverReadsPastItsLimit) {
  const auto& cars = scenes::content::gameCatalog().cars;
  ASSERT_FALSE(cars.empty());
  for (int car = 0; car < static_cast<int>(cars.size()); ++car) {
    for (int gear = 1; gear <= 6; ++gear) {
      for (float throttle : {0.4f, 0.7f, 1.0f}) {
        Revs r = revsInASlide(car, gear, throttle);
        std::string what = cars[static_cast<size_t>(car)].name + " gear " + std::to_string(gear) +
                           " throttle " + std::to_string(throttle);
        // Rounding in the wheels' average only: 0.5 % of the limit.
        EXPECT_LE(r.highest, r.limit * 1.005f) << what;
        // Full throttle does take it to the limiter in every gear (part throttle in the tall
        // ones may not spin the wheels up that far).
        if (throttle == 1.0f) {
          EXPECT_GE(r.highest, r.limit * 0.95f) << what;
        }
      }
    }
  }
}

}  // namespace
}  // namespace cs::testing
