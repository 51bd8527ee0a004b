// A model with a far level of detail shows its far parts only beyond its distance from the camera
// the screen shows, and holds them a little way back in, so a car at the edge does not flicker.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/memory_store.h"
#include "scenes/models/distant_model.h"

namespace cs::scenes::models {
namespace {

struct DistantModel : ::testing::Test {
  store::MemoryStore store;
  engine::Engine engine{store};
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>(engine, 0);
  engine::SceneObject& car = scene->create("Car");
  engine::SceneObject& nearPart = scene->create("Near", &car);
  engine::SceneObject& farPart = scene->create("Far", &car);
  engine::SceneObject& chase = scene->create("Chase");
  engine::SceneObject& drone = scene->create("Drone");
  engine::SceneObject& map = scene->create("MiniMap");
  DistantModelSwitch* detail = nullptr;

  void SetUp() override {
    chase.addComponent<engine::Camera>();
    drone.addComponent<engine::Camera>().depth = 5;
    drone.setActive(false);
    // A mini-map's camera draws into a texture, right over the car: not the player's view.
    auto& top = map.addComponent<engine::Camera>();
    top.depth = 9;
    top.targetTexture = engine.textures().createRenderTarget(64, 64);
    detail = &car.addComponent<DistantModelSwitch>();
    detail->nearParts = {&nearPart};
    detail->farParts = {&farPart};
    car.transform().setPosition({3, 0, 40});
    scene->start();
  }
  void frameWith(engine::SceneObject& camera, float metres) {
    camera.transform().setPosition(car.transform().position() - Vec3{0, 0, metres});
    map.transform().setPosition(car.transform().position() + Vec3{0, 30, 0});
    scene->firstFrames();
    scene->frame();
    scene->afterFrame();
  }
};

TEST_F(DistantModel, FarBeyondItsDistanceNearWellInsideIt) {
  detail->farMetres = 10;
  detail->marginMetres = 1;
  const struct {
    float metres;
    bool far;
  } path[] = {
      {4, false},                                  // alongside the player
      {9.5f, false},                               // inside the distance
      {10.5f, true}, {30, true},    {9.5f, true},  // back in, but not by the margin: held
      {8.5f, false}, {9.5f, false}, {10.5f, true},
  };
  for (const auto& step : path) {
    SCOPED_TRACE(step.metres);
    frameWith(chase, step.metres);
    EXPECT_EQ(detail->showingFar(), step.far);
    EXPECT_EQ(farPart.activeSelf(), step.far);
    EXPECT_EQ(nearPart.activeSelf(), !step.far);
  }
}

TEST_F(DistantModel, MeasuresFromTheCameraTheScreenShows) {
  frameWith(chase, 30);
  ASSERT_TRUE(detail->showingFar());
  // The drone's camera takes the screen, close to the car; the chase camera stays far behind.
  drone.setActive(true);
  drone.transform().setPosition(car.transform().position() - Vec3{0, 0, 3});
  scene->frame();
  scene->afterFrame();
  EXPECT_FALSE(detail->showingFar());
  drone.setActive(false);
  frameWith(chase, 30);
  EXPECT_TRUE(detail->showingFar());
}

}  // namespace
}  // namespace cs::scenes::models
