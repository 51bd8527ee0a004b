// The car models as the catalog builds them: the body leaves room for the wheels over the whole
// flange range and when lowered, the suspension stays under the bonnet, and the painted shell
// shades smooth with its normals on the outside.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/memory_store.h"
#include "scenes/content/catalog_content.h"
#include "scenes/models/body_shell.h"
#include "scenes/models/car_model.h"

namespace cs::scenes::models {
namespace {

using engine::SceneObject;

// Builds each catalog car's model and measures its meshes vertex by vertex. The fixture loads the
// catalog, turns a car's options into style names for the builder, and offers helpers that reach
// the meshes through the engine. The tests then compare vertices with the space the wheels sweep,
// with the height of the body's top, and with the direction the surface should face. Tests count
// offending vertices or keep the worst one and check once per part or car, so a bad model gives
// one message and not thousands.
std::vector<std::string> stylesOf(const std::vector<content::OptionContent>& options) {
  std::vector<std::string> out;
  for (const auto& o : options) out.push_back(o.style);
  return out;
}

class CarModels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A failed ASSERT in SetUp also skips the test body, which would otherwise loop over no cars
    // and pass.
    ASSERT_TRUE(content::loadCatalogFile(content::catalogPath(), catalog, error)) << error;
  }

  // The style lists are positional, so their order must match the fields of CarPartStyles; they
  // share one type and the compiler would not notice a swap.
  CarModel build(const content::CarContent& c) {
    CarPartStyles styles{stylesOf(c.Spoiler),   stylesOf(c.SteerWheels), stylesOf(c.Susp_Sets),
                         stylesOf(c._Datchiks), stylesOf(c._HeadLights), stylesOf(c._RearBumpers),
                         stylesOf(c._Roof)};
    return buildCarModel(kit, nullptr, c.CarID, styles, engine::makeMaterial("Paint"), c.name);
  }
  // The object itself must carry the MeshRenderer; children are not searched and a missing one is
  // dereferenced.
  const engine::Mesh& meshOf(const SceneObject& o) {
    return *engine.meshes().get(o.getComponent<engine::MeshRenderer>()->mesh());
  }
  // Every vertex drawn under `o`, in the car's root space (the root stands at the origin).
  template <class Visit>
  void eachVertex(SceneObject& o, Visit&& visit) {
    std::vector<engine::MeshRenderer*> renderers;
    o.getComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
      const engine::Mesh& m = *engine.meshes().get(r->mesh());
      // Goes through the object's current transform, so moving the body before the call moves the
      // points that are visited.
      for (Vec3 p : m.positions) visit(r->object().transform().transformPoint(p), r->object());
    }
  }
  // Gives 0 when no set lowers the car, which makes the lowered case the same as stock.
  float maxLowering(const content::CarContent& c) {
    float most = 0;
    for (const auto& s : c.Susp_Sets) most = std::max(most, s.MinusSusp);
    return most;
  }

  // Declaration order matters from here on: the engine is given the store, the scene the engine
  // and the kit the scene, so each is built after what it uses and destroyed before it.
  store::MemoryStore store;
  engine::Engine engine{store};
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>(engine, 0);
  ModelKit kit{*scene,
               makeModelMaterials(engine::makeMaterial("Glass"), engine::makeMaterial("Brake"))};
  content::CatalogContent catalog;
};

TEST_F(CarModels, TheBodyClearsTheWheelsAtEveryFlangeStockAndLowered) {
  const float tyreHalfWidth = 0.115f;
  for (const content::CarContent& c : catalog.cars) {
    CarModel car = build(c);
    std::vector<SceneObject*> places = {car.FLtarget, car.FRtarget, car.RLtarget, car.RRtarget};
    for (float lowering : {0.0f, maxLowering(c)}) {
      // Only the body moves while the wheel places stay put. With a lowering of 0.05 it sits at
      // 0.03 - 0.05 = -0.02.
      car.BodyTransform->transform().setLocalPosition({0, 0.03f - lowering, 0});
      int inside = 0;
      for (const char* part : {"Shell", "Wells", "Trim"}) {
        SceneObject* o = car.BodyOBJ->find(part);
        ASSERT_NE(o, nullptr) << part;
        eachVertex(*o, [&](Vec3 p, const SceneObject&) {
          for (SceneObject* place : places) {
            Vec3 w = place->transform().localPosition();
            float x = std::abs(p.x);
            // Covers the whole flange range at once, widened by half a tyre at both ends: limits
            // of 0.70 and 0.80 would test 0.585 to 0.915.
            bool across = x > c.MinFlange - tyreHalfWidth && x < c.MaxFlange + tyreHalfWidth;
            bool round = std::hypot(p.y - w.y, p.z - w.z) < kWheelRadius;
            // x lost its sign above, so the sides are compared here; otherwise a vertex on the
            // left would count against the right wheel as well.
            if (across && round && (p.x > 0) == (w.x > 0)) ++inside;
          }
        });
      }
      EXPECT_EQ(inside, 0) << c.name << " lowered by " << lowering;
    }
  }
}

