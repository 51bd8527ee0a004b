#pragma once
// A large mesh (a course's walls, its tyre walls, the scenery of one kind merged) cut into runs
// of consecutive triangles that lie close together, each with a sphere around it. The renderer
// draws only the runs a camera can see: the rest of the course still costs the software
// renderer its vertex work and triangle setup on the frame's serial path, only to be clipped.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace cs::frontend {

// Meshes of this many triangles or more are cut into runs; a run spans at most kChunkMetres on
// each axis and kChunkTriangles.
inline constexpr int kChunkedMeshTriangles = 1024;
inline constexpr float kChunkMetres = 12;
inline constexpr int kChunkTriangles = 512;

struct MeshChunk {
  int firstIndex = 0;  // into the mesh's index list; a run of whole triangles
  int indexCount = 0;
  Vec3 centre;  // in the mesh's own space
  float radius = 0;
};

// Consecutive triangles, in their order (which a course's meshes build along the road), grouped
// while a group stays within `maxExtent` metres on each axis and under `maxTriangles`. Every
// triangle lands in exactly one chunk; an index past the positions is left out of the bounds.
std::vector<MeshChunk> splitIntoChunks(const std::vector<Vec3>& positions,
                                       const std::vector<uint32_t>& indices, float maxExtent,
                                       int maxTriangles);

}  // namespace cs::frontend
