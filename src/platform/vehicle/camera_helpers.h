#pragma once
// Camera stands of the package: the fixed camera that watches the player car from the
// roadside and jumps ahead when it falls behind, and the cinematic one that circles it.

#include "platform/engine/component.h"

namespace cs::engine {
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs::vehicle {

class FixedCameraHelper : public engine::Component {
 public:
  bool canTrackNow = false;  // the chase camera switches tracking on in its fixed view
  float maxDistance = 50;    // metres before it jumps ahead
  float height = 2.5f;
  float sideOffset = 6;

  // Moves to a new roadside point ahead of the player car.
  void changePosition();
  void onFrame() override;
  static FixedCameraHelper* find(const engine::Scene& scene);
};

class CinematicCameraHelper : public engine::Component {
 public:
  engine::SceneObject* pivot = nullptr;  // the camera hangs here; made on creation if unset
  float orbitSpeed = 12;                 // degrees per second
  float distance = 7;
  float height = 1.6f;

  void onCreate() override;
  void onFrame() override;
  static CinematicCameraHelper* find(const engine::Scene& scene);

 private:
  float yaw_ = 0;
};

}  // namespace cs::vehicle
