// A stopped car with nobody on the pedals stays where it stopped: in gear at idle, held by the
// handbrake, or just braked to a stop and let go; every catalog car on its stock and on its
// lowest suspension, on flat ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../platform/physics/test_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/content/catalog_content.h"
#include "scenes/race/race_cars.h"

namespace cs::testing {
namespace {

enum class Held { InGear, Handbrake, AfterAStop };

struct Rest {
  float topKmh = 0;  // fastest over the watch
  float moved = 0;   // metres the car went over the ground from where the watch began
};

// Puts catalog car `car` down with `lowering` metres off its travel (as the garage's sets do),
// lets it settle (or drives it off and brakes it to a stop), then watches it for `seconds`.
Rest watchAtRest(int car, float lowering, Held held, float seconds) {
  TestScene t;
  t.create("Ground").addComponent<physics::PlaneCollider>();
  const auto& c = scenes::content::gameCatalog().cars[static_cast<size_t>(car)];
  auto& v = scenes::race::buildRaceCar(t.scene, c, {0, 0.1f, 0});
  for (vehicle::WheelCollider* w : v.wheels()) {
    w->suspensionDistance = std::max(0.02f, w->suspensionDistance - lowering);
  }
  t.start();
  if (held == Held::Handbrake) v.input.handbrake = 1;
  if (held == Held::AfterAStop) {
    v.input.throttle = 1;
    t.seconds(2);
    v.input.throttle = 0;
    v.input.brake = 1;
    // Off the pedal as it stops: held on, the brake would back it up.
    for (int i = 0; i < 600 && v.speed > 0.5f; ++i) t.step();
    v.input.brake = 0;
  }
  t.seconds(1);
  Vec3 from = v.position();
  Rest r;
  for (int i = 0; i < static_cast<int>(seconds / t.dt); ++i) {
    t.step();
    r.topKmh = std::max(r.topKmh, v.rigidBody()->velocity().length() * 3.6f);
    Vec3 d = v.position() - from;
    d.y = 0;
    r.moved = std::max(r.moved, d.length());
  }
  return r;
}

// The wheels' spin against a tyre slope this steep at walking pace, and the engine's idle drag
// as the wheels cross zero, used to rock a stopped car back by 0.3-0.8 km/h.
TEST(CarAtRest, EveryCarStandsStillOnFlatGround) {
  const auto& cars = scenes::content::gameCatalog().cars;
  ASSERT_FALSE(cars.empty());
  float lowest = 0;
  for (const auto& s : cars.front().Susp_Sets) lowest = std::max(lowest, s.MinusSusp);
  const char* names[] = {"in gear", "handbrake", "after a stop"};
  for (int car = 0; car < static_cast<int>(cars.size()); ++car) {
    for (float lowering : {0.0f, lowest}) {
      for (Held held : {Held::InGear, Held::Handbrake, Held::AfterAStop}) {
        std::string what = cars[static_cast<size_t>(car)].name + " lowered " +
                           std::to_string(lowering) + " " + names[static_cast<int>(held)];
        Rest r = watchAtRest(car, lowering, held, 5);
        EXPECT_LT(r.topKmh, 0.05f) << what;
        EXPECT_LT(r.moved, 0.03f) << what;
      }
    }
  }
}

}  // namespace
}  // namespace cs::testing
