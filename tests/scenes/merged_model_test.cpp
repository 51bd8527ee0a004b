// A car drawn as one mesh per material draws what its parts drew: the same triangles where they
// stood, facing the same way (mirrored parts included), and none of the parts it left out; its
// plain colours merged further through a palette draw each triangle in its own colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/texture.h"
#include "platform/store/memory_store.h"
#include "scenes/models/car_model.h"
#include "scenes/models/merged_model.h"

namespace cs::scenes::models {
namespace {

struct Triangle {
  Vec3 at[3];     // in the world
  bool facesOut;  // the winding agrees with the vertex normals
};

bool facesOut(Vec3 a, Vec3 b, Vec3 c, Vec3 normalSum) {
  return dot(cross(b - a, c - a), normalSum) > 0;
}

// Every triangle drawn under `root`, by material, in the order the parts come.
std::map<const engine::Material*, std::vector<Triangle>> drawnTriangles(engine::Engine& engine,
                                                                        engine::SceneObject& root) {
  std::map<const engine::Material*, std::vector<Triangle>> out;
  std::vector<engine::MeshRenderer*> parts;
  root.getComponentsInChildren(parts);
  for (engine::MeshRenderer* r : parts) {
    if (!r->isActiveAndEnabled()) continue;
    const engine::Mesh& m = *engine.meshes().get(r->mesh());
    const Mat4 world = r->transform().localToWorld();
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      Triangle t{};
      Vec3 local[3], normals;
      for (int k = 0; k < 3; ++k) {
        local[k] = m.positions[m.indices[i + static_cast<size_t>(k)]];
        normals += m.normals[m.indices[i + static_cast<size_t>(k)]];
        t.at[k] = world.transformPoint(local[k]);
      }
      // Judged in the part's own space: a correct move keeps the answer, mirrored or not.
      t.facesOut = facesOut(local[0], local[1], local[2], normals);
      out[r->material().get()].push_back(t);
    }
  }
  return out;
}

TEST(MergedModel, DrawsThePartsTrianglesWhereTheyStoodFacingTheSameWay) {
  store::MemoryStore store;
  engine::Engine engine{store};
  auto scene = std::make_unique<engine::Scene>(engine, 0);
  ModelKit kit{*scene,
               makeModelMaterials(engine::makeMaterial("Glass"), engine::makeMaterial("Brake"))};
  engine::SceneObject& root = scene->create("Car");
  root.transform().setPosition({3, 1, -2});
  root.transform().setRotation(Quat::angleAxis(30, {0, 1, 0}));
  const CarModel car = buildCarModel(kit, &root, 0, {}, engine::makeMaterial("Paint"), "Model");
  // A mirrored part, as a left side made from a right one: its triangles must not turn inside out.
  engine::SceneObject& mirrored =
      kit.mesh("Mirrored", car.root, engine::meshes::box({0.4f, 0.2f, 0.6f}),
               kit.materials().chrome, {0.5f, 0.4f, 1.2f});
  mirrored.transform().setLocalScale({-1, 1.5f, 1});
  const auto before = drawnTriangles(engine, root);
  size_t interiorTriangles = 0;
  {
    const auto inside = drawnTriangles(engine, *car.Interior);
    for (const auto& [material, triangles] : inside) interiorTriangles += triangles.size();
  }
  ASSERT_GT(interiorTriangles, 0u);

  std::unordered_set<uint32_t> partMeshes;
  {
    std::vector<engine::MeshRenderer*> parts;
    car.root->getComponentsInChildren(parts);
    for (const engine::MeshRenderer* r : parts)
      if (r->enabled() && r->materials().size() == 1) partMeshes.insert(r->mesh().id);
  }
  const int renderers = mergeModelParts(*car.root, [&car](const engine::MeshRenderer& r) {
    for (const engine::SceneObject* o = &r.object(); o; o = o->parent())
      if (o == car.Interior) return true;
    return false;
  });
  const auto after = drawnTriangles(engine, root);
  std::vector<engine::MeshRenderer*> drawing;
  root.getComponentsInChildren(drawing);
  std::erase_if(drawing, [](engine::MeshRenderer* r) { return !r->isActiveAndEnabled(); });
  EXPECT_EQ(renderers, static_cast<int>(drawing.size()));
  EXPECT_EQ(drawing.size(), after.size()) << "one renderer per material";
  EXPECT_TRUE(drawnTriangles(engine, *car.Interior).empty()) << "the left-out parts are off";

  size_t kept = 0, mismatched = 0, turned = 0;
  for (const auto& [material, triangles] : after) {
    ASSERT_TRUE(before.count(material));
    kept += triangles.size();
    // The interior's triangles are gone from their groups; the rest come in their order.
    const std::vector<Triangle>& was = before.at(material);
    size_t j = 0;
    for (const Triangle& t : triangles) {
      // The same corners; the order may differ where the winding was put back.
      auto same = [&t](const Triangle& u) {
        for (const Vec3& corner : t.at) {
          bool found = false;
          for (const Vec3& other : u.at) found = found || (corner - other).length() < 1e-4f;
          if (!found) return false;
        }
        return true;
      };
      while (j < was.size() && !same(was[j])) ++j;
      if (j == was.size()) {
        ++mismatched;
        break;
      }
      turned += t.facesOut != was[j].facesOut;
      ++j;
    }
  }
  size_t total = 0;
  for (const auto& [material, triangles] : before) total += triangles.size();
  EXPECT_EQ(mismatched, 0u);
  EXPECT_EQ(turned, 0u) << "triangles turned inside out";
  EXPECT_EQ(kept, total - interiorTriangles);

  // The switched-off parts hold no meshes, so the sweep of meshes no renderer holds takes theirs
  // (the left-out parts' too) and the merged car still draws every triangle it drew.
  std::vector<engine::MeshRenderer*> all;
  root.getComponentsInChildren(all, true);
  std::unordered_set<uint32_t> held;
  for (const engine::MeshRenderer* r : all) held.insert(r->mesh().id);
  engine.meshes().releaseSceneOwnedExcept(held);
  size_t partsKept = 0;
  for (uint32_t id : partMeshes) {
    const auto it = engine.meshes().all().find(id);
    partsKept +=
        it != engine.meshes().all().end() && it->second.lifetime == engine::Lifetime::Scene;
  }
  EXPECT_EQ(partsKept, 0u);
  size_t drawnAfterSweep = 0;
  for (const auto& [material, triangles] : drawnTriangles(engine, root))
    drawnAfterSweep += triangles.size();
  EXPECT_EQ(drawnAfterSweep, kept);
}

// Each drawn triangle's middle, its program and the colour it is drawn in: the material's, or
// the palette's texel its corners read.
struct Shaded {
  Vec3 middle;
  std::string shader;
  Color colour;
};

std::vector<Shaded> shadedTriangles(engine::Engine& engine, engine::SceneObject& root) {
  std::vector<Shaded> out;
  std::vector<engine::MeshRenderer*> parts;
  root.getComponentsInChildren(parts);
  for (engine::MeshRenderer* r : parts) {
    if (!r->isActiveAndEnabled()) continue;
    const engine::Mesh& m = *engine.meshes().get(r->mesh());
    const engine::Texture* palette = engine.textures().get(r->material()->mainTexture());
    const Mat4 world = r->transform().localToWorld();
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      Shaded t{{}, r->material()->shader(), r->material()->color()};
      for (size_t k = 0; k < 3; ++k)
        t.middle += world.transformPoint(m.positions[m.indices[i + k]]);
      t.middle = t.middle * (1.0f / 3);
      if (palette) {
        // A palette reads one texel across a triangle; a one-texel texture reads it anywhere.
        const Vec2 uv = m.uvs[m.indices[i]];
        for (size_t k = 1; k < 3 && palette->width > 1; ++k) EXPECT_EQ(m.uvs[m.indices[i + k]], uv);
        auto texel = [](float u, int n) {
          return std::clamp(static_cast<int>(u * static_cast<float>(n)), 0, n - 1);
        };
        const Color c = palette->pixel(texel(uv.x, palette->width), texel(uv.y, palette->height));
        t.colour = {t.colour.r * c.r, t.colour.g * c.g, t.colour.b * c.b, t.colour.a * c.a};
      }
      out.push_back(t);
    }
  }
  return out;
}

