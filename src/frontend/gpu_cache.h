#pragma once
// GPU copies of the engine's CPU-side meshes and textures, made on first use and re-uploaded
// when a version counter moves; entries whose source is gone are dropped after each frame. A
// mesh's arrays are freed once its buffers are made.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frontend/mesh_chunks.h"
#include "platform/engine/mesh.h"
#include "platform/engine/texture.h"

namespace cs::frontend {

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
  uint64_t version = 0;
  Vec3 boundsMin, boundsMax;
  // A mesh of kChunkedMeshTriangles or more, cut into runs of nearby triangles at upload (while
  // its arrays are still there) for the renderer to draw only those in view; empty otherwise.
  std::vector<MeshChunk> chunks;
};

struct GpuTexture {
  unsigned texture = 0;
  unsigned framebuffer = 0;  // render targets only
  unsigned depth = 0;        // render targets only
  int width = 0, height = 0;
  uint64_t version = 0;
};

// The next mip level of an RGBA8 picture: half the size (at least 1), each texel the mean of the
// 2x2 above it.
std::vector<uint8_t> halve(const uint8_t* rgba, int width, int height);

class GpuCache {
 public:
  GpuCache(engine::MeshRegistry& meshes, const engine::TextureRegistry& textures)
      : meshes_(meshes), textures_(textures) {}
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Nullptr for an invalid, released or empty mesh.
  const GpuMesh* mesh(engine::MeshHandle h);
  // Nullptr for an invalid or released texture. Render targets get a framebuffer.
  const GpuTexture* texture(engine::TextureHandle h);
  // The GL name of a 1x1 white texture, for untextured materials.
  unsigned white();
  // How many texture uploads there have been.
  uint64_t uploads() const { return uploads_; }
  // Frees what the registries no longer hold.
  void collect();

 private:
  engine::MeshRegistry& meshes_;
  const engine::TextureRegistry& textures_;
  std::unordered_map<uint32_t, GpuMesh> meshCache_;
  std::unordered_map<uint32_t, GpuTexture> textureCache_;
  unsigned white_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace cs::frontend
