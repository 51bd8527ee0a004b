/*
 * Runs a simulated car through the features built around the vehicle controller: replay, stored
 * wheel settings, rim swaps, the autopilot and player input. Each test builds its own
 * DrivingScene, sets up components or values, advances time with step or seconds, then reads the
 * car's state back. A scene built with false gets its stored settings and extra parts first and is
 * started by hand afterwards. Player input is checked at two stages: the request written to the
 * car's input, then the steer and throttle the car makes of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driving_fixture.h"
#include "platform/engine/input.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/dashboard_inputs.h"
#include "platform/vehicle/player_input.h"
#include "platform/vehicle/race_wheel.h"
#include "platform/vehicle/wheel_change_helper.h"

namespace cs::vehicle {
namespace {

using testing::DrivingScene;

// A stadium loop starting at the origin heading +z: two straights and two half circles.
std::vector<Vec3> oval(float straight = 80, float radius = 30) {
  std::vector<Vec3> pts;
  // Stops short of z = straight because the first half circle begins exactly there; a point on
  // both would be a duplicate. With the defaults the loop has 20 + 24 + 20 + 24 = 88 points.
  for (float z = 0; z < straight; z += 4) pts.push_back({0, 0, z});
  for (int i = 0; i < 24; ++i) {
    float a = kPi * static_cast<float>(i) / 24.0f;
    // The centre is (radius, straight), so with the defaults a = 0 gives (0, 80), joining the
    // straight, and a quarter turn gives (30, 110), the far end of the loop.
    pts.push_back({radius - radius * std::cos(a), 0, straight + radius * std::sin(a)});
  }
  for (float z = straight; z > 0; z -= 4) pts.push_back({2 * radius, 0, z});
  for (int i = 0; i < 24; ++i) {
    float a = kPi * static_cast<float>(i) / 24.0f;
    // Runs from (2 * radius, 0) round through negative z. The last point, at i = 23, falls one
    // step short of the origin, so the loop closes without repeating its first point.
    pts.push_back({radius + radius * std::cos(a), 0, -radius * std::sin(a)});
  }
  return pts;
}

TEST(Recorder, PlaybackReproducesTheRecordedPosesOnePerStep) {
  DrivingScene t;
  Recorder& rec = VehicleSceneManager::of(t.scene).recorder();
  rec.record(*t.car);
  std::vector<Vec3> seen;
  for (int i = 0; i < 180; ++i) {
    t.drive(1, i > 60 ? 0.5f : 0.0f);
    t.step();
    seen.push_back(t.position());
  }
  ASSERT_EQ(rec.frames().size(), 180u);
  // Without looping, playback runs out after the last frame, which the final step and the Neutral
  // check rely on.
  rec.loop = false;
  rec.play();
  t.drive(1, -1);  // ignored while the replay holds the car
  for (size_t i = 0; i < rec.frames().size(); ++i) {
    t.step();
    // Frame i is the pose before step i, which the step before it produced.
    Vec3 want = rec.frames()[i].position;
    ASSERT_NEAR(distance(t.position(), want), 0.0f, 1e-4f) << i;
    if (i > 0) {
      ASSERT_NEAR(distance(want, seen[i - 1]), 0.0f, 1e-4f) << i;
    }
  }
  // One step beyond the 180 frames ends playback and gives the body back to the physics.
  t.step();
  EXPECT_EQ(rec.mode(), Recorder::Mode::Neutral);
  EXPECT_FALSE(t.car->replaying);
  EXPECT_FALSE(t.body().isKinematic());
}

TEST(RaceWheel, ReadsStanceKeysOnItsFirstFrameAndPlacesCalipers) {
  CarSpec spec;
  spec.raceWheels = true;
  DrivingScene t(false, spec);
  // These values must be stored before start, since the wheels read them on their first frame. The
  // keys ending in 2 go with CurrentCar 2: 0.9 becomes the front half-width and 0.8 the rear.
  t.store.setInt("CurrentCar", 2);
  t.store.setFloat("1Tuning2", 0.9f);
  t.store.setFloat("2Tuning2", 0.8f);
  t.store.setFloat("Fpos", 1.2f);
  t.store.setFloat("Rpos", 1.0f);
  auto& brakes = t.car->object().addComponent<Brakes>();
  engine::SceneObject& fl = t.create("FLbrake", &t.car->object());
  fl.transform().setLocalPosition({0, 0.4f, 0});
  engine::SceneObject& rr = t.create("RRbrake", &t.car->object());
  brakes.FLbrake = &fl.transform();
  brakes.RRbrake = &rr.transform();
  t.start();
  t.step(2);

  auto* frontLeft = dynamic_cast<RaceWheel*>(t.car->wheel(true, false));
  auto* rearRight = dynamic_cast<RaceWheel*>(t.car->wheel(false, true));
  ASSERT_TRUE(frontLeft && rearRight);
  EXPECT_FLOAT_EQ(frontLeft->transform().localPosition().x, -0.9f);
  EXPECT_FLOAT_EQ(rearRight->transform().localPosition().x, 0.8f);
  EXPECT_FLOAT_EQ(frontLeft->Fpos, 1.2f);
  EXPECT_FLOAT_EQ(frontLeft->Rpos, 1.0f);
  // The front caliper sits 0.15 inside its wheel, -0.9 + 0.15 = -0.75, while the rear one shares
  // its wheel's x. The height it was given, 0.4, is kept and z comes from the wheel.
  EXPECT_NEAR(fl.transform().localPosition().x, -0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(fl.transform().localPosition().y, 0.4f);
  EXPECT_FLOAT_EQ(fl.transform().localPosition().z, frontLeft->transform().localPosition().z);
  EXPECT_NEAR(rr.transform().localPosition().x, 0.8f, 1e-5f);
}

TEST(WheelChangeHelper, PutsFrontAndRearModelsOnTheWheels) {
  DrivingScene t;
  auto& helper = t.create("Wheels").addComponent<WheelChangeHelper>();
  for (const char* n : {"Rim0", "Rim1", "Rim2"}) {
    engine::SceneObject& m = t.create(n);
    // Starts hidden, so the active check below proves that the helper switched the model on.
    m.setActive(false);
    helper.wheels.push_back(&m);
  }
  helper.changeWheels(*t.car, 2, 1);
  t.step();
  for (WheelCollider* w : t.car->wheels()) {
    ASSERT_NE(w->wheelModel, nullptr);
    EXPECT_EQ(w->wheelModel->name(), w->isFront ? "Rim2" : "Rim1");
    EXPECT_TRUE(w->wheelModel->activeInHierarchy());
    // The model sits at the wheel's centre, a radius above the ground.
    EXPECT_NEAR(w->wheelModel->transform().position().y, w->radius, 0.03f);
  }
  // Comparing pointers shows the very same object stayed on, not just one of the same name. The
  // valid rear index in the same call still takes effect.
  engine::SceneObject* before = t.car->wheel(true, true)->wheelModel;
  helper.changeWheels(*t.car, 7, 0);  // no model 7: the fronts stay
  EXPECT_EQ(t.car->wheel(true, true)->wheelModel, before);
  EXPECT_EQ(t.car->wheel(false, true)->wheelModel->name(), "Rim0");
}

TEST(AIDriver, LapsTheOvalAndDriftsThroughTheBends) {
  DrivingScene t;
  auto& m = VehicleSceneManager::of(t.scene);
  m.trackCentreLine = oval();
  ASSERT_TRUE(setAutopilot(t.scene, true));
  ASSERT_TRUE(autopilotOn(t.scene));
  int driftSteps = 0;
  float farthest = 0;
  // One minute at 60 steps a second. Two laps of about 348 m in that time need an average of
  // roughly 11.6 m/s.
  for (int i = 0; i < 60 * 60; ++i) {
    t.step();
    driftSteps += t.car->isDrifting ? 1 : 0;
    // Distance from the nearest centre-line point.
    float off = 1e9f;
    for (Vec3 p : m.trackCentreLine)
      off = std::min(off, distance({p.x, 0, p.z}, {t.position().x, 0, t.position().z}));
    farthest = std::max(farthest, off);
    ASSERT_GT((t.car->rotation() * Vec3::up()).y, 0.8f) << "upright at step " << i;
  }
  auto* ai = t.car->object().getComponent<AIDriver>();
  float lap = 2 * 80 + 2 * kPi * 30;
  EXPECT_GT(ai->progress(), 2 * lap);
  // At least four drifts, as many as there are bends in two laps.
  EXPECT_GT(ai->driftsStarted(), 3);
  EXPECT_GT(driftSteps, 60 * 5) << "seconds spent sliding";
  // Measured to the nearest line point, 4 m apart on the straights.
  EXPECT_LT(farthest, 5.0f);

  ASSERT_TRUE(setAutopilot(t.scene, false));
  EXPECT_FALSE(autopilotOn(t.scene));
  EXPECT_EQ(t.car->inputSource(), nullptr);
}

TEST(PlayerInput, KeysAndTouchControlsBecomeDrivingInput) {
  DrivingScene t;
  t.car->object().addComponent<PlayerInput>();
  auto& dash = t.create("Dash").addComponent<DashboardInputs>();
  engine::Input& in = t.engine.input();
  in.setKey(engine::Key::W, true);
  in.setKey(engine::Key::D, true);
  in.setKey(engine::Key::Space, true);
  t.step();
  EXPECT_EQ(t.car->input.throttle, 1.0f);
  EXPECT_EQ(t.car->input.steer, 1.0f);
  EXPECT_EQ(t.car->input.handbrake, 1.0f);
  // Clears the held keys so that what follows can come only from the touch controls.
  in.reset();

  VehicleSettings::of(t.scene.engine()).controllerType = ControllerType::Mobile;
  auto& touch = t.create("Touch").addComponent<MobileControls>();
  touch.gas = true;
  touch.left = true;
  t.step();
  EXPECT_EQ(t.car->input.throttle, 1.0f);
  EXPECT_EQ(t.car->input.steer, -1.0f);
  VehicleSettings::of(t.scene.engine()).mobileController = MobileController::SteeringWheel;
  // The left button is still held, so reading 0.25 shows that this mode takes its steering from
  // the wheel alone. The gas stays down too, which builds the speed the dashboard reports.
  touch.steeringWheel = 0.25f;
  t.seconds(2);
  EXPECT_EQ(t.car->input.steer, 0.25f);
  EXPECT_GT(dash.KMH, 10.0f);
  EXPECT_EQ(dash.direction, 1);
}

// A pad's stick and trigger reach the wheels as they are; keys, all-or-nothing, ramp. Let go,
// each axis comes back the way its device moved it.
TEST(PlayerInput, StickAxesAreFollowedAndOnlyKeysRamp) {
  DrivingScene t;
  t.car->object().addComponent<PlayerInput>();
  engine::Input& in = t.engine.input();
  in.setAxis(engine::kAxisHorizontal, -0.8f);
  in.setAxis(engine::kAxisVertical, 0.5f);
  t.seconds(0.1f);
  EXPECT_FLOAT_EQ(t.car->steerInput(), -0.8f);
  EXPECT_FLOAT_EQ(t.car->throttleInput(), 0.5f);
  in.setAxis(engine::kAxisHorizontal, 0);
  in.setAxis(engine::kAxisVertical, 0);
  t.seconds(0.1f);
  EXPECT_EQ(t.car->steerInput(), 0.0f) << "a stick let go is centred";
  EXPECT_EQ(t.car->throttleInput(), 0.0f);

  in.setKey(engine::Key::D, true);
  in.setKey(engine::Key::W, true);
  t.seconds(0.1f);
  EXPECT_GT(t.car->steerInput(), 0.1f);
  EXPECT_LT(t.car->steerInput(), 0.5f) << "a key ramps";
  EXPECT_LT(t.car->throttleInput(), 0.6f);
  in.setKey(engine::Key::D, false);
  // A single step, because the steer is still below 0.5 here and a longer wait could bring it all
  // the way back to zero.
  t.step();
  EXPECT_GT(t.car->steerInput(), 0.0f) << "and comes back at its own rate";
}

}  // namespace
}  // namespace cs::vehicle
