/*
 * Drives a simulated car by setting inputs and stepping the physics, then holds speed, pose, fuel,
 * gears and collision events against bands wide enough for tuning but narrow enough to catch
 * broken behaviour. Tests build a fresh DrivingScene per run, so nothing carries over between
 * runs. The usual order is to bring the car to a known state, set inputs with drive, advance with
 * step or seconds, and read the controller or its body. Inputs stay in force between steps, which
 * is why some tests call drive once and then let several seconds pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "driving_fixture.h"
#include "platform/physics/collider.h"

namespace cs::vehicle {
namespace {

using testing::DrivingScene;

TEST(VehicleController, FullThrottleReachesTheTopSpeedAndNoMore) {
  // Two limits show that the car follows maxSpeed and not some fixed cap. For 120 the accepted
  // band is 117.5 to 120.5.
  for (float top : {120.0f, 220.0f}) {
    DrivingScene t;
    t.car->maxSpeed = top;
    float fastest = 0;
    for (int i = 0; i < 60 * 40; ++i) {
      t.drive(1);
      t.step();
      // The running maximum catches a short overshoot that the final speed would hide.
      fastest = std::max(fastest, t.car->speed);
    }
    EXPECT_GT(fastest, top - 2.5f) << top;
    EXPECT_LT(fastest, top + 0.5f) << top;
    EXPECT_GT(t.car->speed, top - 2.5f) << "holds it, " << top;
    EXPECT_NEAR(t.position().x, 0.0f, 1.0f) << "straight, " << top;
  }
}

// The bounds follow from v² / 2a: 100 km/h is 27.8 m/s, so 28 m means about 13.8 m/s² and 60 m
// about 6.4 m/s².
TEST(VehicleController, BrakingFromHundredStopsInAPlausibleDistance) {
  DrivingScene t;
  ASSERT_TRUE(t.reach(100));
  Vec3 from = t.position();
  int steps = 0;
  // Stopping at 0.5 keeps the held brake from going on into reverse, and the step cap ends the
  // loop if the car does not slow down.
  while (t.car->speed > 0.5f && steps < 600) {
    t.drive(0, 0, 0, 1);
    t.step();
    ++steps;
  }
  float metres = distance(from, t.position());
  EXPECT_GT(metres, 28.0f);  // no better than about 1.4 g
  EXPECT_LT(metres, 60.0f);  // no worse than about 0.65 g
  EXPECT_NEAR(t.position().x, 0.0f, 0.5f);
}

TEST(VehicleController, HandbrakeTurnDriftsAndTheFlagClearsAfterwards) {
  DrivingScene t;
  ASSERT_TRUE(t.reach(60));
  float widest = 0;
  bool drifted = false;
  for (int i = 0; i < 60 * 4; ++i) {
    if (i < 20) {
      t.drive(0.3f, 1, 1);  // pull the handbrake with full lock
    } else if (i < 150) {
      // Steering follows the slide: an angle of 10 degrees gives 0.4 of the lock, and 25 degrees
      // or more gives full lock.
      t.drive(0.6f, clamp(t.car->driftAngleDegrees / 25.0f, -1.0f, 1.0f));  // catch it
    } else {
      t.drive(0.4f);
    }
    t.step();
    drifted |= t.car->isDrifting;
    widest = std::max(widest, std::fabs(t.car->driftAngleDegrees));
    // An up vector with y above 0.9 means a tilt below about 26 degrees.
    ASSERT_GT((t.car->rotation() * Vec3::up()).y, 0.9f) << "stays on its wheels";
  }
  EXPECT_TRUE(drifted);
  EXPECT_GT(widest, t.car->driftStartAngle);
  EXPECT_FALSE(t.car->isDrifting);
  EXPECT_LT(std::fabs(t.car->driftAngleDegrees), t.car->driftEndAngle);
}

TEST(VehicleController, DriftAngleIsSignedBySlideDirection) {
  DrivingScene t;
  ASSERT_TRUE(t.reach(50));
  // Slide the car sideways to its right: velocity right of the heading is a positive angle.
  Vec3 v = t.body().velocity();
  // 50 km/h is about 13.9 m/s forward, so 8 m/s sideways makes roughly 30 degrees, leaving room
  // for the grip of one step.
  t.body().setVelocity(v + t.car->rotation() * Vec3{8, 0, 0});
  t.step();
  EXPECT_GT(t.car->driftAngleDegrees, 20.0f);
  EXPECT_TRUE(t.car->isDrifting);
  // This replaces the velocity instead of adding to it, so the earlier slide to the right cannot
  // weaken the one to the left.
  t.body().setVelocity(t.car->rotation() * Vec3{-8, 0, 14});
  t.step();
  EXPECT_LT(t.car->driftAngleDegrees, -20.0f);
}

TEST(VehicleController, NoDriveWithAnEmptyTankOrWithoutControl) {
  struct Case {
    const char* name;
    float fuel;
    bool canControl;
  };
  for (Case c : {Case{"empty tank", 0, true}, Case{"no control", 100, false}}) {
    DrivingScene t;
    t.car->fuelTank = c.fuel;
    t.car->canControl = c.canControl;
    for (int i = 0; i < 180; ++i) {
      t.drive(1);
      t.step();
    }
    EXPECT_LT(t.car->speed, 1.0f) << c.name;
    // Exact equality is meant: full throttle must burn nothing when the car cannot drive.
    EXPECT_EQ(t.car->fuelTank, c.fuel) << c.name;
  }
}

TEST(VehicleController, FuelBurnsWithThrottleAndRevs) {
  DrivingScene t;
  t.seconds(5);
  EXPECT_EQ(t.car->fuelTank, 100.0f) << "idling costs nothing here";
  t.drive(1);
  t.seconds(10);
  float used = 100.0f - t.car->fuelTank;
  EXPECT_GT(used, 0.05f);
  // Full consumption for ten seconds is the ceiling; the small margin absorbs rounding summed over
  // many steps.
  EXPECT_LT(used, t.car->fuelConsumption * 10.0f + 1e-4f);
}

TEST(VehicleController, AutomaticGearboxShiftsUpEarlierWithALowerThreshold) {
  auto speedAtFirstShift = [](float threshold) {
    DrivingScene t;
    t.car->gearShiftingThreshold = threshold;
    t.drive(1);
    // The step limit ends the run even if the gearbox stays in first gear.
    for (int i = 0; i < 60 * 20 && t.car->currentGear() == 1; ++i) t.step();
    return t.car->speed;
  };
  float late = speedAtFirstShift(0.9f);
  float early = speedAtFirstShift(0.6f);
  EXPECT_GT(late, 40.0f);
  EXPECT_LT(early, late - 10.0f);
}

TEST(VehicleController, ManualGearboxShiftsOnlyWhenAsked) {
  DrivingScene t;
  VehicleSettings::of(t.scene.engine()).useAutomaticGear = false;
  t.drive(1);
  t.seconds(8);
  EXPECT_EQ(t.car->currentGear(), 1);
  // High revs show that the gear was held although there was cause to shift up.
  EXPECT_GT(t.car->engineRpm, t.car->engineSpec.maxRpm - 400) << "on the limiter";
  t.car->input.gearUp = true;
  t.step();
  EXPECT_EQ(t.car->currentGear(), 2);
  t.car->input.gearDown = true;
  t.step();
  // The request is set again for the second step, taking the gearbox from 2 to 1 and then to 0.
  t.car->input.gearDown = true;
  t.step();
  EXPECT_EQ(t.car->currentGear(), 0);
}

TEST(VehicleController, BrakeAtAStandstillReversesWithTheAutomaticGearbox) {
  DrivingScene t;
  t.drive(0, 0, 0, 1);
  t.seconds(3);
  EXPECT_EQ(t.car->direction, -1);
  // The dot product is the signed speed along the heading, so this proves real backward motion and
  // not just a changed direction value.
  EXPECT_LT(dot(t.body().velocity(), t.car->rotation() * Vec3::forward()), -1.0f);
  EXPECT_LT(t.car->speed, t.car->maxReverseSpeed + 1);
  t.drive(1);
  t.seconds(3);
  EXPECT_EQ(t.car->direction, 1);
  EXPECT_GT(dot(t.body().velocity(), t.car->rotation() * Vec3::forward()), 1.0f);
}

TEST(VehicleController, SteeringLockShrinksWithSpeed) {
  DrivingScene t;
  t.drive(0, 1);
  t.seconds(1);
  float atRest = t.car->wheel(true, false)->steerAngle;
  ASSERT_TRUE(t.reach(150, 40));
  t.drive(1, 1);
  t.step(20);
  float atSpeed = t.car->wheel(true, false)->steerAngle;
  EXPECT_NEAR(atRest, t.car->steerAngle, 0.5f);
  EXPECT_LT(atSpeed, atRest * 0.6f);
  EXPECT_EQ(t.car->wheel(false, false)->steerAngle, 0.0f);
}

// The same inputs from the same start give the same end, to the bit.
TEST(VehicleController, SameInputsEndInTheSamePose) {
  auto run = [] {
    DrivingScene t;
    for (int i = 0; i < 60 * 8; ++i) {
      float s = std::sin(static_cast<float>(i) * 0.02f);
      // The steering sine repeats about every 314 steps, and the handbrake is on for the first 15
      // of each 200, so the run mixes grip and sliding.
      t.drive(0.8f, s, i % 200 < 15 ? 1.0f : 0.0f);
      t.step();
    }
    Vec3 p = t.position();
    Quat q = t.car->rotation();
    return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
  };
  // Vector equality compares the floats without tolerance, so the smallest divergence fails.
  EXPECT_EQ(run(), run());
}

TEST(VehicleController, PlayerCollisionEventCarriesTheHit) {
  DrivingScene t;
  engine::SceneObject& wall = t.create("Wall");
  wall.transform().setPosition({0, 1, 30});
  // The box is 2 high and centred at y = 1, so it stands on the ground with its near face at z =
  // 29.5.
  wall.addComponent<physics::BoxCollider>(Vec3{20, 2, 1});
  wall.setTag("Block");
  std::vector<float> hits;
  VehicleController* who = nullptr;
  int token =
      VehicleSceneManager::of(t.car->scene())
          .subscribePlayerCollision([&](VehicleController& car, const engine::Collision& c) {
            who = &car;
            hits.push_back(c.relativeVelocity.length());
            EXPECT_EQ(c.other, &wall);
          });
  t.drive(1);
  t.seconds(5);
  // The callback holds references to locals that are destroyed before the scene, so it is removed
  // here.
  VehicleSceneManager::of(t.car->scene()).unsubscribePlayerCollision(token);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(who, t.car);
  // The first hit is the one judged, since later contacts while pushing against the wall can be
  // slow.
  EXPECT_GT(hits.front(), 5.0f);
  EXPECT_LT(t.position().z, 30.0f) << "the wall held";
}

}  // namespace
}  // namespace cs::vehicle
