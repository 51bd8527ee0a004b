/*
 * Cuts an index list into runs in one greedy pass: a box grows with each triangle, and the run is
 * closed when the next one would make it too long or too wide. The list is not reordered, so each
 * run starts where the last one ended.
 */
#include "frontend/mesh_chunks.h"

#include <algorithm>
#include <cmath>

namespace cs::frontend {

namespace {

struct Box {
  // Starts inside out, so the first point sets both corners and empty() can tell that none came.
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  void add(Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  bool empty() const { return lo.x > hi.x; }
  float extent() const { return empty() ? 0 : std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}); }
};

}  // namespace

std::vector<MeshChunk> splitIntoChunks(const std::vector<Vec3>& positions,
                                       const std::vector<uint32_t>& indices, float maxExtent,
                                       int maxTriangles) {
  std::vector<MeshChunk> out;
  const int triangles = static_cast<int>(indices.size() / 3);
  Box box;
  int first = 0, count = 0;
  auto close = [&] {
    if (count == 0) return;
    MeshChunk c;
    c.firstIndex = first * 3;
    c.indexCount = count * 3;
    if (!box.empty()) {
      c.centre = (box.lo + box.hi) * 0.5f;
      // Half the box's diagonal: a 12 m cube gets a radius of about 10.4 m.
      c.radius = (box.hi - box.lo).length() * 0.5f;
    }
    out.push_back(c);
    first += count;
    count = 0;
    box = Box{};
  };
  for (int t = 0; t < triangles; ++t) {
    Box grown = box;
    for (int k = 0; k < 3; ++k) {
      const uint32_t i = indices[static_cast<size_t>(t) * 3 + k];
      if (i < positions.size()) grown.add(positions[i]);
    }
    // grown is a trial, so box still fits the old run here. A single triangle wider than maxExtent
    // becomes a run by itself.
    if (count > 0 && (count >= maxTriangles || grown.extent() > maxExtent)) {
      close();
      grown = Box{};
      for (int k = 0; k < 3; ++k) {
        const uint32_t i = indices[static_cast<size_t>(t) * 3 + k];
        if (i < positions.size()) grown.add(positions[i]);
      }
    }
    box = grown;
    ++count;
  }
  // The last run has no following triangle to close it.
  close();
  return out;
}

}  // namespace cs::frontend
