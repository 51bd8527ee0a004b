#include "platform/engine/mesh.h"

#include <algorithm>

namespace cs::engine {

void Mesh::bounds(Vec3& min, Vec3& max) const {
  if (positions.empty()) {
    min = max = Vec3::zero();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  min = max = positions.front();
  for (const Vec3& p : positions) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
}

namespace {

// Builders grow their arrays by doubling: about a quarter of a race's mesh memory was room never
// filled, held for the whole scene.
void trim(Mesh& mesh) {
  mesh.positions.shrink_to_fit();
  mesh.normals.shrink_to_fit();
  mesh.uvs.shrink_to_fit();
  mesh.indices.shrink_to_fit();
}

}  // namespace

MeshHandle MeshRegistry::add(Mesh mesh) {
  trim(mesh);
  uint32_t id = next_++;
  meshes_.emplace(id, std::move(mesh));
  return {id};
}

MeshHandle MeshRegistry::add(std::string name, MeshRecipe make, Lifetime lifetime) {
  // The entry stands for the mesh from now on (its name, lifetime and version); the arrays come
  // with the first look.
  Mesh placeholder;
  placeholder.name = std::move(name);
  placeholder.lifetime = lifetime;
  uint32_t id = next_++;
  meshes_.emplace(id, std::move(placeholder));
  recipes_.emplace(id, std::move(make));
  return {id};
}

Mesh* MeshRegistry::made(uint32_t id) const {
  auto it = meshes_.find(id);
  if (it == meshes_.end()) return nullptr;
  // A reference, not the iterator: the recipe may add meshes of its own.
  Mesh& entry = it->second;
  auto recipe = recipes_.find(id);
  if (recipe != recipes_.end()) {
    // Taken out first: whatever the recipe captured goes with it once the mesh is made.
    MeshRecipe make = std::move(recipe->second);
    recipes_.erase(recipe);
    Mesh mesh = make();
    trim(mesh);
    if (!entry.name.empty()) mesh.name = std::move(entry.name);
    mesh.lifetime = entry.lifetime;
    mesh.version = entry.version;
    entry = std::move(mesh);
  }
  return &entry;
}

const Mesh* MeshRegistry::get(MeshHandle h) const {
  return made(h.id);
}

Mesh* MeshRegistry::edit(MeshHandle h) {
  Mesh* mesh = made(h.id);
  if (!mesh) return nullptr;
  ++mesh->version;
  mesh->arraysDropped = false;
  return mesh;
}

void MeshRegistry::dropArrays(MeshHandle h) {
  auto it = meshes_.find(h.id);
  // A waiting mesh has no arrays to drop.
  if (it == meshes_.end() || recipes_.contains(h.id)) return;
  Mesh& m = it->second;
  m.positions = {};
  m.normals = {};
  m.uvs = {};
  m.indices = {};
  m.arraysDropped = true;
}

void MeshRegistry::release(MeshHandle h) {
  meshes_.erase(h.id);
  recipes_.erase(h.id);
}

void MeshRegistry::releaseSceneOwned() {
  std::erase_if(meshes_, [this](const auto& kv) {
    if (kv.second.lifetime != Lifetime::Scene) return false;
    recipes_.erase(kv.first);
    return true;
  });
  ++generation_;
}

size_t MeshRegistry::releaseSceneOwnedExcept(const std::unordered_set<uint32_t>& drawn) {
  return std::erase_if(meshes_, [this, &drawn](const auto& kv) {
    if (kv.second.lifetime != Lifetime::Scene || drawn.contains(kv.first)) return false;
    recipes_.erase(kv.first);
    return true;
  });
}

}  // namespace cs::engine
