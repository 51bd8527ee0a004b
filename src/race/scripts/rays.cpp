/*
 * Turns a tap or click into a new showroom target. pick takes a screen point, gets the camera from
 * mainCamera, builds a world ray with screenPointToRay, casts it, and lets matches filter the
 * struck object before it changes the ShowroomCamera beside it. castray is a separate entry that
 * takes a ready ray and applies no filter; both record their result in hit and hitted.
 */
#include "race/scripts/rays.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"

namespace cs {

engine::Camera* mainCamera(const engine::Scene& scene) {
  engine::Camera* best = nullptr;
  for (engine::Camera* c : scene.componentsOfType<engine::Camera>()) {
    if (!c->isActiveAndEnabled() || c->targetTexture.valid()) continue;
    if (c->object().compareTag("MainCamera")) return c;
    // With equal depths the later camera in the list wins, because of the >=.
    if (!best || c->depth >= best->depth) best = c;
  }
  return best;
}

Ray screenPointToRay(const engine::Camera& camera, Vec2 point, Vec2 size) {
  const engine::Transform& t = camera.transform();
  const engine::ViewportRect& vp = camera.viewport;
  const float w = std::max(size.x * vp.width, 1.0f);
  const float h = std::max(size.y * vp.height, 1.0f);
  // Maps the viewport to -1..1: in a full view 800 pixels wide, x = 600 gives 600 / 800 * 2 - 1 =
  // 0.5.
  const float nx = ((point.x - vp.x * size.x) / w) * 2 - 1;
  const float ny = ((point.y - vp.y * size.y) / h) * 2 - 1;
  const float aspect = w / h;
  if (camera.orthographic) {
    Vec3 local{nx * camera.orthographicSize * aspect, ny * camera.orthographicSize, 0};
    return {t.position() + t.transformDirection(local), t.forward()};
  }
  // The slope at the view's top edge: a field of view of 90 degrees gives k = 1, a ray 45 degrees
  // up.
  const float k = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  Vec3 local{nx * k * aspect, ny * k, 1};
  return {t.position(), t.transformDirection(local).normalized()};
}

bool Rays::matches(const engine::SceneObject& o) const {
  const bool tagged = o.tag() == Tag;
  const bool layered = o.layer() == layer;
  // With layer 0 a set Tag decides alone, and with an empty Tag a nonzero layer does; when both
  // are set, both must agree.
  return (layer == 0 && !Tag.empty() && tagged) || (Tag.empty() && layer != 0 && layered) ||
         (tagged && layered);
}

engine::Transform* Rays::castray(engine::Scene& scene, Vec3 position, Vec3 direction) {
  physics::PhysicsWorld* world = physics::PhysicsWorld::find(scene);
  physics::RaycastHit h;
  if (!world || !world->raycast(position, direction, h)) return nullptr;
  hit = h;
  hitted = h.transform();
  return hitted;
}

void Rays::pick(engine::Transform& trans) {
  engine::Scene& scene = trans.object().scene();
  const engine::Input& input = scene.engine().input();
  const bool fire = input.getMouseButtonDown(engine::MouseButton::Left) ||
                    input.getKeyDown(engine::Key::LeftControl);
  if (input.touchCount() == 0 && !fire) return;
  engine::Camera* cam = mainCamera(scene);
  physics::PhysicsWorld* world = physics::PhysicsWorld::find(scene);
  if (!cam || !world) return;
  Vec2 at = input.touchCount() > 0 ? input.touches().front().position : input.mousePosition();
  ray = screenPointToRay(*cam, at, input.screenSize());
  physics::RaycastHit h;
  if (world->raycast(ray.origin, ray.direction, h, kPickDistance)) {
    hit = h;
    if (h.object && matches(*h.object)) {
      auto* showroom = trans.object().getComponent<ShowroomCamera>();
      engine::Transform* picked = h.transform();
      // Picking the current target again must not ask for another re-arrangement.
      if (showroom && showroom->rotationSettings.target != picked) {
        showroom->rotationSettings.target = picked;
        showroom->rotationSettings.reArrange = true;
      }
    }
  }
  // hit changes only when the ray strikes something, so after a miss this still gives the earlier
  // object.
  hitted = hit.transform();
}

}  // namespace cs
