#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driving_fixture.h"
#include "platform/physics/collider.h"

namespace cs::vehicle {
namespace {

using testing::DrivingScene;

float yawRate(DrivingScene& t) {
  return std::fabs(t.body().angularVelocity().y) * kRad2Deg;
}

// A keyboard player: everything on or off. Flick the handbrake into a left slide, then hold
// it with the throttle and the counter-steer key, then let go of everything.
TEST(Handling, HandbrakeFlickSlideIsHeldOnTheKeysAndSettlesWhenLetGo) {
  for (float entry : {50.0f, 65.0f, 80.0f}) {
    DrivingScene t;
    ASSERT_TRUE(t.reach(entry));
    int drifting = 0;
    float widest = 0;
    for (int i = 0; i < 60 * 4; ++i) {
      float slip = t.car->driftAngleDegrees;
      if (i < 15) {
        t.drive(0, -1, 1);
      } else {
        // Into the bend while the slide is small, counter-steer once it is wide.
        float steer = slip < 12 ? -1.0f : (slip > 25 ? 1.0f : 0.0f);
        t.drive(slip < 35 ? 1.0f : 0.0f, steer);
      }
      t.step();
      drifting += t.car->isDrifting ? 1 : 0;
      widest = std::max(widest, std::fabs(t.car->driftAngleDegrees));
      ASSERT_GT((t.car->rotation() * Vec3::up()).y, 0.9f) << entry;
    }
    EXPECT_GT(drifting, 60 * 1.5f) << "held, from " << entry;
    EXPECT_GT(widest, 20.0f) << entry;
    EXPECT_LT(widest, 60.0f) << "never spins, from " << entry;
    t.drive(0);
    t.seconds(2.5f);
    EXPECT_LT(std::fabs(t.car->driftAngleDegrees), 5.0f) << "straightens, from " << entry;
    EXPECT_LT(yawRate(t), 5.0f) << entry;
  }
}

// A held drift scrubs speed: the rear tyres slide wide, so most of their force goes sideways.
// Held at about 28 degrees with the counter-steer, part throttle loses speed and full throttle
// about keeps it; neither gains much (a tyre whose drive stays whole at any slip angle makes the
// drift run away faster and faster, and wide of its line).
TEST(Handling, AHeldDriftScrubsSpeedUnlessTheThrottleKeepsIt) {
  struct Case {
    float throttle;
    float lowest, highest;  // km/h after five seconds of the drift, from 60
  };
  for (Case c : {Case{0.15f, 30, 55}, Case{0.4f, 40, 63}, Case{1.0f, 50, 66}}) {
    DrivingScene t;
    ASSERT_TRUE(t.reach(60));
    float last = 0, widest = 0, narrowest = 90;
    for (int i = 0; i < 60 * 5 + 18; ++i) {
      float slip = t.car->driftAngleDegrees;
      if (i < 18) {
        t.drive(0, -1, 1);
      } else {
        // Point the front wheels along the travel, past it when the slide runs too wide.
        float a = std::fabs(slip), side = slip >= 0 ? 1.0f : -1.0f;
        float rate = (a - last) * 60;
        float wheel = slip + side * (0.8f * (a - 28) + 0.08f * rate);
        t.drive(c.throttle, t.car->steerInputFor(wheel));
        if (i > 60) widest = std::max(widest, a), narrowest = std::min(narrowest, a);
      }
      last = std::fabs(slip);
      t.step();
    }
    EXPECT_GT(narrowest, 15.0f) << "the drift was held, throttle " << c.throttle;
    EXPECT_LT(widest, 45.0f) << c.throttle;
    EXPECT_GE(t.car->speed, c.lowest) << c.throttle;
    EXPECT_LE(t.car->speed, c.highest) << c.throttle;
  }
}

// Slow, in a low gear, full throttle and full lock kick the tail out; letting go of it all
// brings the car back straight.
TEST(Handling, PowerOverInALowGearStepsTheTailOut) {
  for (float entry : {25.0f, 40.0f}) {
    DrivingScene t;
    ASSERT_TRUE(t.reach(entry));
    ASSERT_LE(t.car->currentGear(), 2);
    float widest = 0;
    for (int i = 0; i < 90; ++i) {
      t.drive(1, 1);
      t.step();
      widest = std::max(widest, std::fabs(t.car->driftAngleDegrees));
    }
    EXPECT_GT(widest, t.car->driftStartAngle) << entry;
    t.drive(0);
    t.seconds(3);
    EXPECT_LT(std::fabs(t.car->driftAngleDegrees), 5.0f) << entry;
    EXPECT_LT(yawRate(t), 5.0f) << entry;
    EXPECT_GT((t.car->rotation() * Vec3::up()).y, 0.95f) << entry;
  }
}

// Sliding sideways into a wall or across a kerb leaves the car on its wheels.
TEST(Handling, WallsAndKerbsDoNotRollTheCar) {
  struct Case {
    const char* name;
    Vec3 size, at;
    float yaw;
  };
  for (Case c : {Case{"wall", {1, 1.2f, 120}, {6, 0.6f, 50}, 0},
                 Case{"kerb", {1.2f, 0.18f, 120}, {4, 0.09f, 50}, 0},
                 Case{"kerb across", {1.2f, 0.18f, 30}, {0, 0.09f, 25}, 60}}) {
    DrivingScene t;
    ASSERT_TRUE(t.reach(60));
    engine::SceneObject& block = t.create("Block");
    block.transform().setPosition(c.at + Vec3{0, 0, t.position().z});
    block.transform().setRotation(Quat::euler(0, c.yaw, 0));
    block.addComponent<physics::BoxCollider>(c.size);
    int hits = 0;
    int token =
        VehicleSceneManager::of(t.car->scene())
            .subscribePlayerCollision([&](VehicleController&, const engine::Collision& hit) {
              hits += hit.other == &block;
            });
    float lowest = 1;
    for (int i = 0; i < 60 * 4; ++i) {
      // Handbrake into a slide toward the obstacle, then hold the slide into it.
      t.drive(i < 15 ? 0.3f : 0.8f, i < 15 ? -1.0f : 0.5f, i < 15 ? 1.0f : 0.0f);
      if (i == 15) t.body().setVelocity(t.body().velocity() + Vec3{9, 0, 0});
      t.step();
      lowest = std::min(lowest, (t.car->rotation() * Vec3::up()).y);
      // A wheel riding up onto it reaches it as surely as the body striking it.
      for (const WheelCollider* w : t.car->wheels()) hits += w->groundObject == &block;
    }
    VehicleSceneManager::of(t.car->scene()).unsubscribePlayerCollision(token);
    if (c.yaw == 0) {
      EXPECT_GT(hits, 0) << c.name << " was reached";
    }
    EXPECT_GT(lowest, 0.7f) << c.name;
    EXPECT_GT((t.car->rotation() * Vec3::up()).y, 0.95f) << c.name << " ends on its wheels";
  }
}

}  // namespace
}  // namespace cs::vehicle
