// The focus helpers on a camera's depth-of-field effect.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "race/scripts/auto_dof.h"
#include "script_fixture.h"

namespace cs::test {
namespace {

// Runs two scripts that move a depth-of-field effect's focus distance, stepping a small scene and
// reading the distance back. Focus puts the effect and a lerpDOF on one object inside the scene
// builder, so the settings are in place before a test steps a frame. The AutoDOF tests build their
// own scenes, because that script takes its distance from the collider ahead of the camera. The
// raw pointers stay usable only while the scene lives.
struct Focus {
  engine::DepthOfField* dof = nullptr;
  lerpDOF* lerp = nullptr;
  // Must stay below the two pointers: constructing s runs the builder that fills them, and their
  // nullptr initialisers would wipe them if they ran afterwards.
  ScriptScene s;
  Focus(float start, float startFL, bool pingPong)
      : s([&](engine::Scene& scene) {
          SceneObject& o = scene.create("Camera");
          dof = &o.addComponent<engine::DepthOfField>();
          dof->focusDistance = start;
          lerp = &o.addComponent<lerpDOF>();
          lerp->startFL = startFL;
          lerp->PingPong = pingPong;
        }) {}
};

TEST(LerpDOF, WithoutPingPongItStopsNearTheTarget) {
  Focus f(14, 0, false);
  EXPECT_EQ(f.lerp->startFL, 14);  // taken from the effect
  f.s.seconds(60);
  EXPECT_FALSE(f.lerp->enabled());
  EXPECT_GT(f.dof->focusDistance, 8 - 0.25f);
  EXPECT_LT(f.dof->focusDistance, 8 + 0.25f);
  float stopped = f.dof->focusDistance;
  f.s.seconds(5);
  EXPECT_EQ(f.dof->focusDistance, stopped);
}

TEST(LerpDOF, WithPingPongTheFocusSwingsBetweenBothEnds) {
  Focus f(3, 3, true);
  float lo = 1e9f, hi = -1e9f;
  int turns = 0;
  // The script changes lerpTo when it turns round, so a changed value counts as one turn.
  float target = f.lerp->lerpTo;
  for (int i = 0; i < 60 * 120; ++i) {
    f.s.frame();
    // The first swing starts at 3 itself, which would pull lo below the 3.25 where later swings
    // turn.
    if (turns > 0) {  // the extremes once the first swing is done
      lo = std::min(lo, f.dof->focusDistance);
      hi = std::max(hi, f.dof->focusDistance);
    }
    if (f.lerp->lerpTo != target) {
      ++turns;
      target = f.lerp->lerpTo;
    }
  }
  EXPECT_TRUE(f.lerp->enabled());
  EXPECT_GE(turns, 4);
  // Each turn comes 0.25 short of its end: 3 + 0.25 = 3.25 and 8 - 0.25 = 7.75.
  EXPECT_NEAR(lo, 3.25f, 0.05f);
  EXPECT_NEAR(hi, 7.75f, 0.05f);
}

TEST(AutoDOF, FocusFollowsWhatTheCameraLooksAt) {
  engine::DepthOfField* dof = nullptr;
  AutoDOF* autoDof = nullptr;
  ScriptScene s([&](engine::Scene& scene) {
    physics::PhysicsWorld::of(scene);
    SceneObject& wall = scene.create("Wall");
    wall.transform().setPosition({0, 0, 20});
    wall.addComponent<physics::BoxCollider>(Vec3{10, 10, 1});
    SceneObject& cam = scene.create("Camera");
    dof = &cam.addComponent<engine::DepthOfField>();
    dof->focusDistance = 5;
    autoDof = &cam.addComponent<AutoDOF>();
    autoDof->delay = 2;
  });
  s.seconds(0.5f);
  // Half a second in, the focus must be under way but not there yet, so a jump straight to the
  // wall fails.
  EXPECT_GT(dof->focusDistance, 5.5f);
  EXPECT_LT(dof->focusDistance, 19.5f);
  s.seconds(5);
  // The box is 1 deep and centred at z = 20, so its near face is at 20 - 0.5 = 19.5.
  EXPECT_NEAR(dof->focusDistance, 19.5f, 0.1f);  // the wall's near face
  autoDof->setEnabled(false);
  EXPECT_FALSE(dof->enabled());
  autoDof->setEnabled(true);
  EXPECT_TRUE(dof->enabled());
}

TEST(AutoDOF, SwitchesItselfOffWhenTheEffectIsOff) {
  engine::DepthOfField* dof = nullptr;
  AutoDOF* autoDof = nullptr;
  ScriptScene s([&](engine::Scene& scene) {
    SceneObject& cam = scene.create("Camera");
    dof = &cam.addComponent<engine::DepthOfField>();
    dof->setEnabled(false);
    autoDof = &cam.addComponent<AutoDOF>();
  });
  s.frame();
  EXPECT_FALSE(autoDof->enabled());
  EXPECT_FALSE(dof->enabled());
}

}  // namespace
}  // namespace cs::test
