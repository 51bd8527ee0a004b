#include "scenes/models/distant_model.h"

#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace cs::scenes::models {

const engine::Camera* DistantModelSwitch::viewingCamera() const {
  const engine::Camera* best = nullptr;
  for (const engine::Camera* c : cameras_)
    if (c->isActiveAndEnabled() && !c->targetTexture.valid() && (!best || c->depth > best->depth))
      best = c;
  return best;
}

void DistantModelSwitch::onFirstFrame() {
  onAfterFrame();
}

void DistantModelSwitch::onAfterFrame() {
  // The scene's cameras (built with it, gone with it) are looked up once, a search of every
  // component, and again only when none of them shows.
  const engine::Camera* camera = viewingCamera();
  if (!camera) {
    cameras_ = scene().componentsOfType<engine::Camera>();
    camera = viewingCamera();
  }
  if (!camera) return;
  const float metres = distance(camera->transform().position(), transform().position());
  if (shown_ != 1 && metres > farMetres)
    show(true);
  else if (shown_ != 0 && metres < farMetres - marginMetres)
    show(false);
  else if (shown_ < 0)
    show(metres > farMetres);
}

void DistantModelSwitch::show(bool far) {
  shown_ = far ? 1 : 0;
  for (engine::SceneObject* o : nearParts) o->setActive(!far);
  for (engine::SceneObject* o : farParts) o->setActive(far);
}

}  // namespace cs::scenes::models
