/*
 * Both components ease the focusDistance of the depth-of-field effect on their own object by a
 * share of the remaining gap per step. AutoDOF caches the effect on creation, settles on the first
 * frame whether it stays enabled, then casts a ray each physics step. lerpDOF looks the effect up
 * at each use and works per frame.
 */
#include "race/scripts/auto_dof.h"

#include <utility>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"

namespace cs {

void AutoDOF::onCreate() {
  dof = object().getComponent<engine::DepthOfField>();
  cameraTransform = &transform();
}

void AutoDOF::onEnable() {
  // The effect follows the component once the scene runs; on creation the effect's own state
  // decides (see onFirstFrame).
  if (started_ && dof) dof->setEnabled(true);
}

void AutoDOF::onDisable() {
  if (started_ && dof) dof->setEnabled(false);
}

void AutoDOF::onFirstFrame() {
  started_ = true;
  if (!dof || !dof->enabled()) setEnabled(false);
}

void AutoDOF::onPhysicsStep() {
  if (!dof || !cameraTransform) return;
  physics::PhysicsWorld* world = physics::PhysicsWorld::find(scene());
  if (!world) return;
  physics::RaycastHit hit;
  // When the ray hits nothing, the focus stays at its last distance.
  if (world->raycast(cameraTransform->position(), cameraTransform->forward(), hit)) {
    float dt = scene().engine().time().deltaTime;
    dof->focusDistance = lerp(dof->focusDistance, hit.distance, dt * delay);
  }
}

engine::DepthOfField* lerpDOF::dof() const {
  return object().getComponent<engine::DepthOfField>();
}

void lerpDOF::onCreate() {
  if (startFL == 0) {
    if (engine::DepthOfField* d = dof()) startFL = d->focusDistance;
  }
}

void lerpDOF::onFrame() {
  engine::DepthOfField* d = dof();
  if (!d) return;
  float dt = scene().engine().time().deltaTime;
  // A negative value marks the first frame, which takes dt whole. Later frames close a fifth of
  // the gap: 0.02 smoothed and a 0.07 frame give 0.03.
  smoothDelta_ = smoothDelta_ < 0 ? dt : smoothDelta_ + (dt - smoothDelta_) * 0.2f;
  d->focusDistance = lerp(d->focusDistance, lerpTo, smoothDelta_ * damping);
  // Arrival is a band around the target: 8 with an Optimizer of 0.25 accepts distances between
  // 7.75 and 8.25.
  if (d->focusDistance > lerpTo - Optimizer && d->focusDistance < lerpTo + Optimizer) {
    if (PingPong) {
      std::swap(startFL, lerpTo);
    } else {
      setEnabled(false);
    }
  }
}

}  // namespace cs
