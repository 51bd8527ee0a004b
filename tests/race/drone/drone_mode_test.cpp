// Drone mode against the race: where the drone starts, the countdown while it flies, and who
// drives the car afterwards.

#include <gtest/gtest.h>

#include <cmath>

#include "drone_fixture.h"

namespace cs::test {
namespace {

TEST(DroneMode, LaunchPutsTheDroneOverTheCarAndTakesTheCarAway) {
  DroneRace r(0);  // training: the car is the player's at once
  ASSERT_TRUE(r.car->canControl);
  EXPECT_FALSE(r.drone.drone->activeSelf());
  r.engine.time().timeScale = 0;  // paused
  DroneOn(*r.level, r.drone.drone);
  EXPECT_TRUE(r.drone.drone->activeSelf());
  EXPECT_TRUE(r.level->DroneON);
  EXPECT_FALSE(r.car->canControl);
  EXPECT_FLOAT_EQ(r.engine.time().timeScale, 1);
  // Behind the car (which faces +z from (10, 0, 20)) and above it, its camera on the car.
  Vec3 p = r.drone.drone->transform().position();
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_GT(p.y, 3);
  EXPECT_LT(p.z, 20 - 5);
  const engine::Transform& cam = *r.drone.control->Cam;
  Vec3 toCar = (Vec3{10, 0.8f, 20} - cam.position()).normalized();
  EXPECT_GT(dot(cam.forward(), toCar), std::cos(5 * kDeg2Rad));

  DroneOff(*r.level, r.drone.drone);
  EXPECT_FALSE(r.drone.drone->activeSelf());
  EXPECT_FALSE(r.level->DroneON);
  EXPECT_TRUE(r.car->canControl);
}

TEST(DroneMode, TimeAttackCountdownStandsStillWhileTheDroneFlies) {
  DroneRace r(1);
  r.seconds(4);  // past the start lights
  ASSERT_TRUE(r.level->start);
  ASSERT_TRUE(r.car->canControl);
  DroneOn(*r.level, r.drone.drone);
  float t = r.level->t;
  r.seconds(20);  // longer than the run has left
  EXPECT_FLOAT_EQ(r.level->t, t);
  EXPECT_FALSE(r.level->IsFinished);
  EXPECT_FALSE(r.car->canControl);

  DroneOff(*r.level, r.drone.drone);
  EXPECT_TRUE(r.car->canControl);
  r.seconds(1);
  EXPECT_NEAR(r.level->t, t - 1, 0.05f);  // resumes where it stopped
}

TEST(DroneMode, TimeAttackDroneBeforeTheStartKeepsTheCarOnItsBrakes) {
  DroneRace r(1);
  r.seconds(1);  // the start lights are still on
  DroneOn(*r.level, r.drone.drone);
  r.seconds(5);
  DroneOff(*r.level, r.drone.drone);
  EXPECT_FALSE(r.car->canControl);
  r.seconds(2.5f);  // the rest of the start lights
  EXPECT_TRUE(r.car->canControl);
}

TEST(DroneMode, KnockerCountdownRunsOnAndTheCarStaysDrivable) {
  DroneRace r(2);  // 18 s, released at 15 s
  r.seconds(1);
  DroneOn(*r.level, r.drone.drone);
  float t = r.level->t;
  r.seconds(4);
  EXPECT_NEAR(r.level->t, t - 4, 0.05f);
  // The knocker's release step hands the car back every frame.
  EXPECT_TRUE(r.car->canControl);
}

TEST(DroneMode, LandingAfterTheRunEndedLeavesTheCarParked) {
  for (int mode : {1, 2}) {
    DroneRace r(mode);
    r.seconds(4);
    r.level->Colission = true;  // the run ends
    r.frame();
    ASSERT_TRUE(r.level->IsFinished) << mode;
    DroneOn(*r.level, r.drone.drone);
    r.seconds(1);
    DroneOff(*r.level, r.drone.drone);
    EXPECT_FALSE(r.car->canControl) << mode;
    EXPECT_TRUE(r.level->IsFinished) << mode;
  }
}

}  // namespace
}  // namespace cs::test
