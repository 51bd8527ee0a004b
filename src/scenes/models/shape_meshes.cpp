/*
 * Builds triangle meshes in code: a mirrored prism from a side profile, a skin over rings of
 * points, bars, quads and stacked spring rings. The prism and the quad append separate corners for
 * each flat face and let a helper choose the winding from that face's normal, so their corners may
 * run either way round. The loft instead sums normals over shared vertices and settles its winding
 * once, at the end, from the sign of a volume. Bars and springs only place ready-made engine
 * meshes.
 */
#include "scenes/models/shape_meshes.h"

#include <algorithm>

#include "platform/engine/mesh_builder.h"

namespace cs::scenes::models {
namespace {

// The three arrays grow together, so the returned index names the same corner in each of them.
uint32_t vertex(engine::Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return uint32_t(m.positions.size() - 1);
}

// Wound so the face looks along `n`, as the engine's meshes are.
void triangle(engine::Mesh& m, uint32_t a, uint32_t b, uint32_t c, Vec3 n) {
  // The cross product is twice the triangle's area long. Corners that coincide or lie in a line
  // give almost zero and add no indices, though their vertices stay in the mesh.
  Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (face.lengthSquared() < 1e-20f) return;
  if (dot(face, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// The order of the corners does not matter, as the result is flipped to the side of `outward`.
// Corners without area give `outward` itself, so it needs a length.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  Vec3 n = cross(b - a, c - a);
  if (n.lengthSquared() < 1e-20f) return outward.normalized();
  n = n.normalized();
  return dot(n, outward) < 0 ? -n : n;
}

}  // namespace

engine::Mesh profilePrism(const std::vector<ProfilePoint>& profile) {
  engine::Mesh m;
  if (profile.size() < 3) return m;
  // The mean of the corners lies inside a convex profile, so the fan's triangles do not overlap
  // and the way from it to an edge's middle points outward.
  float cz = 0, cy = 0;
  float zmin = profile[0].z, zmax = zmin, ymin = profile[0].y, ymax = ymin;
  for (const ProfilePoint& p : profile) {
    cz += p.z;
    cy += p.y;
    zmin = std::min(zmin, p.z), zmax = std::max(zmax, p.z);
    ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  }
  cz /= float(profile.size());
  cy /= float(profile.size());
  // The floor of 1e-4 keeps a profile with no length or height from dividing by zero. v runs from
  // 0 at the top to 1 at the bottom.
  auto uv = [&](const ProfilePoint& p) {
    return Vec2((p.z - zmin) / std::max(zmax - zmin, 1e-4f),
                1 - (p.y - ymin) / std::max(ymax - ymin, 1e-4f));
  };

  // The two sides, fanned from the centroid (the profile is convex).
  for (float side : {1.0f, -1.0f}) {
    // The fan's middle point takes the mean half width: 0.8, 0.8, 0.6 and 0.6 put it at 0.7.
    float chw = 0;
    for (const ProfilePoint& p : profile) chw += p.halfWidth;
    chw /= float(profile.size());
    Vec3 outward{side, 0, 0};
    for (size_t i = 0; i < profile.size(); ++i) {
      const ProfilePoint& p = profile[i];
      const ProfilePoint& q = profile[(i + 1) % profile.size()];
      Vec3 a{side * p.halfWidth, p.y, p.z}, b{side * q.halfWidth, q.y, q.z}, c{side * chw, cy, cz};
      Vec3 n = faceNormal(a, b, c, outward);
      uint32_t ia = vertex(m, a, n, uv(p)), ib = vertex(m, b, n, uv(q));
      uint32_t ic = vertex(m, c, n, {(cz - zmin) / std::max(zmax - zmin, 1e-4f), 0.5f});
      triangle(m, ia, ib, ic, n);
    }
  }
  // The band around the edge, one flat quad per profile edge.
  for (size_t i = 0; i < profile.size(); ++i) {
    const ProfilePoint& p = profile[i];
    const ProfilePoint& q = profile[(i + 1) % profile.size()];
    Vec3 mid{0, (p.y + q.y) * 0.5f - cy, (p.z + q.z) * 0.5f - cz};
    Vec3 a{p.halfWidth, p.y, p.z}, b{-p.halfWidth, p.y, p.z}, c{-q.halfWidth, q.y, q.z},
        d{q.halfWidth, q.y, q.z};
    // Where p has no width, a and b coincide: the normal falls back to `mid`, the first triangle
    // is dropped and the second still fills the band.
    Vec3 n = faceNormal(a, b, c, mid);
    uint32_t ia = vertex(m, a, n, {uv(p).x, 0}), ib = vertex(m, b, n, {uv(p).x, 1});
    uint32_t ic = vertex(m, c, n, {uv(q).x, 1}), id = vertex(m, d, n, {uv(q).x, 0});
    triangle(m, ia, ib, ic, n);
    triangle(m, ia, ic, id, n);
  }
  return m;
}

engine::Mesh loft(const std::vector<std::vector<Vec3>>& rings, const std::vector<bool>& crease,
                  const std::function<Vec2(Vec3)>& uvOf) {
  engine::Mesh m;
  if (rings.size() < 2 || rings[0].size() < 3) return m;
  const size_t count = rings[0].size();
  // Bands run from one crease to the next round the ring; with no crease the ring is one band.
  std::vector<size_t> starts;
  for (size_t j = 0; j < count; ++j) {
    // Missing entries count as false, so `crease` may be short or empty.
    if (j < crease.size() && crease[j]) starts.push_back(j);
  }
  if (starts.empty()) starts.push_back(0);
  for (size_t b = 0; b < starts.size(); ++b) {
    size_t first = starts[b];
    // With 8 points and creases at 2 and 5, the bands cover columns 2 to 5 and 5 to 10, the second
    // wrapping through 0 to 2. A crease column gets vertices in both bands, which keeps their
    // normals apart.
    size_t last = b + 1 < starts.size() ? starts[b + 1] : starts[0] + count;
    if (starts.size() == 1) last = first + count;
    const size_t width = last - first + 1;
    const auto base = uint32_t(m.positions.size());
    for (const std::vector<Vec3>& ring : rings) {
      for (size_t k = 0; k < width; ++k) {
        // Each ring is read with the first ring's count, so none may have fewer points.
        Vec3 p = ring[(first + k) % count];
        m.positions.push_back(p);
        m.normals.push_back(Vec3::zero());
        m.uvs.push_back(uvOf(p));
      }
    }
    // Each vertex takes the area-weighted normals of the band's faces round it.
    auto at = [&](size_t i, size_t k) { return base + uint32_t(i * width + k); };
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
      for (size_t k = 0; k + 1 < width; ++k) {
        uint32_t q[4] = {at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i + 1, k)};
        for (int t = 0; t < 2; ++t) {
          // Splits the quad along one diagonal: corners 0, 1, 2 and then 0, 2, 3.
          uint32_t a = q[0], bb = q[1 + t], c = q[2 + t];
          Vec3 face = cross(m.positions[bb] - m.positions[a], m.positions[c] - m.positions[a]);
          if (face.lengthSquared() < 1e-12f) continue;  // slivers under a square millimetre
          m.normals[a] += face;
          m.normals[bb] += face;
          m.normals[c] += face;
          m.indices.insert(m.indices.end(), {a, bb, c});
        }
      }
    }
  }
  // Outward: a closed surface wound outward encloses a positive volume.
  double volume = 0;
  // Each term is six times the signed volume of the tetrahedron from the origin to the triangle;
  // only the sign of the sum is used, so it is not divided.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
         c = m.positions[m.indices[i + 2]];
    volume += double(dot(a, cross(b, c)));
  }
  const float sign = volume < 0 ? -1.0f : 1.0f;
  if (sign < 0) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
      std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  // The normals were summed with the first winding, so they turn with it. A vertex whose faces
  // were all skipped has a zero sum and takes up instead.
  for (Vec3& n : m.normals) n = n.lengthSquared() > 0 ? n.normalized() * sign : Vec3::up();
  return m;
}

