#pragma once
// Meshes built in code (boxes, wheels, spoilers, track pieces), kept as CPU-side arrays; the
// frontend makes vertex buffers of them and re-uploads when the version moves. Once a mesh's
// buffers are made, the frontend drops its arrays: nothing else reads them in a windowed game.
// A mesh may also be added as a recipe, made the first time anything asks for it: a scene builds
// objects it then destroys (a race keeps one of its courses and cars), and a scene without a
// window draws nothing, so those meshes need never exist.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/texture.h"

namespace cs::engine {

struct MeshHandle {
  uint32_t id = 0;  // 0: no mesh
  bool valid() const { return id != 0; }
  bool operator==(const MeshHandle&) const = default;
};

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  // Triangles (a, b, c) wound so that cross(b - a, c - a) points out of the surface.
  std::vector<uint32_t> indices;
  uint64_t version = 1;
  Lifetime lifetime = Lifetime::Scene;
  // The arrays were dropped after the upload of this version (the GPU copy is the mesh now).
  bool arraysDropped = false;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  // Smallest box holding every vertex.
  void bounds(Vec3& min, Vec3& max) const;
};

using MeshRecipe = std::function<Mesh()>;

class MeshRegistry {
 public:
  MeshHandle add(Mesh mesh);
  // A mesh made by `make` when it is first asked for (get or edit), or never if nothing asks.
  MeshHandle add(std::string name, MeshRecipe make, Lifetime lifetime = Lifetime::Scene);
  // Makes a waiting mesh on the caller's thread.
  const Mesh* get(MeshHandle h) const;
  // Whether the mesh is still a recipe.
  bool waiting(MeshHandle h) const { return recipes_.contains(h.id); }
  Mesh* edit(MeshHandle h);  // counts as a change; the caller writes whole arrays
  // Frees the arrays of a mesh whose copy is on the graphics card (until the next edit).
  void dropArrays(MeshHandle h);
  void release(MeshHandle h);
  void releaseSceneOwned();
  // Drops the scene's meshes that none of `drawn` (every renderer's mesh) uses: the parts of
  // objects the scene destroyed after building them. Returns how many went.
  size_t releaseSceneOwnedExcept(const std::unordered_set<uint32_t>& drawn);
  // Moves with every scene change (releaseSceneOwned).
  uint64_t generation() const { return generation_; }
  size_t size() const { return meshes_.size(); }
  const std::unordered_map<uint32_t, Mesh>& all() const { return meshes_; }

 private:
  Mesh* made(uint32_t id) const;

  uint32_t next_ = 1;
  uint64_t generation_ = 0;
  // Mutable: a recipe turns into its mesh behind a const get.
  mutable std::unordered_map<uint32_t, Mesh> meshes_;
  mutable std::unordered_map<uint32_t, MeshRecipe> recipes_;
};

}  // namespace cs::engine
