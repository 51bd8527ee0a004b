#pragma once
// Procedural meshes: every shape of the game is made here, in code. Each function returns a mesh
// centred on the origin (unless told otherwise) with normals and texture coordinates.

#include <vector>

#include "platform/engine/mesh.h"

namespace cs::engine::meshes {

// An axis-aligned box of the given full size.
Mesh box(Vec3 size);
// A box whose edges are rounded with `radius` (clamped to half the smallest side), `segments`
// steps per quarter circle.
Mesh roundedBox(Vec3 size, float radius, int segments = 3);
// A cylinder along the x axis (a wheel's axle), `radius`, full `width`, capped at both ends.
Mesh cylinder(float radius, float width, int segments = 24);
// A tyre: a ring along the x axis between the inner and outer radius, `width` wide.
Mesh tyre(float innerRadius, float outerRadius, float width, int segments = 24);
// A wheel rim: a disc with `spokes` spokes, for the wheel shop's wheel sets.
Mesh rim(float radius, float width, int spokes, int segments = 24);
// A flat plane in x-z facing up, `size` x by z, split in `divisions` squares per side.
Mesh plane(Vec2 size, int divisions = 1);
// A quad in x-y facing -z (toward a camera looking along +z), for billboards and screens.
Mesh quad(Vec2 size);
Mesh sphere(float radius, int rings = 12, int segments = 24);

// `m` moved, turned and scaled.
Mesh transformed(const Mesh& m, Vec3 translation, Quat rotation = Quat::identity(),
                 Vec3 scale = Vec3::one());
// One mesh of several.
Mesh merge(const std::vector<Mesh>& parts);
// Normals recomputed from the triangles (flat per face-sharing vertex).
void recomputeNormals(Mesh& m);

}  // namespace cs::engine::meshes