engine::Mesh beam(Vec3 a, Vec3 b, float thickness, float depth) {
  Vec3 d = b - a;
  float len = d.length();
  if (len < 1e-5f) return {};
  // A look direction needs an up vector that is not parallel to it, so within about 8 degrees of
  // vertical forward stands in.
  Quat rot =
      Quat::lookRotation(d / len, std::abs(d.y) / len > 0.99f ? Vec3::forward() : Vec3::up());
  engine::Mesh box = engine::meshes::box({thickness, depth > 0 ? depth : thickness, len});
  return engine::meshes::transformed(box, (a + b) * 0.5f, rot);
}

engine::Mesh panel(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  engine::Mesh m;
  // Only a, b and c set the normal, so d should lie in their plane; the corners go in order round
  // the quad.
  Vec3 n = faceNormal(a, b, c, outward);
  uint32_t ia = vertex(m, a, n, {0, 0}), ib = vertex(m, b, n, {1, 0});
  uint32_t ic = vertex(m, c, n, {1, 1}), id = vertex(m, d, n, {0, 1});
  triangle(m, ia, ib, ic, n);
  triangle(m, ia, ic, id, n);
  return m;
}

engine::Mesh spring(float radius, float height, int turns, float wire, int segments) {
  std::vector<engine::Mesh> rings;
  Quat upright = Quat::angleAxis(90, {0, 0, 1});  // the tyre ring's axis is x; stand it on y
  for (int i = 0; i < turns; ++i) {
    // Rings sit in the middle of equal slices: 4 turns over a height of 0.4 stand at 0.05, 0.15,
    // 0.25 and 0.35.
    float y = height * (float(i) + 0.5f) / float(turns);
    engine::Mesh ring = engine::meshes::tyre(radius - wire, radius, wire, segments);
    rings.push_back(engine::meshes::transformed(ring, {0, y, 0}, upright));
  }
  return engine::meshes::merge(rings);
}

}  // namespace cs::scenes::models