TEST(MergedModel, ColoursFromAPaletteDrawEveryTriangleInItsOwnColourInADrawPerProgram) {
  store::MemoryStore store;
  engine::Engine engine{store};
  auto scene = std::make_unique<engine::Scene>(engine, 0);
  ModelKit kit{*scene, makeModelMaterials(engine::makeMaterial("Glass", {0.1f, 0.1f, 0.1f, 0.5f}),
                                          engine::makeMaterial("Brake"))};
  kit.setShellDetail(ShellDetail::Distant);
  engine::SceneObject& root = scene->create("Car");
  root.transform().setPosition({-4, 0.5f, 7});
  root.transform().setRotation(Quat::angleAxis(-70, {0, 1, 0}));
  auto paint = engine::makeMaterial("Paint", {0.9f, 0.4f, 0.1f, 1});
  const CarModel car = buildCarModel(kit, &root, 1, {}, paint, "Model");
  // A textured part keeps its texture and its own draw.
  auto badge = engine::makeMaterial("Badge");
  badge->setMainTexture(engine.textures().createSolid({0.2f, 0.9f, 0.2f, 1}));
  kit.mesh("Badge", car.root, engine::meshes::box({0.1f, 0.1f, 0.02f}), badge, {0, 0.8f, 2});
  mergeModelParts(*car.root);
  const auto before = shadedTriangles(engine, root);

  const int renderers = mergeModelColours(*car.root);
  const auto after = shadedTriangles(engine, root);
  std::vector<engine::MeshRenderer*> drawing;
  root.getComponentsInChildren(drawing);
  std::erase_if(drawing, [](engine::MeshRenderer* r) { return !r->isActiveAndEnabled(); });
  EXPECT_EQ(renderers, static_cast<int>(drawing.size()));
  int lit = 0, unlit = 0, glass = 0, textured = 0;
  for (engine::MeshRenderer* r : drawing) {
    const engine::Material& m = *r->material();
    if (&m == badge.get())
      ++textured;
    else if (m.color().a < 0.99f)
      ++glass;
    else if (m.shader() == "standard")
      ++lit;
    else if (m.shader() == "unlit")
      ++unlit;
  }
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(unlit, 1);
  EXPECT_EQ(glass, 1) << "see-through glass keeps its own draw";
  EXPECT_EQ(textured, 1);

  // Every triangle where it was, in the program and the colour it had (to a byte).
  ASSERT_EQ(after.size(), before.size());
  std::vector<bool> matched(after.size(), false);
  size_t unmatched = 0;
  for (const Shaded& t : before) {
    bool found = false;
    for (size_t j = 0; j < after.size() && !found; ++j) {
      const Shaded& u = after[j];
      if (matched[j] || (u.middle - t.middle).length() > 1e-4f || u.shader != t.shader) continue;
      const bool same = std::fabs(u.colour.r - t.colour.r) < 0.003f &&
                        std::fabs(u.colour.g - t.colour.g) < 0.003f &&
                        std::fabs(u.colour.b - t.colour.b) < 0.003f &&
                        std::fabs(u.colour.a - t.colour.a) < 0.003f;
      if (same) matched[j] = found = true;
    }
    unmatched += !found;
  }
  EXPECT_EQ(unmatched, 0u);
}

}  // namespace
}  // namespace cs::scenes::models
