// The drone and the other race-screen extras as the race scene builder wires them.

#include <gtest/gtest.h>

#include "camera/zvk_camera.h"
#include "platform/engine/camera.h"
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

// A race made by the real scene builder, on a phone or a desktop. The order in the constructor
// matters: settings, platform, save and race type must all be in place before loadSceneNow,
// because the builder runs inside it.
struct BuiltRace {
  store::MemoryStore store;
  engine::Engine engine{store};
  explicit BuiltRace(bool phone) {
    // The vehicle settings are one shared instance, so changes from an earlier test would
    // otherwise carry over into this race.
    vehicle::VehicleSettings::reset();
    engine.app().setMobile(phone);
    store.setString("SVbytes", svBytesOf(GarageSave{6000, 1, 0, 1, 4, {0}}));
    store.setInt("LvlType", 0);
    engine.setSceneBuilder([](int, engine::Scene& s) {
      scenes::buildRaceScene(s, 0);
      return true;
    });
    engine.loadSceneNow(1);
    // Lets the components start and update before a test looks at them.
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
  // Returns what click() reports, so a test can assert that the button took the press.
  bool press(const char* n) { return named(n).getComponent<engine::Button>()->click(); }
  // Runs an operation by its registered name, as the UI would. It returns void because ASSERT_NE
  // needs that; on an unknown name the assertion leaves this helper but not the calling test.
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
  // The pedals have to be visible first, or finding them hidden during the flight would prove
  // nothing.
  ASSERT_TRUE(pedals && pedals->activeInHierarchy());
  ASSERT_TRUE(r.press("Race.DroneButton"));
  r.frames(1);
  EXPECT_TRUE(drone.activeInHierarchy());
  EXPECT_TRUE(r.named("DroneControlC.RButton").activeInHierarchy());
  EXPECT_FALSE(pedals->activeInHierarchy());  // the sticks take their place
  EXPECT_FALSE(r.named("Race.MiniMap").activeInHierarchy());
  EXPECT_FALSE(r.named("Race.DroneButton").activeInHierarchy());
  auto* chase = r.engine.scene()->componentsOfType<ZVK_Camera>().front();
  EXPECT_FALSE(chase->isRendering);  // the drone's camera shows the scene

  // Pushing the left stick forward flies the drone ahead along its nose.
  Vec3 start = drone.transform().position();
  r.call("DroneCanvasC.Left.Drag", {0.0, 60.0});
  r.frames(60);
  auto* control = drone.getComponent<DroneControlC>();
  // The left stick adds 90 to a push, so 60 forward arrives at the drone as 150.
  EXPECT_FLOAT_EQ(control->Ly, 60 + 90);
  Vec3 moved = drone.transform().position() - start;
  Vec3 nose = drone.transform().forward();
  // Movement projected on the nose over the ground, so the check holds whichever way the car, and
  // with it the drone, was facing.
  EXPECT_GT(moved.x * nose.x + moved.z * nose.z, 3);
  r.call("DroneCanvasC.Left.endDrag");
  // The drone reads the stick on its next frame, so the released value takes one frame to arrive.
  r.frames(1);
  EXPECT_EQ(control->Ly, 0);

  // Landing has to undo each change the launch made: pedals, chase camera, map and control of the
  // car.
  ASSERT_TRUE(r.press("Race.Drone.CarButton"));
  r.frames(1);
  EXPECT_FALSE(drone.activeInHierarchy());
  EXPECT_TRUE(pedals->activeInHierarchy());
  EXPECT_TRUE(chase->isRendering);
  EXPECT_TRUE(r.named("Race.MiniMap").activeInHierarchy());
  EXPECT_TRUE(r.level().carScript()->canControl);
}

// The stick's middle lies 400 canvas units from its side of the screen and 380 from the bottom. At
// 1280x720 a unit is 2/3 pixel, so the right one is at x = 1280 - 266.7 = 1013.3, y = 253.3. The
// 2560x1080 case keeps scale 1, so extra width moves the stick with the edge but does not enlarge
// it.
TEST(DroneInTheRace, AFingerOnAStickDragsItOnAnyScreenShape) {
  struct Case {
    Vec2 screen;
    bool right;
    Vec2 centre;  // the stick's middle, window pixels from the bottom left
    float scale;  // pixels per canvas unit
  } cases[] = {
      {{1920, 1080}, false, {400, 380}, 1},
      {{1280, 720}, true, {1280 - 400 * 2.0f / 3, 380 * 2.0f / 3}, 2.0f / 3},
      {{2560, 1080}, true, {2560 - 400, 380}, 1},
  };
  for (const Case& c : cases) {
    BuiltRace r(true);
    engine::Input& in = r.engine.input();
    // Changed after the scene was built, so the layout has to follow the new size before the
    // finger lands.
    in.setScreenSize(c.screen);
    r.call("LevelManager.DroneOn");
    r.frames(1);
    auto* control = r.named("Drone").getComponent<DroneControlC>();
    // Finger 3 in all calls: the id ties the move and the release to this touch.
    in.touchBegan(3, c.centre);
    r.frames(1);
    // Up and away from the middle: 30 canvas units sideways, 50 up.
    float dir = c.right ? 1.0f : -1.0f;
    // Scaled so that each screen sees the same push in canvas units: 30 sideways is 20 pixels at
    // 1280x720. The left stick goes left and the right one right, which tests both signs.
    in.touchMoved(3, c.centre + Vec2{dir * 30 * c.scale, 50 * c.scale});
    r.frames(2);  // the drone reads the sticks in the frame after
    float x = c.right ? control->Rx : control->Lx;
    float y = c.right ? control->Ry : control->Ly;
    // The right stick should read 130 and 150, the left one -120 and 140.
    EXPECT_NEAR(x, dir * (30 + (c.right ? 100 : 90)), 0.01f) << c.screen.x;
    EXPECT_NEAR(y, 50 + (c.right ? 100 : 90), 0.01f) << c.screen.x;
    in.touchEnded(3);
    r.frames(2);
    EXPECT_EQ(c.right ? control->Rx : control->Lx, 0) << c.screen.x;
    EXPECT_EQ(c.right ? control->Ry : control->Ly, 0) << c.screen.x;
  }
}

TEST(DroneInTheRace, DesktopFliesWithTheKeysAndShowsNoSticks) {
  BuiltRace r(false);
  r.call("LevelManager.DroneOn");
  r.frames(1);
  EXPECT_TRUE(r.named("Drone").activeInHierarchy());
  EXPECT_FALSE(r.named("DroneControlC.RButton").activeInHierarchy());
  EXPECT_FALSE(r.named("Drone").getComponent<DroneControlC>()->Mobile);
  // The camera button is shared by both platforms; only the sticks depend on the phone.
  EXPECT_TRUE(r.named("Race.Drone.Cam2").activeInHierarchy());
}

TEST(RaceExtras, MiniMapHangsOverTheCarAndReplayButtonsSetTheSpeed) {
  BuiltRace r(false);
  Vec3 car = r.level().carScript()->transform().position();
  Vec3 cam = r.named("MiniMap.miniMapCamera").transform().position();
  float plane = r.named("MiniMap.mapPlane").transform().position().y;
  EXPECT_FLOAT_EQ(cam.x, car.x);
  EXPECT_FLOAT_EQ(cam.z, car.z);
  // The camera hangs 25 below the map plane and looks straight down, so the plane is never in its
  // own picture.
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
    // Runs the button's bindings directly, so the test does not depend on the button being visible
    // or clickable.
    for (const auto& b : r.named(c.button).getComponent<engine::Button>()->bindings()) b.fn();
    EXPECT_EQ(r.engine.time().timeScale, c.scale) << c.button;
  }
}

