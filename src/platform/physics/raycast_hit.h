#pragma once
// What a ray or line cast reports about the nearest collider it met.

#include "platform/core/math.h"
#include "platform/physics/layers.h"

namespace cs::engine {
class SceneObject;
class Transform;
}  // namespace cs::engine

namespace cs::physics {

class Collider;
class RigidBody;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;         // the body the collider belongs to, if any
  engine::SceneObject* object = nullptr;  // the collider's scene object
  engine::Transform* transform() const;
};

enum class QueryTriggers { Collide, Ignore };

// What a cast may hit.
struct CastFilter {
  LayerMask layers = kDefaultRaycastLayers;
  QueryTriggers triggers = QueryTriggers::Collide;
  const RigidBody* ignoreBody = nullptr;  // e.g. a car's wheels looking past its own chassis
};

}  // namespace cs::physics
