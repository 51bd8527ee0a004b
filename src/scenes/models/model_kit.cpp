/*
 * Makes a scene's common materials and puts meshes on new child objects. The building helpers all
 * start from node, which creates and poses the object, then register a mesh and attach a renderer.
 * They differ in when the mesh is made and who shares it: one takes a finished mesh, one a recipe,
 * and the shared ones go through a map from key to handle held by the kit.
 */
#include "scenes/models/model_kit.h"

#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene_object.h"

namespace cs::scenes::models {
namespace {

// Sets metallic and gloss on each material explicitly, so a finish never rests on the shader's
// defaults. A caller that names no shader gets the lit "standard" one.
engine::MaterialPtr solid(const char* name, Color color, float metallic = 0, float gloss = 0.3f,
                          const char* shader = "standard") {
  auto m = engine::makeMaterial(name, color);
  m->setFloat("_Metallic", metallic);
  m->setFloat("_Glossiness", gloss);
  m->setShader(shader);
  return m;
}

}  // namespace

// Each call makes a new set. Models that are to share materials need the same set, and
// mergeModelParts joins only parts holding the same material, not ones that merely look alike.
ModelMaterials makeModelMaterials(engine::MaterialPtr glass, engine::MaterialPtr brake) {
  ModelMaterials m;
  m.glass = std::move(glass);
  m.brake = std::move(brake);
  m.rubber = solid("Rubber", {0.06f, 0.06f, 0.065f, 1}, 0, 0.15f);
  m.chrome = solid("Chrome", {0.9f, 0.9f, 0.92f, 1}, 0.5f, 0.95f);
  m.blackPlastic = solid("BlackPlastic", {0.05f, 0.05f, 0.055f, 1}, 0, 0.35f);
  m.darkMetal = solid("DarkMetal", {0.22f, 0.22f, 0.24f, 1}, 0.8f, 0.5f);
  m.disc = solid("BrakeDisc", {0.5f, 0.5f, 0.52f, 1}, 0.4f, 0.6f);
  m.interior = solid("Interior", {0.12f, 0.12f, 0.13f, 1}, 0, 0.2f);
  m.seat = solid("Seat", {0.18f, 0.05f, 0.05f, 1}, 0, 0.15f);
  m.dashboard = solid("Dashboard", {0.08f, 0.08f, 0.09f, 1}, 0, 0.3f);
  // The unlit materials keep their full colour whatever the light. In mergeModelColours they
  // gather in a palette of their own, apart from the standard ones.
  m.gauge = solid("GaugeFace", {0.9f, 0.95f, 1.0f, 1}, 0, 0.8f, "unlit");
  m.headlight = solid("HeadlightLens", {1.0f, 0.97f, 0.85f, 1}, 0, 0.9f, "unlit");
  m.tailLight = solid("TailLight", {0.85f, 0.05f, 0.05f, 1}, 0, 0.9f, "unlit");
  m.indicator = solid("Indicator", {1.0f, 0.55f, 0.05f, 1}, 0, 0.9f, "unlit");
  m.carbon = solid("Carbon", {0.1f, 0.1f, 0.11f, 1}, 0.3f, 0.8f);
  m.springRed = solid("SpringRed", {0.85f, 0.1f, 0.1f, 1}, 0.4f, 0.6f);
  m.springYellow = solid("SpringYellow", {0.95f, 0.8f, 0.1f, 1}, 0.4f, 0.6f);
  m.springBlack = solid("SpringBlack", {0.1f, 0.1f, 0.1f, 1}, 0.4f, 0.5f);
  m.shockBlue = solid("ShockBlue", {0.1f, 0.3f, 0.85f, 1}, 0.6f, 0.7f);
  m.bellows = solid("Bellows", {0.08f, 0.08f, 0.08f, 1}, 0, 0.1f);
  // Unlit: lit, the sun's glancing highlight shows on the arches' ends through the gap in front of
  // and behind the tyre, where a real arch lies in the body's shadow.
  m.wheelWell = solid("WheelWell", {0.02f, 0.02f, 0.022f, 1}, 0, 0, "unlit");
  return m;
}

// Position and rotation are local, so they are set after the object has its parent and are
// measured from it.
engine::SceneObject& ModelKit::node(const std::string& name, engine::SceneObject* parent,
                                    Vec3 position, Quat rotation) const {
  engine::SceneObject& o = scene_.create(name, parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(rotation);
  return o;
}

engine::SceneObject& ModelKit::mesh(const std::string& name, engine::SceneObject* parent,
                                    engine::Mesh m, engine::MaterialPtr material, Vec3 position,
                                    Quat rotation) const {
  engine::SceneObject& o = node(name, parent, position, rotation);
  // The name goes in before the mesh is moved into the registry, after which m must not be used.
  m.name = name;
  engine::MeshHandle h = scene_.engine().meshes().add(std::move(m));
  o.addComponent<engine::MeshRenderer>(h, std::move(material));
  return o;
}

// Registers the recipe instead of a finished mesh, so whatever it captures has to outlive this
// call.
engine::SceneObject& ModelKit::mesh(const std::string& name, engine::SceneObject* parent,
                                    engine::MeshRecipe make, engine::MaterialPtr material,
                                    Vec3 position, Quat rotation) const {
  engine::SceneObject& o = node(name, parent, position, rotation);
  engine::MeshHandle h = scene_.engine().meshes().add(name, std::move(make));
  o.addComponent<engine::MeshRenderer>(h, std::move(material));
  return o;
}

engine::SceneObject& ModelKit::shared(const std::string& name, engine::SceneObject* parent,
                                      const std::string& key,
                                      const std::function<engine::Mesh()>& make,
                                      engine::MaterialPtr material, Vec3 position,
                                      Quat rotation) const {
  // Only the mesh is shared: each call still makes its own object and renderer, so pose and
  // material can differ between parts with one key.
  engine::SceneObject& o = node(name, parent, position, rotation);
  o.addComponent<engine::MeshRenderer>(sharedMesh(key, make), std::move(material));
  return o;
}

engine::MeshHandle ModelKit::sharedMesh(const std::string& key,
                                        const std::function<engine::Mesh()>& make) const {
  // The first call for a key decides the mesh and a later make under that key is ignored. The key
  // must therefore spell out whatever changes the shape, such as a size; two radii under one key
  // would both draw the first.
  auto [it, fresh] = shared_.try_emplace(key);
  if (fresh) it->second = scene_.engine().meshes().add(key, make);
  return it->second;
}

void ModelKit::setSmall(engine::SceneObject& part, const std::string& key,
                        const std::function<engine::Mesh()>& make, float belowPixels) const {
  // A part without a renderer of its own, such as a bare node, is left as it is. The small mesh
  // needs a different key from the full one, since both live in the same map and an equal key
  // would hand back the full mesh.
  if (auto* r = part.getComponent<engine::MeshRenderer>())
    r->setSmallMesh(sharedMesh(key, make), belowPixels);
}

}  // namespace cs::scenes::models
