#include "scenes/models/body_shell.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/models/shape_meshes.h"

namespace cs::scenes::models {
namespace {

constexpr float kNoseRound = 0.24f;  // length of the rounded nose
constexpr float kTailRound = 0.16f;
constexpr float kPlanRound = 0.5f;  // the corners seen from above
constexpr float kEndRise = 0.45f;   // the floor climbs toward the bumpers over this length
constexpr float kTuck = 0.02f;      // the side's lower edge tucks under
constexpr float kTumble = 0.035f;   // and its shoulder leans in

float smoothstep(float a, float b, float x) {
  float t = clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

float frontAxle(const CarShape& s) {
  return s.axleShift + s.wheelbase * 0.5f;
}
float rearAxle(const CarShape& s) {
  return s.axleShift - s.wheelbase * 0.5f;
}
// Distance along the car to the nearer axle.
float axleDistance(const CarShape& s, float z) {
  return std::min(std::abs(z - frontAxle(s)), std::abs(z - rearAxle(s)));
}

// The lines before the ends are rounded.
float rawTop(const CarShape& s, float z) {
  float zf = s.length * 0.5f, zr = -zf;
  if (z >= s.cowl) {
    // The bonnet crowns a little on its way down to the nose.
    float t = clamp01((zf - z) / std::max(zf - s.cowl, 0.01f));
    float eased = 0.5f * t + 0.5f * (1 - (1 - t) * (1 - t));
    return s.noseHeight + (s.belt - s.noseHeight) * eased;
  }
  if (z >= s.deck) return s.belt;
  float t = clamp01((z - zr) / std::max(s.deck - zr, 0.01f));
  return s.tailHeight + (s.belt - s.tailHeight) * t;
}

float rawBottom(const CarShape& s, float z) {
  float zf = s.length * 0.5f;
  float front = clamp01((z - (zf - kEndRise)) / kEndRise);
  float rear = clamp01((-zf + kEndRise - z) / kEndRise);
  return s.sill + 0.1f * front * front + 0.12f * rear * rear;
}

// The fenders stand above the arches, even where the bonnet is lower.
float rawShoulder(const CarShape& s, float z) {
  float top = rawTop(s, z);
  float fender = kArchCentreY + kArchRadius + 0.09f;
  float w = 1 - smoothstep(kArchRadius * 0.6f, kArchRadius + 0.45f, axleDistance(s, z));
  return std::max(top, top + (fender - top) * w);
}

// How far the ends have closed: 1 along the body, 0 at the very nose and tail.
float endOpening(const CarShape& s, float z) {
  float zf = s.length * 0.5f;
  float t = 0;
  if (z > zf - kNoseRound) t = (z - (zf - kNoseRound)) / kNoseRound;
  if (z < -zf + kTailRound) t = (-zf + kTailRound - z) / kTailRound;
  t = clamp01(t);
  const float p = 2.4f;
  return std::pow(std::max(0.0f, 1 - std::pow(t, p)), 1 / p);
}

// The height both lines close to at an end.
float endMiddle(const CarShape& s, float z) {
  float end = z > 0 ? s.length * 0.5f : -s.length * 0.5f;
  return rawBottom(s, end) + (rawTop(s, end) - rawBottom(s, end)) * (z > 0 ? 0.42f : 0.5f);
}

float rounded(const CarShape& s, float z, float raw) {
  float mid = endMiddle(s, z);
  return mid + (raw - mid) * endOpening(s, z);
}

float halfWidthAt(const CarShape& s, float z) {
  float zf = s.length * 0.5f;
  float hw = s.width * 0.5f;
  float t = clamp01((std::abs(z) - (zf - kPlanRound)) / kPlanRound);
  hw *= 1 - (z > 0 ? 0.1f : 0.06f) * (1 - std::sqrt(1 - t * t));
  float flare = s.flares ? 0.05f : 0.012f;
  float w = 1 - smoothstep(kArchRadius * 0.7f, kArchRadius + 0.4f, axleDistance(s, z));
  return hw + flare * w;
}

// The arch's top edge at z, or -1 outside the arches.
float archCut(const CarShape& s, float z) {
  float dz = axleDistance(s, z);
  if (dz >= kArchRadius) return -1;
  return kArchCentreY + std::sqrt(kArchRadius * kArchRadius - dz * dz);
}

struct Section {
  std::vector<Vec2> half;  // x >= 0, from the floor's centre out, up and over to the top's centre
  std::vector<bool> crease;
};

// Points round each rounded edge of a cross-section, and stations along the car, per detail.
struct Steps {
  int lowerEdge, side, shoulder, top;  // points round the lower edge, up the side, ...
  int ends, arches;                    // stations round each end, and each arch's half
  float spacing;                       // between the even stations along the body, metres
};

Steps stepsOf(ShellDetail d) {
  switch (d) {
    case ShellDetail::Coarse:
      return {3, 3, 5, 5, 6, 6, 0.16f};
    case ShellDetail::Distant:
      return {1, 3, 2, 2, 3, 3, 0.4f};
    case ShellDetail::Full:
      break;
  }
  return {3, 3, 5, 5, 12, 12, 0.08f};
}

Section section(const CarShape& s, float z, const Steps& n) {
  float bottom = rounded(s, z, rawBottom(s, z));
  float top = rounded(s, z, rawTop(s, z));
  float shoulder = rounded(s, z, rawShoulder(s, z));
  float arch = std::max(bottom, std::min(archCut(s, z), shoulder));
  float hw = halfWidthAt(s, z);
  float xi = std::min(wheelWellInner(s), hw - 0.1f);
  float side = std::max(shoulder - arch, 0.0f);
  float rb = std::min(0.035f, side * 0.25f), rt = std::min(0.11f, side * 0.55f);

  Section out;
  auto add = [&](float x, float y, bool crease = false) {
    out.half.push_back({x, y});
    out.crease.push_back(crease);
  };
  add(0, bottom);
  add(xi * 0.5f, bottom);
  add(xi, bottom, true);
  add(xi, arch, true);
  // At the very ends the section closes to a line; the tuck and lean close with it so the last
  // band does not fold over itself.
  float open = endOpening(s, z);
  float shut = 0.03f * (1 - open);
  float lowX = hw - kTuck * open - shut, highX = hw - kTumble * open - shut;
  add(lowX - rb, arch, true);
  for (int k = 1; k <= n.lowerEdge; ++k) {
    float a = kPi * 0.5f * (float(k) / float(n.lowerEdge) - 1);
    add(lowX - rb + rb * std::cos(a), arch + rb + rb * std::sin(a));
  }
  // The side bows out to the full width between its lower edge and the shoulder.
  float y0 = arch + rb, y1 = shoulder - rt;
  float bow = (hw - (lowX + highX) * 0.5f) * open;
  for (int k = 1; k <= n.side; ++k) {
    float u = float(k) / float(n.side + 1);
    add(lowX + (highX - lowX) * u + 4 * u * (1 - u) * bow, y0 + (y1 - y0) * u);
  }
  for (int k = 0; k <= n.shoulder; ++k) {
    float a = kPi * 0.5f * float(k) / float(n.shoulder);
    add(highX - rt + rt * std::cos(a), shoulder - rt + rt * std::sin(a));
  }
  // Over to the centre, from the fender's height down to the bonnet's.
  float edge = highX - rt;
  float crown = 0.015f * open;
  for (int k = 1; k <= n.top; ++k) {
    float x = edge * (1 - float(k) / float(n.top));
    float w = smoothstep(xi * 0.55f, edge, x);
    add(x, top + (shoulder - top) * w + crown * (1 - (x / edge) * (x / edge)));
  }
  return out;
}

// Stations along the car: even along the body, close at the rounded ends and round the arches.
std::vector<float> stations(const CarShape& s, const Steps& n) {
  float zf = s.length * 0.5f, zr = -zf;
  std::vector<float> z;
  int even = int(std::ceil(s.length / n.spacing));
  for (int i = 0; i <= even; ++i) z.push_back(zr + s.length * float(i) / float(even));
  for (int k = 0; k <= n.ends; ++k) {
    float t = std::sin(kPi * 0.5f * float(k) / float(n.ends));
    z.push_back(zf - kNoseRound + kNoseRound * t);
    z.push_back(zr + kTailRound - kTailRound * t);
  }
  for (float axle : {frontAxle(s), rearAxle(s)}) {
    for (int k = -n.arches; k <= n.arches; ++k)
      z.push_back(axle + kArchRadius * float(k) / float(n.arches));
    z.push_back(axle - kArchRadius - 0.004f);
    z.push_back(axle + kArchRadius + 0.004f);
  }
  std::sort(z.begin(), z.end());
  std::vector<float> out;
  for (float v : z) {
    if (v < zr || v > zf) continue;
    if (!out.empty() && v - out.back() < 0.003f) continue;
    out.push_back(v);
  }
  out.back() = zf;
  out.front() = zr;
  return out;
}

}  // namespace

float bodyTopAt(const CarShape& s, float z) {
  return rounded(s, z, rawTop(s, z));
}

float wheelWellInner(const CarShape& s) {
  return s.width * 0.5f - 0.32f;
}

engine::Mesh bodyShell(const CarShape& s, ShellDetail detail) {
  const Steps n = stepsOf(detail);
  std::vector<std::vector<Vec3>> rings;
  std::vector<bool> crease;
  for (float z : stations(s, n)) {
    Section sec = section(s, z, n);
    const size_t k = sec.half.size() - 1;  // the top's centre
    std::vector<Vec3> ring;
    for (const Vec2& p : sec.half) ring.push_back({p.x, p.y, z});
    for (size_t j = k - 1; j >= 1; --j) ring.push_back({-sec.half[j].x, sec.half[j].y, z});
    if (crease.empty()) {
      crease = sec.crease;
      for (size_t j = k - 1; j >= 1; --j) crease.push_back(sec.crease[j]);
    }
    rings.push_back(std::move(ring));
  }
  float zr = -s.length * 0.5f;
  float low = s.sill, high = std::max({s.belt, s.noseHeight, s.tailHeight}) + 0.05f;
  return loft(rings, crease,
              [&](Vec3 p) { return Vec2((p.z - zr) / s.length, 1 - (p.y - low) / (high - low)); });
}

engine::Mesh wheelWells(const CarShape& s, int segments) {
  engine::Mesh m;
  auto vertex = [&m](Vec3 p, Vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back({0, 0});
    return uint32_t(m.positions.size() - 1);
  };
  auto tri = [&m](uint32_t a, uint32_t b, uint32_t c) {
    Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (face.lengthSquared() < 1e-14f) return;
    if (dot(face, m.normals[a]) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  };
  const float xi = wheelWellInner(s) + 0.003f;
  const float r = kArchRadius - 0.004f;
  for (float axle : {frontAxle(s), rearAxle(s)}) {
    // The opening the shell leaves: straight down to the floor at both ends of the arch, the
    // half circle over the top. Each point with the direction into the opening.
    float floorY = std::min(rawBottom(s, axle - kArchRadius), rawBottom(s, axle + kArchRadius));
    std::vector<std::pair<Vec2, Vec2>> edge;  // (z, y) and the inward normal
    // The straight ends stand well clear of the shell's own step, which would show through.
    const float ends = kArchRadius - 0.015f;
    edge.push_back({{axle - ends, floorY}, {1, 0}});
    edge.push_back({{axle - ends, kArchCentreY}, {1, 0}});
    for (int k = 0; k <= segments; ++k) {
      float a = kPi * (float(k) / float(segments) - 0.5f);
      Vec2 radial{std::sin(a), std::cos(a)};
      edge.push_back({{axle + radial.x * r, kArchCentreY + radial.y * r}, {-radial.x, -radial.y}});
    }
    edge.push_back({{axle + ends, kArchCentreY}, {-1, 0}});
    edge.push_back({{axle + ends, floorY}, {-1, 0}});
    float outer = std::min(halfWidthAt(s, axle - kArchRadius), halfWidthAt(s, axle + kArchRadius)) -
                  kTuck - 0.01f;
    for (float side : {-1.0f, 1.0f}) {
      // The lining under the arch, from the well's wall out to the fender's lip.
      for (size_t k = 0; k + 1 < edge.size(); ++k) {
        auto [p, n] = edge[k];
        auto [q, nq] = edge[k + 1];
        uint32_t a = vertex({side * xi, p.y, p.x}, {0, n.y, n.x});
        uint32_t b = vertex({side * outer, p.y, p.x}, {0, n.y, n.x});
        uint32_t c = vertex({side * outer, q.y, q.x}, {0, nq.y, nq.x});
        uint32_t d = vertex({side * xi, q.y, q.x}, {0, nq.y, nq.x});
        tri(a, b, c);
        tri(a, c, d);
      }
      // The well's wall, fanned from a point inside the opening.
      uint32_t hub = vertex({side * xi, (kArchCentreY + floorY) * 0.5f, axle}, {side, 0, 0});
      for (size_t k = 0; k < edge.size(); ++k) {
        Vec2 p = edge[k].first, q = edge[(k + 1) % edge.size()].first;
        tri(hub, vertex({side * xi, p.y, p.x}, {side, 0, 0}),
            vertex({side * xi, q.y, q.x}, {side, 0, 0}));
      }
    }
  }
  return m;
}

}  // namespace cs::scenes::models
