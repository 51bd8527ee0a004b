/*
 * Flattens a model of many small renderers into a few larger meshes. Both merge functions gather
 * the enabled renderers of the root, sort them into groups, copy the parts' vertices through
 * append with their pose relative to the root, then hang one new renderer per group under the
 * root. One groups by material; the other groups by shader and moves the colours into a palette
 * texture read through the uvs. Poses are baked in at the call, so a part moved later no longer
 * moves what is drawn.
 */
#include "scenes/models/merged_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/mesh.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/texture.h"
#include "platform/engine/transform.h"

namespace cs::scenes::models {

namespace {

// `part` put into the root's space by `m` (positions; normals by the inverse transpose).
void append(engine::Mesh& into, const engine::Mesh& part, const Mat4& m) {
  const Mat4 inv = m.inverseAffine();
  // Indices in a part count from its own first vertex. If the target already holds 24 vertices,
  // the part's index 0 becomes 24.
  const auto base = static_cast<uint32_t>(into.positions.size());
  for (const Vec3& p : part.positions) into.positions.push_back(m.transformPoint(p));
  for (size_t i = 0; i < part.positions.size(); ++i) {
    const Vec3 n = i < part.normals.size() ? part.normals[i] : Vec3::up();
    // Multiplying by the columns of the inverse applies its transpose, which keeps normals square
    // to a surface under uneven scale. With x doubled, a normal along (1, 1, 0) turns to (0.5, 1,
    // 0) before it is normalized.
    const Vec3 t{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                 inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                 inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z};
    into.normals.push_back(t.lengthSquared() > 0 ? t.normalized() : Vec3::up());
    into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2{});
  }
  // A mirroring transform turns the triangles inside out; wind them back.
  const Vec3 x = m.transformDirection({1, 0, 0}), y = m.transformDirection({0, 1, 0}),
             z = m.transformDirection({0, 0, 1});
  // With x scaled by -1 the cross product of the axes is (0, 0, -1) and its dot with z is -1, so
  // triangle 0, 1, 2 is written as 0, 2, 1.
  const bool mirrored = dot(cross(x, y), z) < 0;
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    into.indices.push_back(base + part.indices[i]);
    into.indices.push_back(base + part.indices[i + (mirrored ? 2 : 1)]);
    into.indices.push_back(base + part.indices[i + (mirrored ? 1 : 2)]);
  }
}

// A colour a palette can carry: the material's look is its colour and its program alone.
bool plainColour(const engine::Material& m) {
  // The palette look is rebuilt from the shader name and a texture alone, so a material with its
  // own texture, transparency or one of the extra properties below would lose it and is refused.
  // Metallic and gloss are not tested.
  if (m.shader() != "standard" && m.shader() != "unlit") return false;
  if (m.mainTexture().valid() || m.color().a < 0.99f) return false;
  for (const char* key : {"_ReflectColor", "_EmissionColor"})
    if (m.hasColor(key)) return false;
  return !m.hasFloat("_LightThreshold");
}

}  // namespace

int mergeModelParts(engine::SceneObject& root,
                    const std::function<bool(const engine::MeshRenderer&)>& leaveOut) {
  engine::Scene& scene = root.scene();
  engine::MeshRegistry& meshes = scene.engine().meshes();
  std::vector<engine::MeshRenderer*> parts;
  root.getComponentsInChildren(parts);
  struct Group {
    engine::MaterialPtr material;
    engine::Mesh mesh;
    bool castShadows = false, receiveShadows = false;
  };
  std::vector<Group> groups;
  int kept = 0;
  // The merged objects are created under the root with no pose of their own set, so vertices go
  // from part to world and then into the root's space. The root may stand anywhere when this runs.
  const Mat4 toRoot = root.transform().localToWorld().inverseAffine();
  for (engine::MeshRenderer* r : parts) {
    if (!r->enabled()) continue;
    const engine::Mesh* mesh = meshes.get(r->mesh());
    // A part of several materials draws its mesh once for each; it stays as it is.
    if (!mesh || r->materials().size() != 1) {
      kept += mesh ? 1 : 0;
      continue;
    }
    // Parts are switched off before leaveOut is asked, so a part it picks is hidden too. The
    // predicate sees a renderer already disabled and without its mesh, and has to choose by
    // something else, such as the material.
    r->setEnabled(false);
    // Held by nothing now, the part's mesh goes in the scene's sweep of unheld meshes.
    r->setMesh({});
    if (leaveOut && leaveOut(*r)) continue;
    // Looked up afresh for each part, because emplace_back may move the groups and leave an older
    // pointer dangling.
    Group* g = nullptr;
    for (Group& candidate : groups)
      if (candidate.material == r->material()) g = &candidate;
    if (!g) g = &groups.emplace_back(Group{r->material(), {}});
    append(g->mesh, *mesh, toRoot * r->transform().localToWorld());
    // One shadow-casting part makes the whole merged mesh cast, and receiving works the same way.
    g->castShadows = g->castShadows || r->castShadows();
    g->receiveShadows = g->receiveShadows || r->receiveShadows();
  }
  for (Group& g : groups) {
    engine::SceneObject& o = scene.create("Merged", &root);
    g.mesh.name = root.name() + ".merged";
    auto& r = o.addComponent<engine::MeshRenderer>(meshes.add(std::move(g.mesh)), g.material);
    r.setCastShadows(g.castShadows);
    r.setReceiveShadows(g.receiveShadows);
  }
  // Three parts of one material, two of another and one part with two materials give 1 + 2 = 3.
  return kept + static_cast<int>(groups.size());
}

