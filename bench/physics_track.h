/*
 * Lays out a closed ring of points on the ground and walks it to set box colliders down both sides
 * over a ground plane. The caller passes the ring in, so the points that place the walls can also
 * steer a car. The ring does not repeat its first point at the end, so its users wrap the index by
 * its size.
 */
#pragma once
// The benchmark track: an oval on flat ground lined by 300 static boxes, with its centre line.

#include <cmath>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

namespace cs::bench {

// The defaults give 30 + 32 + 30 + 32 = 124 points. The arcs step by pi * 40 / 32, about 3.93,
// close to the 4 of the straights, so a point count stands for roughly the same distance anywhere.
inline std::vector<Vec3> ovalLine(float straight = 120, float radius = 40) {
  std::vector<Vec3> pts;
  for (float z = 0; z < straight; z += 4) pts.push_back({0, 0, z});
  for (int i = 0; i < 32; ++i) {
    float a = kPi * static_cast<float>(i) / 32.0f;
    pts.push_back({radius - radius * std::cos(a), 0, straight + radius * std::sin(a)});
  }
  for (float z = straight; z > 0; z -= 4) pts.push_back({2 * radius, 0, z});
  for (int i = 0; i < 32; ++i) {
    float a = kPi * static_cast<float>(i) / 32.0f;
    pts.push_back({radius + radius * std::cos(a), 0, -radius * std::sin(a)});
  }
  return pts;
}

// Ground plus `count` wall blocks along both sides of the line, under one "Track" object.
inline void buildTrack(engine::Scene& scene, const std::vector<Vec3>& line, int count = 300,
                       float halfWidth = 14) {
  scene.create("Ground").addComponent<physics::PlaneCollider>();
  engine::SceneObject& track = scene.create("Track");
  size_t n = line.size();
  for (int k = 0; k < count; ++k) {
    // Integer k / 2 puts blocks in pairs, one per side: with 300 blocks and 124 points, k = 100
    // and 101 both give 50 / 150 * 124 = 41.33, so point 41. An odd count makes the last block
    // reach n, which the modulo below wraps to point 0.
    float along = static_cast<float>(k / 2) / static_cast<float>(count / 2) * static_cast<float>(n);
    size_t i = static_cast<size_t>(along) % n;
    Vec3 dir = (line[(i + 1) % n] - line[i]).normalized();
    Vec3 side = cross(Vec3::up(), dir);
    float s = (k % 2) ? halfWidth : -halfWidth;
    engine::SceneObject& block = scene.create("Block", &track);
    block.setTag("Block");
    // Half the block's height of 1.0, so it stands on the ground.
    block.transform().setPosition(line[i] + side * s + Vec3{0, 0.5f, 0});
    block.transform().setRotation(Quat::lookRotation(dir));
    block.addComponent<physics::BoxCollider>(Vec3{0.8f, 1.0f, 3.0f});
  }
}

}  // namespace cs::bench
