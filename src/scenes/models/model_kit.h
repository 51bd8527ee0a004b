#pragma once
// What every car and wheel model of a scene shares: the scene to build into, the common
// materials, and small helpers that put a mesh on a new child object.

#include <functional>
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/scene.h"
#include "scenes/models/body_shell.h"

namespace cs::scenes::models {

struct ModelMaterials {
  engine::MaterialPtr glass;  // window tint ("_ReflectColor"); the garage's WindowMaterial
  engine::MaterialPtr brake;  // every caliper; main texture = the fitted brake set
  engine::MaterialPtr rubber, chrome, blackPlastic, darkMetal, disc, interior, seat, dashboard,
      gauge, headlight, tailLight, indicator, carbon, springRed, springYellow, springBlack,
      shockBlue, bellows, wheelWell;
};

// Materials of one scene: the glass and brake materials come from the caller (the garage keeps
// them on Menu), the rest are made here.
ModelMaterials makeModelMaterials(engine::MaterialPtr glass, engine::MaterialPtr brake);

// A small part's bounding radius in the view's pixels below which its rounded edges, a pixel or
// less, are left out: a plain box of the same size is drawn.
inline constexpr float kPlainPartBelowPixels = 24;

class ModelKit {
 public:
  ModelKit(engine::Scene& scene, ModelMaterials materials)
      : scene_(scene), materials_(std::move(materials)) {}

  engine::Scene& scene() const { return scene_; }
  const ModelMaterials& materials() const { return materials_; }
  // Car bodies of fewer triangles, for a car seen only from a distance or as an outline (the
  // tandem's car, the ghost).
  ShellDetail shellDetail() const { return shellDetail_; }
  void setShellDetail(ShellDetail d) { shellDetail_ = d; }

  // A new object under `parent` at a local pose.
  engine::SceneObject& node(const std::string& name, engine::SceneObject* parent,
                            Vec3 position = {}, Quat rotation = Quat::identity()) const;
  // A new object under `parent` drawing `mesh` with `material`.
  engine::SceneObject& mesh(const std::string& name, engine::SceneObject* parent, engine::Mesh mesh,
                            engine::MaterialPtr material, Vec3 position = {},
                            Quat rotation = Quat::identity()) const;
  // The same with the mesh made by `make` when it is first drawn: a race builds every car model
  // and keeps one, and a replay draws none. `make` keeps copies, never references to locals.
  engine::SceneObject& mesh(const std::string& name, engine::SceneObject* parent,
                            engine::MeshRecipe make, engine::MaterialPtr material,
                            Vec3 position = {}, Quat rotation = Quat::identity()) const;
  // The same with a mesh made once per scene under `key` and shared by every part that asks
  // for it (wheels, springs, seats, gauges): fewer meshes to make and to upload. It is made when
  // first drawn, as above.
  engine::SceneObject& shared(const std::string& name, engine::SceneObject* parent,
                              const std::string& key, const std::function<engine::Mesh()>& make,
                              engine::MaterialPtr material, Vec3 position = {},
                              Quat rotation = Quat::identity()) const;
  // The mesh made once per scene under `key`, as above, for a part's other level of detail.
  engine::MeshHandle sharedMesh(const std::string& key,
                                const std::function<engine::Mesh()>& make) const;
  // `part` drawn with the shared mesh `key` (fewer triangles) while its bounding radius is under
  // `belowPixels` of the view's pixels.
  void setSmall(engine::SceneObject& part, const std::string& key,
                const std::function<engine::Mesh()>& make, float belowPixels) const;

 private:
  engine::Scene& scene_;
  ModelMaterials materials_;
  mutable std::map<std::string, engine::MeshHandle> shared_;
  ShellDetail shellDetail_ = ShellDetail::Full;
};

}  // namespace cs::scenes::models
