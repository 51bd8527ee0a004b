// A car put down at a spot stands still on its springs from the first step: from above the
// road, from inside it, from speed, on a shortened travel, and on a scene's very first step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "driving_fixture.h"
#include "platform/vehicle/car_placement.h"

namespace cs::testing {
namespace {

// The most speed (km/h) and the furthest from `rideY` (m) the root went over `steps` steps, and
// whether a wheel ever left the road.
struct Settling {
  float topSpeed = 0;
  float offRide = 0;
  bool airborne = false;
};

Settling watch(DrivingScene& s, float rideY, int steps) {
  Settling w;
  for (int i = 0; i < steps; ++i) {
    s.step();
    w.topSpeed = std::max(w.topSpeed, s.body().velocity().length() * 3.6f);
    w.offRide = std::max(w.offRide, std::fabs(s.position().y - rideY));
    for (const vehicle::WheelCollider* wc : s.car->wheels()) w.airborne |= !wc->isGrounded;
  }
  return w;
}

TEST(CarPlacement, ACarPutDownAnywhereStandsStillAtItsRideHeight) {
  struct Case {
    const char* what;
    float spotY;      // the spot's height over the road
    float kmh;        // how fast the car was going before
    float travelCut;  // a lowered suspension's shorter travel
  };
  const Case cases[] = {
      {"from above the road", 0.3f, 0, 0},
      {"from inside the road", -0.1f, 0, 0},
      {"from speed, wheels spinning", 0.0f, 50, 0},
      {"on a shortened travel", 0.3f, 0, 0.09f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrivingScene s;
    for (vehicle::WheelCollider* w : s.car->wheels()) w->suspensionDistance -= c.travelCut;
    s.seconds(2);  // at rest on this travel
    const float rideY = s.position().y;
    s.body().setVelocity(s.car->rotation() * Vec3::forward() * (c.kmh / 3.6f));
    for (vehicle::WheelCollider* w : s.car->wheels()) w->angularVelocity = c.kmh / 3.6f / w->radius;
    ASSERT_TRUE(vehicle::placeCar(*s.car, {20, c.spotY, 5}, Quat::angleAxis(90, Vec3::up())));
    EXPECT_EQ(s.position().x, 20);
    EXPECT_EQ(s.position().z, 5);
    Settling w = watch(s, rideY, 60);
    EXPECT_LT(w.topSpeed, 0.5f);
    EXPECT_LT(w.offRide, 0.005f);
    EXPECT_FALSE(w.airborne);
  }
}

// A scene's first fixed step runs before any component's own step: the wheels must already
// cast from their places, or the road is met inside the tyres and the car is thrown up.
TEST(CarPlacement, TheScenesFirstStepKeepsThePlacedCarStill) {
  DrivingScene s(false);
  s.scene.start();  // no first frame yet: the next step is the scene's first
  ASSERT_TRUE(vehicle::placeCar(*s.car, {0, 0.3f, 0}, {}));
  const float rideY = s.position().y;
  Settling w = watch(s, rideY, 30);
  EXPECT_LT(w.topSpeed, 0.5f);
  EXPECT_LT(w.offRide, 0.005f);
  EXPECT_FALSE(w.airborne);
}

// No road under the spot: the car keeps the spot, stopped.
TEST(CarPlacement, WithoutARoadBelowTheCarKeepsTheSpotStopped) {
  DrivingScene s;
  s.body().setVelocity({0, 0, 20});
  EXPECT_FALSE(vehicle::placeCar(*s.car, {0, -50, 0}, {}));
  EXPECT_NEAR(s.position().y, -50, 1e-4f);
  EXPECT_EQ(s.body().velocity().length(), 0);
}

}  // namespace
}  // namespace cs::testing
