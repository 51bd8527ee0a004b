#pragma once
// Walled test circuits 12 m wide, built from straights and arcs, with their centre lines and
// the distance off them.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

namespace cs::testing {

struct TrackPiece {
  float length;      // a straight, or the arc's angle in degrees when radius > 0
  float radius = 0;  // right turns positive angles, left negative
};

// Centre line about every `spacing` metres from the origin heading +z, right turns positive.
inline std::vector<Vec3> trackLine(const std::vector<TrackPiece>& pieces, float spacing = 2) {
  std::vector<Vec3> pts;
  Vec3 p{};
  float heading = 0;  // radians from +z toward +x
  for (const TrackPiece& t : pieces) {
    float arc = t.radius > 0 ? std::fabs(t.length) * kDeg2Rad * t.radius : t.length;
    int n = std::max(1, static_cast<int>(std::round(arc / spacing)));
    float turn = t.radius > 0 ? t.length * kDeg2Rad / static_cast<float>(n) : 0;
    float chord =
        t.radius > 0 ? 2 * t.radius * std::sin(std::fabs(turn) / 2) : arc / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      pts.push_back(p);
      heading += turn / 2;
      p += Vec3{std::sin(heading), 0, std::cos(heading)} * chord;
      heading += turn / 2;
    }
  }
  return pts;
}

// A 30 m hairpin, a 60° dogleg out and back, and two 90° bends of 25 m.
inline std::vector<Vec3> testCircuit() {
  return trackLine({{100},
                    {180, 30},
                    {30},
                    {-60, 30},
                    {20},
                    {60, 30},
                    {40},
                    {90, 25},
                    {57.32f},
                    {90, 25},
                    {31.96f}});
}

// Tighter: a 20 m hairpin, a left-right S of 20 m bends, then 25 and 30 m right-handers.
inline std::vector<Vec3> tightCircuit() {
  return trackLine(
      {{60}, {180, 20}, {20}, {-90, 20}, {20}, {90, 20}, {30}, {90, 25}, {45}, {90, 30}, {25}});
}

inline float loopLength(const std::vector<Vec3>& line) {
  float s = 0;
  for (size_t i = 0; i < line.size(); ++i) s += distance(line[i], line[(i + 1) % line.size()]);
  return s;
}

// Flat distance from p to the closed polyline.
inline float offLine(const std::vector<Vec3>& line, Vec3 p) {
  float best = 1e9f;
  p.y = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    Vec3 a = line[i], b = line[(i + 1) % line.size()];
    a.y = b.y = 0;
    Vec3 ab = b - a;
    float t = clamp01(dot(p - a, ab) / std::max(ab.lengthSquared(), 1e-6f));
    best = std::min(best, distance(p, a + ab * t));
  }
  return best;
}

// Ground and a wall of boxes tagged `tag` along both edges, `halfWidth` from the line.
inline void buildWalledTrack(engine::Scene& scene, const std::vector<Vec3>& line,
                             float halfWidth = 6, const char* tag = "Wall") {
  scene.create("Ground").addComponent<physics::PlaneCollider>();
  engine::SceneObject& track = scene.create("Track");
  size_t n = line.size();
  for (size_t i = 0; i < n; ++i) {
    Vec3 a = line[i], b = line[(i + 1) % n];
    Vec3 dir = (b - a).normalized();
    Vec3 side = cross(Vec3::up(), dir);
    for (float s : {-1.0f, 1.0f}) {
      engine::SceneObject& block = scene.create("Wall", &track);
      block.setTag(tag);
      block.transform().setPosition((a + b) * 0.5f + side * (s * (halfWidth + 0.25f)) +
                                    Vec3{0, 0.6f, 0});
      block.transform().setRotation(Quat::lookRotation(dir));
      // Long enough to close the gaps on the outside of the bends.
      block.addComponent<physics::BoxCollider>(Vec3{0.5f, 1.2f, distance(a, b) * 1.3f + 0.2f});
    }
  }
}

}  // namespace cs::testing
