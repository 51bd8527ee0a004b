/*
 * Drives a simulated car with the autopilot on tracks built from a centre line and walls, and
 * judges the result by measurements. The scene is set up first, then started and left to settle,
 * and only then is the autopilot switched on and the AIDriver fetched from the car. The tests then
 * advance the simulation step by step, recording the worst values seen, and compare them with
 * limits at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driving_fixture.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/autopilot.h"
#include "walled_track.h"

namespace cs::vehicle {
namespace {

using testing::DrivingScene;

struct Circuit {
  const char* name;
  std::vector<Vec3> (*line)();
  bool mirrored;  // turning the other way
  int start;      // the point it starts from
};

class AIDriverLaps : public ::testing::TestWithParam<Circuit> {};

// Two laps between walls without touching one, close to the line, drifting the big bends.
TEST_P(AIDriverLaps, TwoCleanLapsBetweenTheWalls) {
  const Circuit& c = GetParam();
  auto line = c.line();
  if (c.mirrored) {
    for (Vec3& p : line) p.x = -p.x;
  }
  // Moves point number start to the front; because the track is a closed loop, this changes where
  // the car begins but not the shape.
  std::rotate(line.begin(), line.begin() + c.start, line.end());
  DrivingScene t(false);
  t.car->transform().setPosition(line[0] + Vec3{0, 0.2f, 0});
  t.car->transform().setRotation(Quat::lookRotation((line[1] - line[0]).normalized()));
  testing::buildWalledTrack(t.scene, line);
  auto& m = VehicleSceneManager::of(t.scene);
  m.trackCentreLine = line;
  t.start();
  t.seconds(0.5f);
  int wallHits = 0;
  // The callback holds a reference to the local wallHits, so it is unsubscribed by this token
  // before the test returns.
  int token = VehicleSceneManager::of(t.car->scene())
                  .subscribePlayerCollision([&](VehicleController&, const engine::Collision& hit) {
                    if (hit.other && hit.other->tag() == "Wall") ++wallHits;
                  });
  ASSERT_TRUE(setAutopilot(t.scene, true));
  auto* ai = t.car->object().getComponent<AIDriver>();
  float lap = testing::loopLength(line);
  int driftSteps = 0, steps = 0;
  float farthest = 0, minUp = 1;
  // The cap of 9000 steps, 150 seconds at 60 steps a second, ends the loop if the car gets stuck;
  // the progress check after it then fails.
  while (ai->progress() < 2 * lap && steps < 60 * 150) {
    t.step();
    ++steps;
    driftSteps += t.car->isDrifting ? 1 : 0;
    farthest = std::max(farthest, testing::offLine(line, t.position()));
    // The height of the car's up vector is 1 when level; the limit of 0.9 corresponds to a lean of
    // about 26 degrees.
    minUp = std::min(minUp, (t.car->rotation() * Vec3::up()).y);
  }
  VehicleSceneManager::of(t.car->scene()).unsubscribePlayerCollision(token);
  EXPECT_GE(ai->progress(), 2 * lap);
  EXPECT_EQ(wallHits, 0);
  EXPECT_LT(farthest, 4.0f) << "metres off the line at worst";
  EXPECT_GE(ai->driftsStarted(), 4);
  EXPECT_GT(driftSteps, 60 * 10) << "seconds spent sliding";
  EXPECT_GT(minUp, 0.9f) << "never tips";
}

INSTANTIATE_TEST_SUITE_P(Circuits, AIDriverLaps,
                         ::testing::Values(Circuit{"hairpin", testing::testCircuit, false, 0},
                                           Circuit{"mirrored", testing::testCircuit, true, 40},
                                           Circuit{"from the back", testing::testCircuit, false,
                                                   200},
                                           Circuit{"tight", testing::tightCircuit, false, 0}),
                         [](const ::testing::TestParamInfo<Circuit>& p) {
                           // GoogleTest does not accept spaces in parameter names, so "from the
                           // back" becomes "from_the_back".
                           std::string n = p.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

// Facing a wall off the line, it backs out, turns round and gets going along the line.
TEST(AIDriver, BacksOutOfAWallAndRejoins) {
  DrivingScene t(false);
  auto line = testing::testCircuit();
  testing::buildWalledTrack(t.scene, line);
  VehicleSceneManager::of(t.scene).trackCentreLine = line;
  // On the first straight, nose against the right-hand wall.
  t.car->transform().setPosition({3.5f, 0.2f, 40});
  t.car->transform().setRotation(Quat::euler(0, 90, 0));
  t.start();
  t.seconds(0.5f);
  ASSERT_TRUE(setAutopilot(t.scene, true));
  auto* ai = t.car->object().getComponent<AIDriver>();
  bool backed = false;
  for (int i = 0; i < 60 * 15; ++i) {
    t.step();
    // Remembers that reversing happened at some step, since the mode has normally changed again by
    // the end.
    backed |= ai->mode() == AIDriver::Mode::Reverse;
  }
  EXPECT_TRUE(backed);
  EXPECT_GT(ai->progress(), 60.0f);
  EXPECT_LT(std::fabs(ai->lateralError()), 2.0f);
}

}  // namespace
}  // namespace cs::vehicle