int mergeModelColours(engine::SceneObject& root) {
  engine::Scene& scene = root.scene();
  engine::MeshRegistry& meshes = scene.engine().meshes();
  std::vector<engine::MeshRenderer*> parts;
  root.getComponentsInChildren(parts);
  struct Palette {
    std::string shader;
    std::vector<engine::MeshRenderer*> parts;
    std::vector<engine::MaterialPtr> colours;
  };
  std::vector<Palette> palettes;
  int drawing = 0;
  for (engine::MeshRenderer* r : parts) {
    if (!r->enabled()) continue;
    // Counts the enabled renderers first; each part merged below takes one off and each palette
    // mesh adds one. Five lit and three unlit parts, each group with at least two colours, go from
    // 8 to 2.
    ++drawing;
    if (r->materials().size() != 1 || !meshes.get(r->mesh()) || !plainColour(*r->material()))
      continue;
    Palette* p = nullptr;
    for (Palette& candidate : palettes)
      if (candidate.shader == r->material()->shader()) p = &candidate;
    if (!p) p = &palettes.emplace_back(Palette{r->material()->shader(), {}, {}});
    p->parts.push_back(r);
    // Colours are told apart by material, not by value, so two materials of equal colour take two
    // texels.
    if (std::find(p->colours.begin(), p->colours.end(), r->material()) == p->colours.end())
      p->colours.push_back(r->material());
  }
  const Mat4 toRoot = root.transform().localToWorld().inverseAffine();
  for (Palette& p : palettes) {
    // A single colour needs no palette; its parts keep their renderers and stay in the count.
    if (p.colours.size() < 2) continue;
    // One row of texels, no smaller levels: each vertex reads its texel's middle, and a
    // triangle of one colour has the same coordinate at every corner.
    const int width = static_cast<int>(p.colours.size());
    engine::TextureRegistry& textures = scene.engine().textures();
    const engine::TextureHandle texture = textures.create(width, 1, root.name() + ".palette");
    if (engine::Texture* t = textures.edit(texture))
      for (int i = 0; i < width; ++i) t->setPixel(i, 0, p.colours[static_cast<size_t>(i)]->color());
    auto look = engine::makeMaterial(root.name() + ".palette." + p.shader);
    look->setShader(p.shader);
    look->setMainTexture(texture);
    engine::Mesh mesh;
    mesh.name = root.name() + ".palette";
    bool castShadows = false, receiveShadows = false;
    for (engine::MeshRenderer* r : p.parts) {
      const auto colour = std::find(p.colours.begin(), p.colours.end(), r->material());
      // The third of four colours gets u = (2 + 0.5) / 4 = 0.625, the middle of its texel.
      const Vec2 uv{(static_cast<float>(colour - p.colours.begin()) + 0.5f) / float(width), 0.5f};
      // Append adds as many uvs as positions, so this index also marks where the part's uvs begin,
      // and only those are overwritten with its colour's texel.
      const size_t first = mesh.positions.size();
      append(mesh, *meshes.get(r->mesh()), toRoot * r->transform().localToWorld());
      for (size_t i = first; i < mesh.uvs.size(); ++i) mesh.uvs[i] = uv;
      castShadows = castShadows || r->castShadows();
      receiveShadows = receiveShadows || r->receiveShadows();
      r->setEnabled(false);
      r->setMesh({});
      --drawing;
    }
    engine::SceneObject& o = scene.create("MergedColours", &root);
    auto& r = o.addComponent<engine::MeshRenderer>(meshes.add(std::move(mesh)), look);
    r.setCastShadows(castShadows);
    r.setReceiveShadows(receiveShadows);
    ++drawing;
  }
  return drawing;
}

}  // namespace cs::scenes::models
