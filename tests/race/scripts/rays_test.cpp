// Picking for a showroom camera: which objects match, and a tap that picks one.

#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "race/scripts/rays.h"
#include "script_fixture.h"

namespace cs::test {
namespace {

TEST(Rays, MatchingByTagAndLayer) {
  struct Case {
    std::string want;
    int wantLayer;
    std::string tag;
    int layer;
    bool match;
  } cases[] = {
      {"Player", 8, "Player", 8, true},    {"Player", 8, "Player", 0, false},
      {"Player", 8, "Untagged", 8, false}, {"Player", 0, "Player", 3, true},
      {"Player", 0, "Car", 0, false},      {"", 8, "Anything", 8, true},
      {"", 8, "Anything", 9, false},       {"", 0, "", 0, true},
  };
  ScriptScene s([](engine::Scene&) {});
  for (const Case& c : cases) {
    Rays rays;
    rays.Tag = c.want;
    rays.layer = c.wantLayer;
    SceneObject& o = s.scene().create("Target");
    o.setTag(c.tag);
    o.setLayer(c.layer);
    EXPECT_EQ(rays.matches(o), c.match)
        << c.want << "/" << c.wantLayer << " vs " << c.tag << "/" << c.layer;
  }
}

// A showroom camera looking along +z at two boxes side by side: one carries the tag and the
// layer, the other only the tag.
struct Showroom {
  ShowroomCamera* showroom = nullptr;
  SceneObject* both = nullptr;
  SceneObject* tagOnly = nullptr;
  ScriptScene s;
  Showroom()
      : s([this](engine::Scene& scene) {
          physics::PhysicsWorld::of(scene);
          SceneObject& cam = scene.create("MainCamera");
          cam.setTag("MainCamera");
          cam.addComponent<engine::Camera>();
          showroom = &cam.addComponent<ShowroomCamera>();
          auto box = [&](const char* name, float x, int layer) {
            SceneObject& o = scene.create(name);
            o.transform().setPosition({x, 0, 10});
            o.setTag("Player");
            o.setLayer(layer);
            o.addComponent<physics::BoxCollider>(Vec3{2, 2, 2});
            return &o;
          };
          both = box("Both", -3, 8);
          tagOnly = box("TagOnly", 3, 0);
        }) {}

  // A click at a pixel of the 1920 x 1080 screen.
  void clickAt(engine::Camera& cam, Vec3 world, Rays& rays) {
    Vec3 p = cam.worldToScreen(world, 1920, 1080);
    engine::Input& in = s.engine.input();
    in.setMousePosition({p.x, p.y});
    in.setMouseButton(engine::MouseButton::Left, true);
    rays.pick(showroom->transform());
    in.setMouseButton(engine::MouseButton::Left, false);
    in.endFrame();
  }
};

TEST(Rays, ATapPicksOnlyAnObjectWithTagAndLayer) {
  Showroom room;
  room.s.frame();
  engine::Camera& cam = *room.showroom->object().getComponent<engine::Camera>();
  Rays rays;

  room.clickAt(cam, room.tagOnly->transform().position(), rays);
  EXPECT_EQ(room.showroom->rotationSettings.target, nullptr);
  EXPECT_EQ(rays.hitted, &room.tagOnly->transform());

  room.clickAt(cam, room.both->transform().position(), rays);
  EXPECT_EQ(room.showroom->rotationSettings.target, &room.both->transform());
  EXPECT_TRUE(room.showroom->rotationSettings.reArrange);
  EXPECT_EQ(rays.hitted, &room.both->transform());

  // The same target again does not ask for a new arrangement.
  room.showroom->rotationSettings.reArrange = false;
  room.clickAt(cam, room.both->transform().position(), rays);
  EXPECT_FALSE(room.showroom->rotationSettings.reArrange);

  // Without a press nothing is cast.
  rays.hitted = nullptr;
  rays.pick(room.showroom->transform());
  EXPECT_EQ(rays.hitted, nullptr);
}

TEST(Rays, CastrayReportsTheHitTransform) {
  Showroom room;
  room.s.frame();
  Rays rays;
  EXPECT_EQ(rays.castray(room.s.scene(), {-3, 0, 0}, {0, 0, 1}), &room.both->transform());
  EXPECT_EQ(rays.castray(room.s.scene(), {0, 0, 0}, {0, 0, 1}), nullptr);
  EXPECT_EQ(rays.hitted, &room.both->transform());  // the last hit stays
}

}  // namespace
}  // namespace cs::test
