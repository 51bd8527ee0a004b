#include "platform/engine/mesh.h"

#include <algorithm>

namespace cs::engine {

void Mesh::bounds(Vec3& min, Vec3& max) const {
  if (positions.empty()) {
    min = max = Vec3::zero();
    return;
  }
  min = max = positions.front();
  for (const Vec3& p : positions) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
}

MeshHandle MeshRegistry::add(Mesh mesh) {
  // Builders grow their arrays by doubling: about a quarter of a race's mesh memory was room
  // never filled, held for the whole scene.
  mesh.positions.shrink_to_fit();
  mesh.normals.shrink_to_fit();
  mesh.uvs.shrink_to_fit();
  mesh.indices.shrink_to_fit();
  uint32_t id = next_++;
  meshes_.emplace(id, std::move(mesh));
  return {id};
}

const Mesh* MeshRegistry::get(MeshHandle h) const {
  auto it = meshes_.find(h.id);
  return it == meshes_.end() ? nullptr : &it->second;
}

Mesh* MeshRegistry::edit(MeshHandle h) {
  auto it = meshes_.find(h.id);
  if (it == meshes_.end()) return nullptr;
  ++it->second.version;
  it->second.arraysDropped = false;
  return &it->second;
}

void MeshRegistry::dropArrays(MeshHandle h) {
  auto it = meshes_.find(h.id);
  if (it == meshes_.end()) return;
  Mesh& m = it->second;
  m.positions = {};
  m.normals = {};
  m.uvs = {};
  m.indices = {};
  m.arraysDropped = true;
}

void MeshRegistry::release(MeshHandle h) {
  meshes_.erase(h.id);
}

void MeshRegistry::releaseSceneOwned() {
  std::erase_if(meshes_, [](const auto& kv) { return kv.second.lifetime == Lifetime::Scene; });
  ++generation_;
}

size_t MeshRegistry::releaseSceneOwnedExcept(const std::unordered_set<uint32_t>& drawn) {
  return std::erase_if(meshes_, [&drawn](const auto& kv) {
    return kv.second.lifetime == Lifetime::Scene && !drawn.contains(kv.first);
  });
}

}  // namespace cs::engine