// The map's picture is a top view baked round the car now and then; the widget shows the part the
// map camera looks at, turned with it, and a short drive does not bake it again.
TEST(RaceExtras, MiniMapShowsTheBakedViewRoundTheCarAndBakesAgainOnlyFarAway) {
  BuiltRace r(false);
  SceneObject* bakeObject = r.engine.scene()->find("MiniMapBake");
  ASSERT_NE(bakeObject, nullptr);
  auto* bake = bakeObject->getComponent<engine::Camera>();
  ASSERT_NE(bake, nullptr);
  EXPECT_TRUE(bake->drawOnDemand);
  const int vehicleBit = 1 << vehicle::VehicleSettings::instance().vehicleLayerIndex;
  // The vehicle layer must be off in the mask, since the picture is kept while the car drives on.
  EXPECT_EQ(bake->cullingMask & vehicleBit, 0) << "a baked car would stay behind";
  auto* image = r.engine.scene()->find("MiniMapView")->getComponent<engine::RawImage>();
  ASSERT_EQ(image->texture, bake->targetTexture);
  engine::Transform& car = r.level().carScript()->transform();
  engine::Transform& mapCam = r.named("MiniMap.miniMapCamera").transform();

  // Middle of the shown part, in texture units from 0 to 1; 0.5, 0.5 is the point the bake was
  // centred on.
  auto centreOf = [&] {
    const engine::Rect& u = image->uvRect;
    return Vec2{u.x + u.width / 2, u.y + u.height / 2};
  };
  // Grows with each request for a new picture, so comparing it before and after a frame tells
  // whether a bake was asked for.
  const int baked = bake->drawRequest;
  EXPECT_GT(baked, 0);
  EXPECT_NEAR(centreOf().x, 0.5f, 1e-3f);
  EXPECT_NEAR(centreOf().y, 0.5f, 1e-3f);
  EXPECT_NEAR(image->uvRect.width, 0.45f, 1e-4f);  // 90 m of a 200 m picture
  EXPECT_NEAR(image->uvRotation, mapCam.eulerAngles().y, 1e-3f);

  // The moves add up. After the first two the car is about 16 m from the baked centre, still close
  // enough; the third takes it to about 85 m and forces a new picture.
  struct Case {
    Vec3 move;
    bool bakesAgain;
  } cases[] = {{{10, 0, 0}, false}, {{0, 0, -12}, false}, {{70, 0, 40}, true}};
  for (const Case& c : cases) {
    const Vec3 before = bakeObject->transform().position();
    car.setPosition(car.position() + c.move);
    const int request = bake->drawRequest;
    r.frames(1);
    EXPECT_EQ(bake->drawRequest != request, c.bakesAgain) << c.move.x << "," << c.move.z;
    // Read after the frame, so the same formula covers both outcomes: following a new bake it uses
    // the new centre.
    const Vec3 at = bakeObject->transform().position();
    const Vec3 cam = mapCam.position();
    // The picture's top is +z: a car east of the centre shows right of it, north above it.
    EXPECT_NEAR(centreOf().x, 0.5f + (cam.x - at.x) / 200, 1e-3f);
    // Texture y runs downwards here, so z is subtracted: a camera 12 m south of the centre gives
    // 0.5 + 12 / 200 = 0.56.
    EXPECT_NEAR(centreOf().y, 0.5f - (cam.z - at.z) / 200, 1e-3f);
    if (!c.bakesAgain) {
      EXPECT_EQ(at, before);
    }
  }
}

}  // namespace
}  // namespace cs::test
