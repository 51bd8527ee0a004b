// A part with a mesh of fewer triangles for when it is small in the view: the renderer draws that
// one while the part's bounding radius covers fewer pixels than asked, and the full one close up,
// which is not even made before then.

#include <gtest/gtest.h>

#include "frontend_harness.h"
#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/mesh_renderer.h"

namespace cs::frontend::testing {
namespace {

struct Ball {
  engine::SceneObject* object = nullptr;
  engine::MeshHandle full, small;
  size_t fullTriangles = 0, smallTriangles = 0;
};

// One ball in front of the camera at the origin: a finely cut sphere, and a coarse one for
// when it is small.
scenes::SceneCatalog oneBall(Ball& ball) {
  scenes::SceneCatalog c;
  c.add(0, [&ball](engine::Scene& s) {
    using namespace engine;
    SceneObject& cam = s.create("Camera");
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 60;
    cam.transform().lookAt({0, 0, 1});
    s.create("Sun").addComponent<Light>().type = LightType::Directional;
    MeshRegistry& meshes = s.engine().meshes();
    ball.fullTriangles = meshes::sphere(1, 24, 48).triangleCount();
    ball.smallTriangles = meshes::sphere(1, 6, 12).triangleCount();
    ball.full = meshes.add("Ball", [] { return meshes::sphere(1, 24, 48); });
    ball.small = meshes.add("Ball.Small", [] { return meshes::sphere(1, 6, 12); });
    ball.object = &s.create("Ball");
    auto& r = ball.object->addComponent<MeshRenderer>(ball.full, makeMaterial("Grey"));
    r.setSmallMesh(ball.small, 20);
  });
  return c;
}

TEST(SmallMesh, TheFewerTrianglesDrawWhileThePartIsSmallAndTheFullOnesCloseUp) {
  Ball ball;
  GameHarness h(kWidth, kHeight, oneBall(ball));
  ASSERT_TRUE(h.ready());
  const SceneRenderer& renderer = h.frontend().renderer();
  // The view's pixels for a radius of one metre at distance d: half the view's height over
  // tan(30 degrees), over d. At the default level the view may be drawn smaller than the
  // window, so the distances are well either side of the limit at any scale from a half.
  struct Case {
    float metres;
    bool small;
  };
  for (const Case& c : {Case{60, true}, Case{3, false}, Case{80, true}}) {
    SCOPED_TRACE(c.metres);
    ball.object->transform().setPosition({0, 0, c.metres});
    h.frames(2);
    EXPECT_EQ(renderer.lastTriangles(),
              static_cast<long>(c.small ? ball.smallTriangles : ball.fullTriangles));
    // Seen only from afar so far, the full mesh has not been made.
    if (c.metres == 60) {
      EXPECT_TRUE(h.engine().meshes().waiting(ball.full));
    }
  }
  // The sweep of meshes no part draws after a scene's start keeps the small one.
  h.frames(3);
  EXPECT_NE(h.engine().meshes().get(ball.small), nullptr);
  EXPECT_EQ(h.frontend().glErrors(), 0);
}

}  // namespace
}  // namespace cs::frontend::testing
