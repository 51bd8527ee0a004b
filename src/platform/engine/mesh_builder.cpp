/*
 * Builds shapes as vertex grids and rings, then joins neighbouring vertices into quads. Winding is
 * derived from the vertex normals, so a shape must add its vertices with outward normals before
 * its triangles. Composite shapes such as the rim are assembled from simpler ones with transformed
 * and merge. Vertices are shared inside one face or ring and repeated where the normal or the
 * texture coordinate has to break.
 */
#include "platform/engine/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace cs::engine::meshes {

namespace {

Vec3 axis(int i) {
  return i == 0 ? Vec3{1, 0, 0} : i == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
}
float comp(Vec3 v, int i) {
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// Growing the three arrays together keeps one index valid for position, normal and uv. The
// returned index is what addTriangle and addQuad take.
uint32_t addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// A triangle wound to face along the vertices' normals, whatever order it was given in.
void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  Vec3 want = m.normals[a] + m.normals[b] + m.normals[c];
  if (face.lengthSquared() < 1e-20f) return;  // degenerate (a pole or a zero radius)
  if (dot(face, want) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the outline, in either direction, because the quad is split along the
// diagonal a-c. If two neighbouring corners coincide, one half is dropped and the other still
// closes the surface.
void addQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  addTriangle(m, a, b, c);
  addTriangle(m, a, c, d);
}

// One face of a box as a grid at the given coordinates along its two in-plane axes; each vertex
// is then pushed onto the rounded surface of radius `r` around the inner box `inner`.
void boxFace(Mesh& m, Vec3 half, int normalAxis, float sign, const std::vector<float>& us,
             const std::vector<float>& vs, Vec3 inner, float r) {
  // The in-plane axes follow the normal axis cyclically: for y (1) they are z (2) and x (0). The
  // caller picks its sample lists in the same order.
  int ua = (normalAxis + 1) % 3;
  int va = (normalAxis + 2) % 3;
  auto base = static_cast<uint32_t>(m.positions.size());
  Vec3 n0 = axis(normalAxis) * sign;
  for (size_t j = 0; j < vs.size(); ++j) {
    for (size_t i = 0; i < us.size(); ++i) {
      Vec3 p = n0 * comp(half, normalAxis) + axis(ua) * us[i] + axis(va) * vs[j];
      Vec3 n = n0;
      if (r > 0) {
        // The clamped point is the nearest one in the inner box, and the vertex is put `r` away
        // from it. With half 1 and r 0.25, the grid point (1, 1, 0) clamps to (0.75, 0.75, 0),
        // gets the normal (0.71, 0.71, 0) and lands at about (0.93, 0.93, 0). On the flat part the
        // offset already has length r, so the point stays.
        Vec3 in{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                std::clamp(p.z, -inner.z, inner.z)};
        Vec3 d = p - in;
        if (d.lengthSquared() > 1e-12f) {
          n = d.normalized();
          p = in + n * r;
        }
      }
      // Texture coordinates come from the flat grid, before rounding, so -half maps to 0 and +half
      // to 1 on each face.
      Vec2 uv{(us[i] / comp(half, ua) + 1) * 0.5f, (vs[j] / comp(half, va) + 1) * 0.5f};
      addVertex(m, p, n, uv);
    }
  }
  auto w = static_cast<uint32_t>(us.size());
  for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
    for (uint32_t i = 0; i + 1 < w; ++i) {
      uint32_t a = base + j * w + i;
      addQuad(m, a, a + 1, a + w + 1, a + w);
    }
  }
}

// Coordinates along one box axis: the two ends, with `segments` steps into each rounded edge.
std::vector<float> edgeSamples(float h, float r, int segments) {
  // For h = 1, r = 0.25 and two segments the samples are -1, -0.875, -0.75, 0.75, 0.875, 1; the
  // wide middle step is the flat part. A zero radius needs only the two ends.
  if (r <= 0) return {-h, h};
  std::vector<float> out;
  for (int k = 0; k <= segments; ++k) out.push_back(-h + r * static_cast<float>(k) / segments);
  for (int k = 0; k <= segments; ++k) out.push_back(h - r + r * static_cast<float>(k) / segments);
  return out;
}

// A ring of quads around the x axis between two (x, radius) points, normals as given.
void lathe(Mesh& m, int segments, float x0, float r0, float x1, float r1, Vec3 n0yz, Vec3 n1yz,
           bool radialNormals) {
  auto base = static_cast<uint32_t>(m.positions.size());
  // The loop includes k == segments, so the first pair is repeated with u = 1. Sharing the first
  // pair instead would make the last quad run its texture back to u = 0.
  for (int k = 0; k <= segments; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / segments;
    float c = std::cos(a), s = std::sin(a);
    Vec3 radial{0, c, s};
    // With radialNormals, y is the share pointing away from the axis, x the share along it, and z
    // is ignored: {0, -1, 0} gives a wall facing the axle. Otherwise the normal is used as given
    // all round.
    Vec3 na = radialNormals ? radial * n0yz.y + Vec3{n0yz.x, 0, 0} : n0yz;
    Vec3 nb = radialNormals ? radial * n1yz.y + Vec3{n1yz.x, 0, 0} : n1yz;
    float u = static_cast<float>(k) / segments;
    addVertex(m, {x0, r0 * c, r0 * s}, na.normalized(), {u, 0});
    addVertex(m, {x1, r1 * c, r1 * s}, nb.normalized(), {u, 1});
  }
  for (int k = 0; k < segments; ++k) {
    // Vertices lie in pairs, the x0 end even and the x1 end odd, so quad k joins 2k, 2k+2, 2k+3
    // and 2k+1.
    uint32_t a = base + static_cast<uint32_t>(k) * 2;
    addQuad(m, a, a + 2, a + 3, a + 1);
  }
}

// A flat disc or annulus facing ±x at `x`.
void annulus(Mesh& m, int segments, float x, float inner, float outer, float sign) {
  // Both ends share one x, so the ring lies flat. With an inner radius of 0 the inner vertices
  // meet at the centre, and each quad keeps just one triangle.
  lathe(m, segments, x, inner, x, outer, {sign, 0, 0}, {sign, 0, 0}, false);
}

}  // namespace

