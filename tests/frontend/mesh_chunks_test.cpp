#include "frontend/mesh_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace cs::frontend {
namespace {

// A wall along a road: `metres` of quads, one a metre, two triangles each, built along x.
void wall(float metres, float z, std::vector<Vec3>& positions, std::vector<uint32_t>& indices) {
  for (int i = 0; i < static_cast<int>(metres); ++i) {
    const auto base = static_cast<uint32_t>(positions.size());
    const auto x = static_cast<float>(i);
    positions.insert(positions.end(), {{x, 0, z}, {x + 1, 0, z}, {x + 1, 1, z}, {x, 1, z}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// Every triangle in exactly one chunk, in their order; each chunk's sphere holds its corners,
// and no chunk is wider or longer than asked.
void expectSoundChunks(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                       const std::vector<MeshChunk>& chunks, float maxExtent, int maxTriangles) {
  int next = 0;
  for (const MeshChunk& c : chunks) {
    EXPECT_EQ(c.firstIndex, next);
    EXPECT_GT(c.indexCount, 0);
    EXPECT_EQ(c.indexCount % 3, 0);
    EXPECT_LE(c.indexCount / 3, maxTriangles);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
      const Vec3 p = positions[indices[static_cast<size_t>(i)]];
      EXPECT_LE(distance(p, c.centre), c.radius + 1e-4f);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_LE(std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}), maxExtent + 1e-4f);
    next = c.firstIndex + c.indexCount;
  }
  EXPECT_EQ(next, static_cast<int>(indices.size()));
}

TEST(MeshChunks, ALongWallGoesInShortRunsInItsOwnOrder) {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;
  wall(100, 0, positions, indices);
  const auto chunks = splitIntoChunks(positions, indices, 12, 512);
  // A metre a quad: twelve metres a chunk at most, so at least nine of them.
  EXPECT_GE(chunks.size(), 9u);
  EXPECT_LE(chunks.size(), 12u);
  expectSoundChunks(positions, indices, chunks, 12, 512);
}

TEST(MeshChunks, ATriangleCountCapsAChunkAndAJumpStartsAnother) {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;
  wall(10, 0, positions, indices);    // 20 triangles here...
  wall(10, 500, positions, indices);  // ...and 20 half a kilometre off, merged after them
  auto chunks = splitIntoChunks(positions, indices, 12, 512);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[1].firstIndex, 60);
  expectSoundChunks(positions, indices, chunks, 12, 512);

  chunks = splitIntoChunks(positions, indices, 1000, 8);
  EXPECT_EQ(chunks.size(), 5u);  // 40 triangles, 8 a chunk
  expectSoundChunks(positions, indices, chunks, 1000, 8);
}

}  // namespace
}  // namespace cs::frontend
