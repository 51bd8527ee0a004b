/*
 * Turns the engine's meshes and textures into GL objects the first time they are asked for and
 * keeps them by handle id. mesh() and texture() compare the source's version with the one recorded
 * at the last upload and refill the same GL names when it has moved. collect() frees entries whose
 * handle no longer resolves, which ends the life of the pointers handed out for them. Making and
 * freeing GL objects needs their context to be current.
 */
#include "frontend/gpu_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace cs::frontend {

namespace {

void freeMesh(GpuMesh& g) {
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ebo);
  glDeleteVertexArrays(1, &g.vao);
  g = {};
}

void freeTexture(GpuTexture& g) {
  if (g.framebuffer) glDeleteFramebuffers(1, &g.framebuffer);
  if (g.depth) glDeleteRenderbuffers(1, &g.depth);
  glDeleteTextures(1, &g.texture);
  g = {};
}

// Packs each vertex as eight floats (position, normal, uv), 32 bytes apart, so the normal starts
// at byte 12 and the uv at byte 24. A vertex past the end of the normals gets an upward one, past
// the uvs a default Vec2.
void upload(GpuMesh& g, const engine::Mesh& m) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  const size_t n = m.positions.size();
  std::vector<float> v(n * 8);
  for (size_t i = 0; i < n; ++i) {
    float* o = &v[i * 8];
    o[0] = m.positions[i].x;
    o[1] = m.positions[i].y;
    o[2] = m.positions[i].z;
    Vec3 nr = i < m.normals.size() ? m.normals[i] : Vec3::up();
    o[3] = nr.x;
    o[4] = nr.y;
    o[5] = nr.z;
    Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{};
    o[6] = uv.x;
    o[7] = uv.y;
  }
  // The vertex array records the element buffer and the attribute pointers, and each pointer takes
  // the array buffer bound at that moment, so all three are bound before the attributes are set.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(m.indices.size());
  g.version = m.version;
  m.bounds(g.boundsMin, g.boundsMax);
  // Emptied first, so a mesh that shrank below 1024 triangles (3072 indices) does not keep the
  // runs of its former shape. The cut has to happen here because mesh() drops the arrays right
  // after the upload.
  g.chunks.clear();
  if (g.indexCount >= kChunkedMeshTriangles * 3)
    g.chunks = splitIntoChunks(m.positions, m.indices, kChunkMetres, kChunkTriangles);
}

}  // namespace

std::vector<uint8_t> halve(const uint8_t* rgba, int width, int height) {
  // Each texel of the next level is the mean of the 2x2 texels above it (a side already one
  // texel wide reads that texel twice; an odd side's last texel is dropped).
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
      const uint8_t* a = rgba + (static_cast<size_t>(y0) * width + x0) * 4;
      const uint8_t* b = rgba + (static_cast<size_t>(y0) * width + x1) * 4;
      const uint8_t* c = rgba + (static_cast<size_t>(y1) * width + x0) * 4;
      const uint8_t* d = rgba + (static_cast<size_t>(y1) * width + x1) * 4;
      uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
      // The 2 rounds to nearest: 10, 10, 11 and 11 add up to 42, and 44 / 4 gives 11 where 42 / 4
      // would give 10.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return out;
}

namespace {

// One mip level per sample, not a blend of two: half the texture work on the software renderer.
void setSampling(bool mipmaps) {
  // Applies to the texture bound at the call. GL's default minifying filter expects mip levels,
  // and a texture without them would be incomplete, so the filter is set even when there are none.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void upload(GpuTexture& g, const engine::Texture& t) {
  // Compared before the new size is stored below; a render target whose version alone moved then
  // keeps its storage and the picture drawn in it.
  const bool resized = g.width != t.width || g.height != t.height;
  if (!g.texture) glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  g.width = t.width;
  g.height = t.height;
  g.version = t.version;
  if (t.renderTarget) {
    if (resized || !g.framebuffer) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      setSampling(false);
      // Replaces the repeat from setSampling(), which would blend the opposite edge into filtered
      // reads at the border.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      if (!g.framebuffer) glGenFramebuffers(1, &g.framebuffer);
      if (!g.depth) glGenRenderbuffers(1, &g.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
      glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                g.depth);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return;
  }
  // With too few pixels the texture still gets its size, but its contents are undefined and no
  // smaller levels are made.
  const bool full = t.pixels.size() >= static_cast<size_t>(t.width) * t.height * 4;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               full ? t.pixels.data() : nullptr);
  const bool mips = full && t.width > 4 && t.height > 4;
  if (mips) {
    // The smaller levels are averaged here rather than by glGenerateMipmap: on the software
    // renderer its first call builds a blit program that the shader cache does not keep, a
    // quarter of a second before the first frame; the textures are small.
    std::vector<uint8_t> level = halve(t.pixels.data(), t.width, t.height);
    int w = std::max(t.width / 2, 1), h = std::max(t.height / 2, 1);
    // The chain has to reach 1x1 for GL to accept the mip filter: a 16x8 picture gets 8x4, 4x2,
    // 2x1 and 1x1. halve() takes the size of its source, so w and h shrink only after it.
    for (int i = 1;; ++i) {
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      if (w == 1 && h == 1) break;
      level = halve(level.data(), w, h);
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
    }
  }
  setSampling(mips);
}

}  // namespace

GpuCache::~GpuCache() {
  for (auto& [id, g] : meshCache_) freeMesh(g);
  for (auto& [id, g] : textureCache_) freeTexture(g);
  if (white_) glDeleteTextures(1, &white_);
}

const GpuMesh* GpuCache::mesh(engine::MeshHandle h) {
  const engine::Mesh* m = meshes_.get(h);
  if (!m) return nullptr;
  auto it = meshCache_.find(h.id);
  if (it != meshCache_.end() && it->second.vao && it->second.version == m->version)
    return &it->second;
  // Tested after the cache hit, since a mesh without its arrays can still be drawn from its
  // buffers but not uploaded again.
  if (m->arraysDropped || m->indices.empty() || m->positions.empty()) return nullptr;
  // Later insertions into the map do not move this entry, so the pointer returned holds until
  // collect() erases it.
  GpuMesh& g = meshCache_[h.id];
  upload(g, *m);
  // The buffers hold the mesh now; the arrays were a second copy of it for the rest of the scene
  // (about 16 MiB in a race).
  meshes_.dropArrays(h);
  return &g;
}

const GpuTexture* GpuCache::texture(engine::TextureHandle h) {
  const engine::Texture* t = textures_.get(h);
  if (!t || t->width <= 0 || t->height <= 0) return nullptr;
  GpuTexture& g = textureCache_[h.id];
  if (g.version != t->version || !g.texture || g.width != t->width || g.height != t->height) {
    upload(g, *t);
    ++uploads_;
  }
  return &g;
}

// Made on the first call, which also leaves it bound on the active texture unit; later calls only
// return the name.
unsigned GpuCache::white() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    setSampling(false);
  }
  return white_;
}

void GpuCache::collect() {
  for (auto it = meshCache_.begin(); it != meshCache_.end();) {
    if (!meshes_.get(engine::MeshHandle{it->first})) {
      freeMesh(it->second);
      // erase() hands back the next entry; stepping the erased iterator would be undefined.
      it = meshCache_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textureCache_.begin(); it != textureCache_.end();) {
    if (!textures_.get(engine::TextureHandle{it->first})) {
      freeTexture(it->second);
      it = textureCache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cs::frontend
