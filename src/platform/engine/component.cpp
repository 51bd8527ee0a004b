/*
 * Links a component to its object and scene; its object must be set before the scene or transform
 * is asked for.
 */
#include "platform/engine/component.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace cs::engine {

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Scene& s = object_->scene();
  // Until the scene has started, or while the object is inactive or destroyed, only the flag
  // changes.
  if (!s.started() || !object_->activeInHierarchy() || object_->destroyed()) return;
  if (on) {
    s.activate(*this);
  } else {
    s.deactivate(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

Transform& Component::transform() const {
  return object_->transform();
}
Scene& Component::scene() const {
  return object_->scene();
}

}  // namespace cs::engine
