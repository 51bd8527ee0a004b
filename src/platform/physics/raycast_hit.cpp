/*
 * Gives a hit's transform through its object, or nullptr without one.
 */
#include "platform/physics/raycast_hit.h"

#include "platform/engine/scene_object.h"

namespace cs::physics {

engine::Transform* RaycastHit::transform() const {
  return object ? &object->transform() : nullptr;
}

}  // namespace cs::physics
