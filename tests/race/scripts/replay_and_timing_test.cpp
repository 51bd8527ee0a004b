// The replay speed controls and the object that removes itself.

#include <gtest/gtest.h>

#include "camera/zvk_camera.h"
#include "race/scripts/replay_script.h"
#include "race/scripts/self_destroy.h"
#include "script_fixture.h"

namespace cs::test {
namespace {

// Checks scripts whose effect shows in the engine's time scale, in another camera's setting or in
// an object vanishing from the scene. Each test builds a one-purpose scene, calls the script or
// runs frames, and reads the result. The removal tests depend on scaled time, so they step frames
// and never wait on a real clock.
TEST(ReplayScript, SpeedButtons) {
  Replay_Script* replay = nullptr;
  ScriptScene s([&](engine::Scene& scene) {
    replay = &scene.create("Replay").addComponent<Replay_Script>();
  });
  float& scale = s.engine.time().timeScale;
  replay->Vpered();
  // Copied because scale is a reference and the next button changes it.
  float faster = scale;
  replay->Nazad();
  float fastest = scale;
  EXPECT_EQ(faster, 2);
  EXPECT_EQ(fastest, 6);
  replay->Stop();
  EXPECT_EQ(scale, 0);
  replay->Play();  // after a stop: normal speed again
  EXPECT_EQ(scale, 1);
}

TEST(ReplayScript, SetCamsTakesTheLastViewOutOfTheCycle) {
  Replay_Script* replay = nullptr;
  ZVK_Camera* chase = nullptr;
  ScriptScene s([&](engine::Scene& scene) {
    chase = &scene.create("Chase").addComponent<ZVK_Camera>();
    replay = &scene.create("Replay").addComponent<Replay_Script>();
    replay->CamScript = chase;
  });
  // The expected 7 only means one view fewer if the camera starts with 8.
  ASSERT_EQ(chase->CamOgr, 8);
  replay->SetCams();
  EXPECT_EQ(chase->CamOgr, 7);
}

TEST(SelfDestroy, ObjectGoesThreeSecondsAfterItsFirstFrame) {
  ScriptScene s(
      [](engine::Scene& scene) { scene.create("Burst").addComponent<SelfDestroyScript>(); });
  s.frame();  // the first frame
  // 2.9 s is 174 frames and the later 0.15 s is 9 more, which brackets the 3 s mark.
  s.seconds(2.9f);
  EXPECT_NE(s.scene().find("Burst"), nullptr);
  s.seconds(0.15f);
  EXPECT_EQ(s.scene().find("Burst"), nullptr);
}

TEST(SelfDestroy, PausedTimeDoesNotCount) {
  ScriptScene s(
      [](engine::Scene& scene) { scene.create("Burst").addComponent<SelfDestroyScript>(); });
  s.frame();
  s.engine.time().timeScale = 0;
  // 300 frames still run here, but each adds no scaled time.
  s.seconds(5);
  EXPECT_NE(s.scene().find("Burst"), nullptr);
  s.engine.time().timeScale = 1;
  s.seconds(3.05f);
  EXPECT_EQ(s.scene().find("Burst"), nullptr);
}

}  // namespace
}  // namespace cs::test
