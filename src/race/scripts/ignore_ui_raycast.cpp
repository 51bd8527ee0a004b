/*
 * The point plays no part; the object's active state alone decides.
 */
#include "race/scripts/ignore_ui_raycast.h"

#include "platform/engine/scene_object.h"

namespace cs {

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(Vec2 /*screenPoint*/) const {
  return object().activeInHierarchy();
}

}  // namespace cs
