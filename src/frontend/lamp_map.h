#pragma once
// Lamps that stand still light a large flat surface (a floor, a wall) the same every frame: their
// light on it is worked out once into a small picture over the surface, and a pixel reads it back
// with one filtered tap instead of running every lamp.

#include <optional>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace cs::frontend {

struct Lamp {
  Vec3 position;
  float range = 1;
  Vec3 color;  // linear, intensity included
};

// The light the lamps give a point with the given normal: the lit shader's own lamp term.
Vec3 lampLight(Vec3 point, Vec3 normal, std::span<const Lamp> lamps);

struct LampMap {
  // A vertex's map position from its own (mesh) position p: (dot(u, (p, 1)), dot(v, (p, 1))).
  Vec4 u, v;
  Vec3 normal;  // the lit side, in the world: faces turned away get none of the map
  int width = 0, height = 0;
  std::vector<float> rgb;  // row by row from the map's (0, 0) corner
};

// The map of a mesh with these bounds under `model` (`normal9`: its normal matrix, by columns),
// about `texel` metres a texel; nothing when the mesh is not flat (its thinnest side more than a
// twentieth of the next).
std::optional<LampMap> bakeLampMap(Vec3 boundsMin, Vec3 boundsMax, const Mat4& model,
                                   const float normal9[9], std::span<const Lamp> lamps,
                                   float texel);

}  // namespace cs::frontend
