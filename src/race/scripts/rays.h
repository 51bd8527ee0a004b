#pragma once
// Picking for a showroom camera: a tap (or a click) on an object that carries the wanted tag
// and layer makes it the camera's new target. A plain record that its owner calls.

#include <string>

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/physics/raycast_hit.h"

namespace cs::engine {
class Camera;
class Scene;
class SceneObject;
class Transform;
}  // namespace cs::engine

namespace cs {

// What a showroom camera turns around, and whether it should re-arrange itself for a new one.
struct ShowroomRotationSettings {
  engine::Transform* target = nullptr;
  bool reArrange = false;
};

// The part of a showroom camera component that picking reaches.
class ShowroomCamera : public engine::Component {
 public:
  ShowroomRotationSettings rotationSettings;
};

// The frame phase in which an owner runs a step.
enum class FramePhase { Frame, AfterFrame, PhysicsStep };

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

struct Rays {
  Ray ray;
  physics::RaycastHit hit;  // the last hit
  std::string EventToSend;
  int layer = 8;
  std::string Tag = "Player";
  engine::Transform* hitted = nullptr;
  float refreshrate = 1;
  FramePhase Frame = FramePhase::PhysicsStep;

  // A ray of unlimited length; on a hit the hit object's transform (also kept in `hitted`).
  engine::Transform* castray(engine::Scene& scene, Vec3 position, Vec3 direction);
  // The picking step for the showroom camera component on `trans`.
  void pick(engine::Transform& trans);

  // Whether a hit object is what this picker looks for.
  bool matches(const engine::SceneObject& object) const;

  static constexpr float kPickDistance = 100;
};

// The camera that draws the screen: one tagged "MainCamera", else the enabled screen camera
// drawn last.
engine::Camera* mainCamera(const engine::Scene& scene);
// A ray from the camera through a point of a target of `size` pixels (origin bottom-left).
Ray screenPointToRay(const engine::Camera& camera, Vec2 point, Vec2 size);

}  // namespace cs