Mesh roundedBox(Vec3 size, float radius, int segments) {
  Vec3 half = size * 0.5f;
  // The limit keeps the inner box from getting negative extents, which would hand std::clamp in
  // boxFace a lower bound above its upper one.
  float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = std::max(segments, 1);
  Vec3 inner = half - Vec3{r, r, r};
  std::vector<float> samples[3] = {edgeSamples(half.x, r, segments),
                                   edgeSamples(half.y, r, segments),
                                   edgeSamples(half.z, r, segments)};
  Mesh m;
  m.name = r > 0 ? "rounded box" : "box";
  // Each of the six faces has its own vertices, so a plain box has 24 vertices and 12 triangles
  // and its edges shade sharply.
  for (int a = 0; a < 3; ++a) {
    for (float sign : {1.0f, -1.0f}) {
      boxFace(m, half, a, sign, samples[(a + 1) % 3], samples[(a + 2) % 3], inner, r);
    }
  }
  return m;
}

Mesh box(Vec3 size) {
  return roundedBox(size, 0, 1);
}

Mesh cylinder(float radius, float width, int segments) {
  segments = std::max(segments, 3);
  float h = width * 0.5f;
  Mesh m;
  m.name = "cylinder";
  // The wall and the caps do not share vertices, since their normals differ by a right angle at
  // the edge.
  lathe(m, segments, -h, radius, h, radius, {0, 1, 0}, {0, 1, 0}, true);
  annulus(m, segments, h, 0, radius, 1);
  annulus(m, segments, -h, 0, radius, -1);
  return m;
}

Mesh tyre(float innerRadius, float outerRadius, float width, int segments) {
  segments = std::max(segments, 3);
  float h = width * 0.5f;
  Mesh m;
  m.name = "tyre";
  lathe(m, segments, -h, outerRadius, h, outerRadius, {0, 1, 0}, {0, 1, 0}, true);
  // The inner wall's normals point at the axle, which also makes addTriangle wind it to be seen
  // from inside the hole.
  lathe(m, segments, -h, innerRadius, h, innerRadius, {0, -1, 0}, {0, -1, 0}, true);
  annulus(m, segments, h, innerRadius, outerRadius, 1);
  annulus(m, segments, -h, innerRadius, outerRadius, -1);
  return m;
}

Mesh rim(float radius, float width, int spokes, int segments) {
  std::vector<Mesh> parts;
  parts.push_back(tyre(radius * 0.82f, radius, width, segments));
  parts.push_back(cylinder(radius * 0.22f, width * 0.9f, segments));
  spokes = std::max(spokes, 0);
  // For radius 1 a spoke runs from 0.2 to 0.86, overlapping the hub (up to 0.22) and the ring
  // (from 0.82), so no gap shows at either end.
  float len = radius * 0.66f;
  for (int i = 0; i < spokes; ++i) {
    float deg = 360.0f * static_cast<float>(i) / static_cast<float>(spokes);
    Quat q = Quat::angleAxis(deg, {1, 0, 0});
    Mesh spoke = box({width * 0.4f, len, radius * 0.12f});
    // transformed moves after it turns, so the offset must be turned by the same `q` to keep the
    // spoke on its own angle.
    parts.push_back(transformed(spoke, q * Vec3{0, radius * 0.2f + len * 0.5f, 0}, q));
  }
  Mesh m = merge(parts);
  m.name = "rim";
  return m;
}

