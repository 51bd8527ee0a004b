// The driving camera in a scene: the view cycle and its stored position, view changes and their
// reset, placement behind the car, the shake, the drag, switching the camera off, walls.

#include <gtest/gtest.h>

#include "camera/chase_view_math.h"

#include <vector>

#include "chase_fixture.h"
#include "platform/core/log.h"
#include "platform/engine/ui.h"

namespace cs::test {
namespace {

constexpr const char* kKey = "2SettingCam";

class ZvkCamera : public ChaseFixture {};

TEST_F(ZvkCamera, CycleRunsThroughEightViewsAndStoresEachPosition) {
  start();
  EXPECT_EQ(cam().CamOgr, 8);
  const std::vector<CameraMode> order = {
      CameraMode::STAT,  CameraMode::STATtwo,  CameraMode::TpsTwo,    CameraMode::FPS,
      CameraMode::FIXED, CameraMode::TpsThree, CameraMode::Statthree, CameraMode::TPS};
  for (size_t i = 0; i < order.size(); ++i) {
    cam().ChangeCamera();
    EXPECT_EQ(cam().cameraMode, order[i]) << "step " << i;
    EXPECT_EQ(store.getInt(kKey, -1), static_cast<int>((i + 1) % 8));
  }
}

TEST_F(ZvkCamera, WithSevenPositionsTheLastViewIsSkipped) {
  start();
  cam().CamOgr = 7;
  cam().cameraSwitchCount = 6;
  cam().cameraMode = CameraMode::TpsThree;
  cam().ChangeCamera();
  EXPECT_EQ(cam().cameraMode, CameraMode::TPS);
  EXPECT_EQ(cam().cameraSwitchCount, 0);
}

TEST_F(ZvkCamera, StoredPositionIsRestoredExceptTpsTwo) {
  struct Case {
    int stored;
    CameraMode mode;
    int count;
  };
  for (Case c :
       {Case{5, CameraMode::FIXED, 5}, Case{7, CameraMode::Statthree, 7},
        Case{3, CameraMode::TPS, 3}, Case{12, CameraMode::TPS, 0}, Case{-1, CameraMode::TPS, 0}}) {
    scene.reset();
    store.setInt(kKey, c.stored);
    log::Capture logged;
    start();
    EXPECT_EQ(cam().cameraMode, c.mode) << "stored " << c.stored;
    EXPECT_EQ(cam().cameraSwitchCount, c.count) << "stored " << c.stored;
    EXPECT_EQ(logged.contains("out of range"), c.stored < 0 || c.stored > 7);
  }
  // The stored 3 keeps its place: the next step is position 4.
  scene.reset();
  store.setInt(kKey, 3);
  start();
  cam().ChangeCamera();
  EXPECT_EQ(cam().cameraMode, CameraMode::FPS);
  EXPECT_EQ(store.getInt(kKey), 4);
}

TEST_F(ZvkCamera, ChoosingAViewDirectlyIsNotStored) {
  start();
  cam().ChangeCamera(CameraMode::FIXED);
  EXPECT_EQ(cam().cameraMode, CameraMode::FIXED);
  EXPECT_FALSE(store.hasKey(kKey));
  EXPECT_EQ(cam().cameraSwitchCount, 0);
}

TEST_F(ZvkCamera, TheSceneManagerRecordsTheCameraAndItFollowsThePlayerCar) {
  start();
  auto* manager = vehicle::VehicleSceneManager::find(*scene);
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->activePlayerCamera(), rig.chase);
  EXPECT_EQ(cam().playerCar, controller);
  EXPECT_EQ(cam().playerRigid, body);
  EXPECT_TRUE(cam().hoodCam);
  EXPECT_EQ(cam().fixedCam, rig.fixedHelper);
  manager->deregisterPlayerVehicle();
  EXPECT_EQ(cam().playerCar, nullptr);
}

TEST_F(ZvkCamera, StandsBehindTheCarAtRest) {
  start();
  frame();
  expectNear(cam().transform().position(), {0, 2.3f, -6});
  EXPECT_NEAR(cam().transform().eulerAngles().x, 16, 1e-2f);
  EXPECT_NEAR(cam().targetFieldOfView, 55, 1e-3f);
  EXPECT_EQ(cam().CurrentCamera, 0);
}

TEST_F(ZvkCamera, ReversingLooksFromTheFrontAndClearsTheOrbit) {
  start();
  cam().orbitX = 30;
  controller->direction = -1;
  frame();
  EXPECT_EQ(cam().orbitX, 0);
  expectNear(cam().transform().position(), {0, 2.3f, 6});
}

TEST_F(ZvkCamera, ANewViewDrawsOnceThenResets) {
  start();
  frame();
  cam().ChangeCamera(CameraMode::FPS);
  frame();
  engine::SceneObject* hood = car->find("HoodCamera");
  EXPECT_EQ(cam().object().parent(), hood);
  expectNear(cam().transform().localPosition(), Vec3::zero());
  EXPECT_EQ(cam().CurrentCamera, 4);
  EXPECT_FLOAT_EQ(cam().targetFieldOfView, cam().hoodCameraFOV);

  cam().ChangeCamera(CameraMode::FIXED);
  frame();
  EXPECT_EQ(cam().object().parent(), &rig.fixedHelper->object());
  EXPECT_TRUE(rig.fixedHelper->canTrackNow);
  EXPECT_FLOAT_EQ(cam().targetFieldOfView, 60);

  cam().ChangeCamera(CameraMode::TPS);
  frame();
  EXPECT_EQ(cam().object().parent(), nullptr);
  EXPECT_FALSE(rig.fixedHelper->canTrackNow);
  EXPECT_FLOAT_EQ(cam().targetFieldOfView, cam().TPSMaximumFOV);
}

TEST_F(ZvkCamera, ViewsOutsideTheCycleLeaveTheDrawnPosition) {
  start();
  cam().ChangeCamera(CameraMode::STATtwo);
  frame();
  EXPECT_EQ(cam().CurrentCamera, 2);
  cam().ChangeCamera(CameraMode::WHEEL);
  frame();
  EXPECT_EQ(cam().CurrentCamera, 2);
  EXPECT_EQ(cam().object().parent(), car->find("WheelCamera"));
}

TEST_F(ZvkCamera, ShakesOnlyInTheChaseViewAndWindsDown) {
  start();
  frame();
  engine::Collision hit;
  hit.relativeVelocity = {0, 0, 15};
  hit.contactNormal = {0, 0, -1};

  cam().ChangeCamera(CameraMode::STAT);
  controller->onCollision(hit);  // the player-collision event
  EXPECT_EQ(cam().index, 0);

  cam().ChangeCamera(CameraMode::TPS);
  controller->onCollision(hit);
  EXPECT_FLOAT_EQ(cam().index, 10);
  EXPECT_LT(cam().collisionPos.z, 0);
  frame(0.1f);
  EXPECT_NEAR(cam().index, 9.5f, 1e-4f);
  frames(30, 0.1f);
  EXPECT_LE(cam().index, 0);
  EXPECT_GT(cam().index, -0.5f);

  // A hit with nothing to measure leaves every number finite.
  hit.relativeVelocity = Vec3::zero();
  controller->onCollision(hit);
  frame();
  EXPECT_TRUE(std::isfinite(cam().targetFieldOfView));
  EXPECT_TRUE(std::isfinite(rig.camera->fieldOfView));
}

TEST_F(ZvkCamera, DragTurnsTheOrbitAndResetsItsTimerEvenWhenOrbitIsOff) {
  start();
  cam().orbitResetTimer = 1.5f;
  cam().OnDrag({{}, {10, 4}});
  EXPECT_FLOAT_EQ(cam().orbitX, 10 * 7.5f * 0.02f);
  EXPECT_FLOAT_EQ(cam().orbitY, -4 * 5 * 0.02f);
  EXPECT_EQ(cam().orbitResetTimer, 0);
}

TEST_F(ZvkCamera, ToggleSwitchesTheCameraObjectAtTheNextFrame) {
  start();
  engine::SceneObject& camObject = rig.camera->object();
  cam().ToggleCamera(false);
  EXPECT_TRUE(camObject.activeSelf());
  frame();
  EXPECT_FALSE(camObject.activeSelf());
  cam().ToggleCamera(true);
  frame();
  EXPECT_TRUE(camObject.activeSelf());
}

TEST_F(ZvkCamera, KeyButtonAndTimerStepTheCycle) {
  start();
  engine.input().setKey(vehicle::VehicleSettings::of(engine).changeCameraKey, true);
  frame();
  EXPECT_EQ(cam().cameraSwitchCount, 1);
  engine.input().setKey(vehicle::VehicleSettings::of(engine).changeCameraKey, false);

  auto& button = scene->create("ChangeCameraButton").addComponent<engine::Button>();
  bindChangeCameraButton(button, cam());
  scene->start();
  EXPECT_TRUE(button.click());
  EXPECT_EQ(cam().cameraSwitchCount, 2);
  const auto* op = scene->registry().operation("ZVK_Camera.ChangeCamera");
  ASSERT_TRUE(op);
  (*op)(engine::Args{});
  EXPECT_EQ(cam().cameraSwitchCount, 3);
  (*op)(engine::Args{{std::string("FPS")}});
  EXPECT_EQ(cam().cameraMode, CameraMode::FPS);
  EXPECT_EQ(cam().cameraSwitchCount, 3);

  // The timer runs with automatic change off; switched on, the view moves once it passes 10 s.
  cam().ChangeCamera(CameraMode::TPS);
  cam().autoChangeCameraTimer = 0;
  frames(20, 0.5f);
  EXPECT_FLOAT_EQ(cam().autoChangeCameraTimer, 10);
  cam().useAutoChangeCamera = true;
  frame(0.5f);
  EXPECT_EQ(cam().cameraSwitchCount, 4);
  EXPECT_EQ(cam().autoChangeCameraTimer, 0);
}

TEST_F(ZvkCamera, AWallBetweenCarAndCameraPullsTheCameraInFrontOfIt) {
  build();
  engine::SceneObject& wall = scene->create("Wall");
  wall.transform().setPosition({0, 1, -3});
  wall.addComponent<physics::BoxCollider>(Vec3{10, 10, 0.5f});
  start();
  frame();
  // The cast runs from 1.2 above the car to (0, 2.3, -6); it meets the wall's face z = -2.75 at
  // y = 1.2 + 1.1 x 2.75 / 6.
  expectNear(cam().transform().position(), {0, 1.2f + 1.1f * 2.75f / 6.0f, -2.75f + 0.2f});

  // With occlusion off the camera stands behind the wall.
  cam().useOcclusion = false;
  frame();
  expectNear(cam().transform().position(), {0, 2.3f, -6});
}

// A car whose root sits a little into the road (a lowered stance) must not drag the camera
// under it: the cast starts above the car, and a surface met from inside does not count.
TEST_F(ZvkCamera, ACarAtRoadLevelKeepsTheCameraAboveTheRoad) {
  build();
  car->transform().setPosition({0, -0.07f, 0});
  engine::SceneObject& road = scene->create("Road");
  road.transform().setPosition({0, -0.5f, 0});
  road.addComponent<physics::BoxCollider>(Vec3{60, 1, 60});
  start();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_GT(cam().transform().position().y, 1.0f);
}

TEST(ChaseOcclusion, TheCameraStaysAboveWhatItHits) {
  Vec3 out;
  // A wall in the way: in front of it.
  ASSERT_TRUE(occludedCameraPosition({0, 1.2f, 0}, {0, 2, -6}, {0, 1.5f, -3}, {0, 0, 1}, out));
  EXPECT_NEAR(out.z, -2.8f, 1e-4f);
  // A rise in the road: above its surface.
  ASSERT_TRUE(occludedCameraPosition({0, 1.2f, 0}, {0, 0.5f, -6}, {0, 0.4f, -5}, {0, 1, 0}, out));
  EXPECT_GE(out.y, 0.7f);
  // Met from inside (the normal faces along the cast): not in the way.
  EXPECT_FALSE(occludedCameraPosition({0, -0.1f, 0}, {0, 2, -6}, {0, 0, -0.1f}, {0, 1, 0}, out));
}

}  // namespace
}  // namespace cs::test
