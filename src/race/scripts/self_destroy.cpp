/*
 * Sets a deadline on the first frame and destroys the object once engine time reaches it; a
 * negative removeAt_ means no deadline.
 */
#include "race/scripts/self_destroy.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace cs {

void SelfDestroyScript::onFirstFrame() {
  removeAt_ = scene().engine().time().time + kLifetime;
}

void SelfDestroyScript::onFrame() {
  if (removeAt_ >= 0 && scene().engine().time().time >= removeAt_ && !object().destroyed()) {
    object().destroy();
  }
}

}  // namespace cs