TEST_F(CarModels, TheSuspensionStaysUnderTheBonnetAtTheLowestSetting) {
  for (const content::CarContent& c : catalog.cars) {
    CarModel car = build(c);
    const CarShape& s = carShape(c.CarID);
    // The same body offset as in the wheel test, but added to the profile height because the body
    // itself is not moved here.
    float bodyDrop = 0.03f - maxLowering(c);
    for (size_t i = 0; i < car.Susp_Sets.size(); ++i) {
      float worst = -1;
      eachVertex(*car.Susp_Sets[i], [&](Vec3 p, const SceneObject&) {
        // Positive means the point sticks out. With a body top of 0.70 and a drop of -0.05, a
        // point at 0.60 gives 0.60 - 0.65 = -0.05, which is 5 cm under.
        worst = std::max(worst, p.y - (bodyTopAt(s, p.z) + bodyDrop));
      });
      EXPECT_LT(worst, 0) << c.name << " suspension " << c.Susp_Sets[i].style;
    }
  }
}

TEST_F(CarModels, TheShellShadesSmoothWithItsNormalsOutside) {
  // The full shell, the ghost's coarse one and the far car's, each well under the one before.
  const struct {
    ShellDetail detail;
    const char* what;
    int percentOfFull;  // at most, in triangles
  } details[] = {{ShellDetail::Full, "full", 100},
                 {ShellDetail::Coarse, "coarse", 75},
                 {ShellDetail::Distant, "distant", 25}};
  for (const auto& level : details) {
    for (const content::CarContent& c : catalog.cars) {
      SCOPED_TRACE(c.name + ", " + level.what);
      kit.setShellDetail(ShellDetail::Full);
      const size_t full = meshOf(*build(c).BodyOBJ->find("Shell")).triangleCount();
      kit.setShellDetail(level.detail);
      CarModel car = build(c);
      const engine::Mesh& m = meshOf(*car.BodyOBJ->find("Shell"));
      ASSERT_FALSE(m.indices.empty());
      EXPECT_LE(m.triangleCount() * 100, full * size_t(level.percentOfFull));
      int against = 0, curved = 0;
      const size_t triangles = m.indices.size() / 3;
      for (size_t t = 0; t < triangles; ++t) {
        uint32_t a = m.indices[3 * t], b = m.indices[3 * t + 1], d = m.indices[3 * t + 2];
        Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
        for (uint32_t v : {a, b, d}) against += dot(face, m.normals[v]) <= 0;
        if (m.normals[a] != m.normals[b] || m.normals[a] != m.normals[d]) ++curved;
      }
      EXPECT_EQ(against, 0);
      // A faceted shell gives each triangle one normal; a smooth one varies across most of them.
      EXPECT_GT(curved, int(triangles * 3 / 4));

      // Whatever faces sideways faces away from the centre line: the sides and the wells' walls.
      int inward = 0;
      for (size_t v = 0; v < m.positions.size(); ++v) {
        if (std::abs(m.normals[v].x) < 0.5f || std::abs(m.positions[v].x) < 0.05f) continue;
        inward += (m.positions[v].x > 0) != (m.normals[v].x > 0);
      }
      EXPECT_EQ(inward, 0);
    }
  }
}

// The parts that carry a mesh of fewer triangles for when they are small in the view: on every
// catalog car, each has far fewer triangles and fills the same box within a couple of
// centimetres (a shared small mesh made for another car's part would not).
TEST_F(CarModels, SmallPartsHaveFewerTrianglesOfTheSameSize) {
  for (const content::CarContent& c : catalog.cars) {
    SCOPED_TRACE(c.name);
    CarModel car = build(c);
    std::vector<engine::MeshRenderer*> renderers;
    car.root->getComponentsInChildren(renderers, true);
    std::vector<std::string> found;
    for (engine::MeshRenderer* r : renderers) {
      if (!r->smallMesh().valid()) continue;
      const std::string& name = r->object().name();
      SCOPED_TRACE(name);
      found.push_back(name);
      const engine::Mesh& full = *engine.meshes().get(r->mesh());
      const engine::Mesh& small = *engine.meshes().get(r->smallMesh());
      EXPECT_LE(small.triangleCount() * 3, full.triangleCount() * 2);
      Vec3 fullMin, fullMax, smallMin, smallMax;
      full.bounds(fullMin, fullMax);
      small.bounds(smallMin, smallMax);
      EXPECT_LT(distance(fullMin, smallMin), 0.02f);
      EXPECT_LT(distance(fullMax, smallMax), 0.02f);
    }
    for (const char* part : {"Shell", "Dashboard", "SeatBase", "SeatBack", "Headrest", "Caliper"})
      EXPECT_NE(std::find(found.begin(), found.end(), part), found.end()) << part;
  }
}

}  // namespace
}  // namespace cs::scenes::models
