#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driving_fixture.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/autopilot.h"
#include "walled_track.h"

namespace cs::vehicle {
namespace {

using testing::DrivingScene;

TEST(AIDriver, TwoCleanLapsOfTheWalledCircuit) {
  DrivingScene t(false);
  auto line = testing::testCircuit();
  testing::buildWalledTrack(t.scene, line);
  auto& m = VehicleSceneManager::of(t.scene);
  m.trackCentreLine = line;
  t.start();
  t.seconds(0.5f);
  int wallHits = 0;
  int token = VehicleController::subscribePlayerCollision(
      [&](VehicleController&, const engine::Collision& c) {
        if (c.other && c.other->tag() == "Wall") ++wallHits;
      });
  ASSERT_TRUE(setAutopilot(t.scene, true));
  auto* ai = t.car->object().getComponent<AIDriver>();
  float lap = testing::loopLength(line);
  int driftSteps = 0, steps = 0;
  float farthest = 0, minUp = 1;
  while (ai->progress() < 2 * lap && steps < 60 * 150) {
    t.step();
    ++steps;
    driftSteps += t.car->isDrifting ? 1 : 0;
    float off = testing::offLine(line, t.position());
    if (off > farthest) {
      farthest = off;
    }
    minUp = std::min(minUp, (t.car->rotation() * Vec3::up()).y);
    if (std::getenv("AI_TRACE") && steps % 10 == 0)
      std::printf(
          "%5.1f s=%6.1f lat=%5.2f kmh=%5.1f tgt=%5.1f slip=%6.1f mode=%d thr=%.2f br=%.2f "
          "st=%5.2f hb=%.0f g=%d\n",
          steps / 60.0f, ai->progress(), ai->lateralError(), t.car->speed, ai->targetSpeed(),
          t.car->driftAngleDegrees, static_cast<int>(ai->mode()), t.car->input.throttle,
          t.car->input.brake, t.car->input.steer, t.car->input.handbrake, t.car->currentGear());
  }
  VehicleController::unsubscribePlayerCollision(token);
  std::printf(
      "laps %.2f in %.1f s, farthest %.2f m, drifts %d, drifting %.1f s, walls %d, up %.2f\n",
      ai->progress() / lap, steps / 60.0f, farthest, ai->driftsStarted(), driftSteps / 60.0f,
      wallHits, minUp);
  EXPECT_GE(ai->progress(), 2 * lap);
  EXPECT_EQ(wallHits, 0);
  EXPECT_LT(farthest, 4.0f);
  EXPECT_GE(ai->driftsStarted(), 4);
  EXPECT_GT(minUp, 0.8f);
}

}  // namespace
}  // namespace cs::vehicle