Mesh plane(Vec2 size, int divisions) {
  divisions = std::max(divisions, 1);
  Mesh m;
  m.name = "plane";
  // A grid needs one more vertex than squares per side: two divisions give 9 vertices and 8
  // triangles.
  for (int j = 0; j <= divisions; ++j) {
    for (int i = 0; i <= divisions; ++i) {
      float u = static_cast<float>(i) / divisions, v = static_cast<float>(j) / divisions;
      addVertex(m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vec3::up(), {u, v});
    }
  }
  auto w = static_cast<uint32_t>(divisions + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(divisions); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(divisions); ++i) {
      uint32_t a = j * w + i;
      addQuad(m, a, a + 1, a + w + 1, a + w);
    }
  }
  return m;
}

Mesh quad(Vec2 size) {
  Mesh m;
  m.name = "quad";
  Vec3 n{0, 0, -1};
  float hx = size.x * 0.5f, hy = size.y * 0.5f;
  uint32_t a = addVertex(m, {-hx, -hy, 0}, n, {0, 0});
  uint32_t b = addVertex(m, {hx, -hy, 0}, n, {1, 0});
  uint32_t c = addVertex(m, {hx, hy, 0}, n, {1, 1});
  uint32_t d = addVertex(m, {-hx, hy, 0}, n, {0, 1});
  // This order gives a face along +z, so addTriangle reverses both halves to match the -z normal.
  addQuad(m, a, b, c, d);
  return m;
}

Mesh sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  Mesh m;
  m.name = "sphere";
  for (int j = 0; j <= rings; ++j) {
    // phi runs from the top pole (0) to the bottom one (pi). The whole top row falls on one point
    // but keeps separate vertices for their different u, and the quads below it lose their empty
    // triangle.
    float phi = kPi * static_cast<float>(j) / rings;
    for (int i = 0; i <= segments; ++i) {
      float th = 2 * kPi * static_cast<float>(i) / segments;
      Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      addVertex(m, n * radius, n,
                {static_cast<float>(i) / segments, 1 - static_cast<float>(j) / rings});
    }
  }
  auto w = static_cast<uint32_t>(segments + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(rings); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t a = j * w + i;
      addQuad(m, a, a + 1, a + w + 1, a + w);
    }
  }
  return m;
}

Mesh transformed(const Mesh& src, Vec3 translation, Quat rotation, Vec3 scaleBy) {
  Mesh m = src;
  // Normals take the inverse scale to stay perpendicular when the axes differ. With scale (2, 1,
  // 1) the slope (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes (0.5, 1, 0), still
  // at a right angle. A zero scale gives 0 to avoid dividing by it.
  auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
  Vec3 invScale{inv(scaleBy.x), inv(scaleBy.y), inv(scaleBy.z)};
  for (Vec3& p : m.positions) p = rotation * scale(p, scaleBy) + translation;
  for (Vec3& n : m.normals) n = (rotation * scale(n, invScale)).normalized();
  // A mirroring scale turns the triangles inside out; wind them back.
  if (scaleBy.x * scaleBy.y * scaleBy.z < 0) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
      std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  ++m.version;
  return m;
}

Mesh merge(const std::vector<Mesh>& parts) {
  Mesh m;
  for (const Mesh& p : parts) {
    // Taken before the part's vertices are added: after a 24-vertex box, the next part's index 0
    // becomes 24.
    auto base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), p.positions.begin(), p.positions.end());
    m.normals.insert(m.normals.end(), p.normals.begin(), p.normals.end());
    m.uvs.insert(m.uvs.end(), p.uvs.begin(), p.uvs.end());
    // Parts without normals or uvs keep the arrays aligned.
    m.normals.resize(m.positions.size(), Vec3::up());
    m.uvs.resize(m.positions.size());
    for (uint32_t i : p.indices) m.indices.push_back(base + i);
  }
  m.name = "merged";
  return m;
}

void recomputeNormals(Mesh& m) {
  // Here the winding decides the normals, the reverse of addTriangle, so the triangles must
  // already be wound outward.
  m.normals.assign(m.positions.size(), Vec3::zero());
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // The cross product is left at its full length, twice the triangle's area, so larger triangles
    // weigh more in the sum.
    Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    m.normals[a] += face;
    m.normals[b] += face;
    m.normals[c] += face;
  }
  // A vertex used by no triangle, or whose faces cancel out, has a zero sum and gets up as its
  // normal.
  for (Vec3& n : m.normals) n = n.lengthSquared() > 0 ? n.normalized() : Vec3::up();
  ++m.version;
}

}  // namespace cs::engine::meshes
