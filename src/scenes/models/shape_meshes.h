#pragma once
// Mesh shapes the car models are made of, beyond the engine's boxes and cylinders.

#include <functional>
#include <vector>

#include "platform/engine/mesh.h"

namespace cs::scenes::models {

// A point of a side profile: z along the car, y up, and the half width of the car there.
struct ProfilePoint {
  float z, y, halfWidth;
};

// A solid whose side view is the convex polygon `profile` (in order around it), mirrored across
// x = 0: each point sits at x = ±halfWidth, so a narrower roof gives the cabin its tumble-home.
engine::Mesh profilePrism(const std::vector<ProfilePoint>& profile);

// A surface through closed rings of points, one ring per station along the body, every ring with
// the same count. Normals are smooth inside each band between two crease columns (`crease[j]`
// true: the surface folds at ring point j) and hard across them, so rounded panels shade smooth
// while the floor and wheel wells keep their edges. Wound outward whichever way the rings turn.
// `uvOf` maps a point to its texture coordinate.
engine::Mesh loft(const std::vector<std::vector<Vec3>>& rings, const std::vector<bool>& crease,
                  const std::function<Vec2(Vec3)>& uvOf);

// A box of the given cross-section running from `a` to `b` (pillars, struts, bars).
engine::Mesh beam(Vec3 a, Vec3 b, float thickness, float depth = -1);

// A flat quad through four corners, facing `outward` (glass panels, lenses).
engine::Mesh panel(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);

// A coil spring standing along y: `turns` rings of `wire` thickness between y = 0 and `height`.
engine::Mesh spring(float radius, float height, int turns, float wire, int segments = 12);

}  // namespace cs::scenes::models
