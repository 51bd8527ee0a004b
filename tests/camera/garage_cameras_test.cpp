// The garage orbit camera (presets, slow circle, one-finger drag) and the model viewer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "camera/camera_rotate_around.h"
#include "camera/garage_cameras.h"
#include "camera/twin_view_script.h"
#include "platform/core/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/memory_store.h"

namespace cs::test {
namespace {

class GarageCameraTest : public ::testing::Test {
 protected:
  store::MemoryStore store;
  engine::Engine engine{store};
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>(engine, 0);
  engine::SceneObject& stage = scene->create("Stage");
  GarageCameras cams;
  float dt = 1.0f / 60.0f;

  void SetUp() override {
    stage.transform().setPosition({2, 0, -1});
    cams = buildGarageCameras(*scene, stage.transform());
    scene->start();
  }
  void frame() {
    engine.time().deltaTime = dt;
    scene->firstFrames();
    scene->frame();
    scene->afterFrame();
    engine.input().endFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  CameraRotateAround& orbit() { return *cams.orbit; }
  float radius() {
    Vec3 d = orbit().transform().position() - stage.transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
  // Yaw of the camera's place around the stage, degrees.
  float bearing() {
    Vec3 d = orbit().transform().position() - stage.transform().position();
    return std::atan2(d.x, d.z) * kRad2Deg;
  }
};

TEST_F(GarageCameraTest, OpensOnTheStartViewAndMovesBetweenPresets) {
  frame();
  Vec3 start = garagePresetPosition(GaragePreset::Start, stage.transform().position());
  EXPECT_NEAR(distance(orbit().transform().position(), start), 0, 0.01f);
  EXPECT_EQ(orbit().vehicleRoot, &stage.transform());

  // After the first frame it glides there rather than jumping: part of the way after a frame,
  // there (at the preset's distance and height, turned by the circling) within two seconds.
  const Vec3 was = orbit().transform().position();
  orbit().ChangeTarget(static_cast<int>(GaragePreset::Fuel));
  Vec3 fuel = garagePresetPosition(GaragePreset::Fuel, stage.transform().position());
  frame();
  EXPECT_TRUE(orbit().moving());
  const float step = distance(orbit().transform().position(), was);
  EXPECT_GT(step, 0.01f);
  EXPECT_LT(step, distance(fuel, was) * 0.5f);
  frames(120);
  EXPECT_FALSE(orbit().moving());
  Vec3 d = fuel - stage.transform().position();
  EXPECT_NEAR(radius(), std::sqrt(d.x * d.x + d.z * d.z), 1e-3f);
  EXPECT_NEAR(orbit().transform().position().y, fuel.y, 1e-3f);
  // Each preset looks at the car.
  Vec3 toCar = (stage.transform().position() - orbit().transform().position()).normalized();
  EXPECT_GT(dot(orbit().transform().forward(), toCar), 0.95f);
}

// A tuning page's close view frames its part and holds still there.
TEST_F(GarageCameraTest, ClosePartViewsLookAtTheirPartAndHoldStill) {
  frame();
  struct Case {
    GaragePreset preset;
    Vec3 part;  // on the car, from the stage: right, up, forward (the nose is -x, -z)
  };
  auto onCar = [](float right, float up, float forward) {
    return Vec3{-0.5f * right - 0.866f * forward, up, 0.866f * right - 0.5f * forward};
  };
  const Case cases[] = {{GaragePreset::Rear, onCar(0, 0.9f, -1.7f)},
                        {GaragePreset::Interior, onCar(-0.36f, 0.9f, 0.15f)},
                        {GaragePreset::FrontWheel, onCar(0.8f, 0.38f, 1.35f)},
                        {GaragePreset::RearWheel, onCar(0.8f, 0.38f, -1.35f)},
                        {GaragePreset::Roof, onCar(0, 1.1f, 0)},
                        {GaragePreset::Front, onCar(0, 0.65f, 1.9f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    orbit().ChangeTarget(static_cast<int>(c.preset));
    frames(150);
    const Vec3 at = orbit().transform().position();
    EXPECT_NEAR(distance(at, garagePresetPosition(c.preset, stage.transform().position())), 0,
                1e-3f);
    Vec3 toPart = (stage.transform().position() + c.part - at).normalized();
    EXPECT_GT(dot(orbit().transform().forward(), toPart), 0.97f);
    frames(60);
    EXPECT_EQ(orbit().transform().position(), at);
  }
}

TEST_F(GarageCameraTest, AnIndexOutsideThePresetsIsIgnored) {
  frame();
  Vec3 before = orbit().transform().position();
  log::Capture logged;
  orbit().ChangeTarget(kGaragePresetCount);
  orbit().ChangeTarget(-1);
  EXPECT_EQ(orbit().transform().position(), before);
  EXPECT_TRUE(logged.contains("no preset"));
}

TEST_F(GarageCameraTest, CirclesSlowlyOnItsOwnAtTheSameDistance) {
  frame();
  float r = radius();
  frames(600);
  // Lerp toward 3 x 0.02 at dt x 3 per frame: settled to 0.06 degrees per frame.
  EXPECT_NEAR(orbit().x, 0.06f, 1e-4f);
  float before = bearing();
  frame();
  EXPECT_NEAR(deltaAngle(before, bearing()), 0.06f, 1e-3f);
  EXPECT_NEAR(radius(), r, 1e-3f);
  EXPECT_NEAR(cams.orbitCamera->fieldOfView, 46, 1e-3f);
}

TEST_F(GarageCameraTest, OneFingerDragSteersTwoFingersDoNot) {
  frame();
  engine::Input& in = engine.input();
  in.touchBegan(1, {100, 100});
  frame();
  float x = 0;
  for (int i = 0; i < 600; ++i) {
    in.touchMoved(1, {100.0f - 10.0f * float(i + 1), 100});  // left, fast: clamped to -2
    frame();
    x = orbit().x;
  }
  EXPECT_NEAR(x, -6, 1e-3f);

  // A resting finger leaves the turn as it is.
  frame();
  EXPECT_FLOAT_EQ(orbit().x, x);

  // A vertical-only drag slows it toward a stop.
  for (int i = 0; i < 600; ++i) {
    in.touchMoved(1, {-5900, 100.0f + float(i)});
    frame();
  }
  EXPECT_NEAR(orbit().x, 0, 1e-3f);

  // A second finger: back to the slow circle.
  in.touchBegan(2, {300, 300});
  frames(600);
  EXPECT_NEAR(orbit().x, 0.06f, 1e-4f);

  // Drags are ignored while RotateOn holds it.
  in.touchEnded(2);
  frame();
  orbit().RotateOn();
  for (int i = 0; i < 100; ++i) {
    in.touchMoved(1, {float(i) * 20, 0});
    frame();
  }
  EXPECT_NEAR(orbit().x, 0.06f, 1e-4f);
}

TEST_F(GarageCameraTest, DragKeepsTheFieldOfViewBetweenFortyAndFortySix) {
  frame();
  cams.orbitCamera->fieldOfView = 60;
  engine::Input& in = engine.input();
  in.touchBegan(1, {0, 0});
  frame();
  in.touchMoved(1, {1, 0});
  frame();
  EXPECT_LE(cams.orbitCamera->fieldOfView, 46);
  cams.orbitCamera->fieldOfView = 30;
  in.touchMoved(1, {2, 0});
  frame();
  EXPECT_GE(cams.orbitCamera->fieldOfView, 40);
}

TEST_F(GarageCameraTest, ViewerOrbitsAroundItsModel) {
  TwinViewScript& v = *cams.viewer;
  cams.viewerObject->setActive(true);
  v.distance = 1;
  frame();
  // Euler(30, 180, 0) applied to (0, 0, -1): up a half and round to the model's far side.
  Vec3 p = v.transform().position() - stage.transform().position();
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_NEAR(p.y, 0.5f, 1e-4f);
  EXPECT_NEAR(p.z, std::sqrt(3.0f) / 2, 1e-4f);
  Vec3 toModel = (stage.transform().position() - v.transform().position()).normalized();
  EXPECT_GT(dot(v.transform().forward(), toModel), 0.9999f);
}

TEST_F(GarageCameraTest, ViewerWithoutAModelNeitherPlacesNorAims) {
  TwinViewScript& v = *cams.viewer;
  cams.viewerObject->setActive(true);
  v.curTarget = nullptr;
  v.transform().setPosition({7, 7, 7});
  engine.input().setAxis(kAxisMouseScrollWheel, 1);
  frame();
  EXPECT_EQ(v.transform().position(), Vec3(7, 7, 7));
  EXPECT_LT(v.distance, 4.5f);  // the wheel still zooms
  v.ModelTarget(nullptr);
  EXPECT_EQ(v.curTarget, &stage.transform());
}

TEST_F(GarageCameraTest, ViewerRotatesWithinItsElevationLimits) {
  TwinViewScript& v = *cams.viewer;
  v.y = 85;
  v.CameraRote(0, 4);
  EXPECT_FLOAT_EQ(v.y, 75);
  v.y = 85;
  v.CameraRote(0, -4);
  EXPECT_FLOAT_EQ(v.y, 90);
  v.x = 180;
  v.CameraRote(2, 0);
  EXPECT_FLOAT_EQ(v.x, 190);
}

TEST_F(GarageCameraTest, ViewerZoomsByWheelEvenWhenLockedAndNotPastItsLimits) {
  TwinViewScript& v = *cams.viewer;
  cams.viewerObject->setActive(true);
  v.distance = 2;
  v.MouseLock(true);
  engine.input().setAxis(kAxisMouseScrollWheel, 1);
  frame();
  EXPECT_NEAR(v.distance, 2 - 5 * 10 * 0.5f * 0.02f, 1e-5f);
  engine.input().setAxis(kAxisMouseScrollWheel, -100);
  frame();
  EXPECT_FLOAT_EQ(v.distance, v.zoomMax);
  v.CameraZoom(100, 100);
  EXPECT_FLOAT_EQ(v.distance, v.zoomMin);
}

TEST_F(GarageCameraTest, ViewerDragsByModeAndLockHoldsWhileTheButtonIsDown) {
  TwinViewScript& v = *cams.viewer;
  cams.viewerObject->setActive(true);
  engine::Input& in = engine.input();
  in.setMouseButton(engine::MouseButton::Left, true);
  in.setAxis(engine::kAxisMouseX, 1);
  frame();
  EXPECT_FLOAT_EQ(v.x, 185);  // rote: 500 x 1 x 0.01

  v.ModeZoom();
  float d = v.distance;
  frame();
  EXPECT_NEAR(v.distance, d - 0.1f, 1e-5f);

  // Locking stops the drag; unlocking is refused while the button is held.
  v.MouseLock(true);
  v.MouseLock(false);
  EXPECT_TRUE(v.isMouseLocked);
  in.setMouseButton(engine::MouseButton::Left, false);
  v.MouseLock(false);
  EXPECT_FALSE(v.isMouseLocked);

  // Panning moves the target only when it is not fixed.
  v.ModeMove();
  in.setMouseButton(engine::MouseButton::Left, true);
  Vec3 before = stage.transform().position();
  frame();
  EXPECT_EQ(stage.transform().position(), before);
  v.FixTarget(false);
  frame();
  EXPECT_NE(stage.transform().position(), before);

  v.Reset();
  EXPECT_FLOAT_EQ(v.x, 180);
  EXPECT_TRUE(v.isFixTarget);
  EXPECT_EQ(stage.transform().position(), Vec3(0, 1, 0));
}

TEST(ClampAngle, FoldsOneTurnThenClamps) {
  struct Case {
    float angle, min, max, want;
  };
  for (Case c : {Case{75, -90, 90, 75}, Case{95, -90, 90, 90}, Case{-400, -90, 90, -40},
                 Case{400, -90, 90, 40}, Case{-360, -90, 90, -90}, Case{720, 0, 400, 360}}) {
    EXPECT_FLOAT_EQ(TwinViewScript::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
  }
}

}  // namespace
}  // namespace cs::test
