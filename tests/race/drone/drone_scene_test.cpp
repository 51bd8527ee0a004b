// The drone and the other race-screen extras as the race scene builder wires them.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/save_record.h"
#include "race/drone/drone_control.h"
#include "race/level_manager.h"
#include "scenes/race/race_scene.h"

namespace cs::test {
namespace {

struct BuiltRace {
  store::MemoryStore store;
  engine::Engine engine{store};
  explicit BuiltRace(bool phone) {
    vehicle::VehicleSettings::reset();
    engine.app().setMobile(phone);
    store.setString("SVbytes", svBytesOf(GarageSave{6000, 1, 0, 1, 4, {0}}));
    store.setInt("LvlType", 0);
    engine.setSceneBuilder([](int, engine::Scene& s) {
      scenes::buildRaceScene(s, 0);
      return true;
    });
    engine.loadSceneNow(1);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0f / 60.0f);
  }
  engine::Registry& reg() { return engine.scene()->registry(); }
  SceneObject& named(const char* n) {
    SceneObject* o = reg().object(n);
    EXPECT_NE(o, nullptr) << n;
    return *o;
  }
  bool press(const char* n) { return named(n).getComponent<engine::Button>()->click(); }
  void call(const char* op, std::vector<engine::Arg> args = {}) {
    const engine::Operation* o = reg().operation(op);
    ASSERT_NE(o, nullptr) << op;
    (*o)(engine::Args(std::move(args)));
  }
  LevelManager& level() { return *engine.scene()->componentsOfType<LevelManager>().front(); }
};

TEST(DroneInTheRace, PhoneFliesWithTheSticksAndLandsBackInTheCar) {
  BuiltRace r(true);
  SceneObject& drone = r.named("Drone");
  SceneObject* pedals = r.level().ControllerBtns;
  ASSERT_TRUE(pedals && pedals->activeInHierarchy());
  ASSERT_TRUE(r.press("Race.DroneButton"));
  r.frames(1);
  EXPECT_TRUE(drone.activeInHierarchy());
  EXPECT_TRUE(r.named("DroneControlC.RButton").activeInHierarchy());
  EXPECT_FALSE(pedals->activeInHierarchy());  // the sticks take their place
  EXPECT_FALSE(r.named("Race.DroneButton").activeInHierarchy());

  // Pushing the left stick forward flies the drone ahead along its nose.
  Vec3 start = drone.transform().position();
  r.call("DroneCanvasC.Left.Drag", {0.0, 60.0});
  r.frames(60);
  auto* control = drone.getComponent<DroneControlC>();
  EXPECT_FLOAT_EQ(control->Ly, 60 + 90);
  Vec3 moved = drone.transform().position() - start;
  Vec3 nose = drone.transform().forward();
  EXPECT_GT(moved.x * nose.x + moved.z * nose.z, 3);
  r.call("DroneCanvasC.Left.endDrag");
  r.frames(1);
  EXPECT_EQ(control->Ly, 0);

  ASSERT_TRUE(r.press("Race.Drone.CarButton"));
  r.frames(1);
  EXPECT_FALSE(drone.activeInHierarchy());
  EXPECT_TRUE(pedals->activeInHierarchy());
  EXPECT_TRUE(r.level().carScript()->canControl);
}

TEST(DroneInTheRace, DesktopFliesWithTheKeysAndShowsNoSticks) {
  BuiltRace r(false);
  r.call("LevelManager.DroneOn");
  r.frames(1);
  EXPECT_TRUE(r.named("Drone").activeInHierarchy());
  EXPECT_FALSE(r.named("DroneControlC.RButton").activeInHierarchy());
  EXPECT_FALSE(r.named("Drone").getComponent<DroneControlC>()->Mobile);
  EXPECT_TRUE(r.named("Race.Drone.Cam2").activeInHierarchy());
}

TEST(RaceExtras, MiniMapHangsOverTheCarAndReplayButtonsSetTheSpeed) {
  BuiltRace r(false);
  Vec3 car = r.level().carScript()->transform().position();
  Vec3 cam = r.named("MiniMap.miniMapCamera").transform().position();
  float plane = r.named("MiniMap.mapPlane").transform().position().y;
  EXPECT_FLOAT_EQ(cam.x, car.x);
  EXPECT_FLOAT_EQ(cam.z, car.z);
  EXPECT_FLOAT_EQ(cam.y, plane - 25);
  Vec3 down = r.named("MiniMap.miniMapCamera").transform().forward();
  EXPECT_NEAR(down.y, -1, 1e-4f);

  struct Case {
    const char* button;
    float scale;
  } cases[] = {{"Race.Replay.Fast", 2},
               {"Race.Replay.Fastest", 6},
               {"Race.Replay.Stop", 0},
               {"Race.Replay.Play", 1}};
  for (const Case& c : cases) {
    for (const auto& b : r.named(c.button).getComponent<engine::Button>()->bindings()) b.fn();
    EXPECT_EQ(r.engine.time().timeScale, c.scale) << c.button;
  }
}

}  // namespace
}  // namespace cs::test
