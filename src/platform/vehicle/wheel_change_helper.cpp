/*
 * Swaps the wheel models a car shows. changeWheels looks up one model per axle in the wheels list,
 * then for each wheel of the car destroys the old model, copies the new one under the car's object
 * and stores the copy in the wheel collider. The copy comes from the instantiate callback if one
 * is set, otherwise from copyModel, and left-hand copies then go through turnAround.
 */
#include "platform/vehicle/wheel_change_helper.h"

#include "platform/core/log.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::vehicle {

WheelChangeHelper* WheelChangeHelper::find(const engine::Scene& scene) {
  auto all = scene.componentsOfType<WheelChangeHelper>();
  return all.empty() ? nullptr : all.front();
}

engine::SceneObject& WheelChangeHelper::copyModel(engine::SceneObject& model,
                                                  engine::SceneObject& parent) {
  engine::SceneObject& copy = model.scene().create(model.name(), &parent);
  copy.setTag(model.tag());
  copy.setLayer(model.layer());
  copy.transform().setLocalPosition(model.transform().localPosition());
  copy.transform().setLocalRotation(model.transform().localRotation());
  copy.transform().setLocalScale(model.transform().localScale());
  for (const auto& c : model.components()) {
    if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) {
      auto& mr = copy.addComponent<engine::MeshRenderer>();
      mr.setMesh(r->mesh());
      mr.setSmallMesh(r->smallMesh(), r->smallBelowPixels());
      mr.setMaterials(r->materials());
      mr.setCastShadows(r->castShadows());
      mr.setReceiveShadows(r->receiveShadows());
    }
  }
  // Each child is created under the new copy, so the recursion rebuilds the same tree and the
  // local poses still hold.
  for (engine::SceneObject* child : model.children()) copyModel(*child, copy);
  return copy;
}

void WheelChangeHelper::turnAround(engine::SceneObject& wheel) {
  // Turned, not mirrored: a mirrored transform turns every face inside out, and the renderer
  // culls the faces that point away. The controller sets the root's pose each frame, so the
  // half turn goes on the parts.
  Quat half = Quat::angleAxis(180, Vec3::up());
  // Only the direct children turn, since deeper parts follow their parent. The half turn negates x
  // and z: a part at (0.1, 0, 0.02) lands at (-0.1, 0, -0.02). A second call would undo the first.
  for (engine::SceneObject* part : wheel.children()) {
    engine::Transform& t = part->transform();
    t.setLocalPosition(half * t.localPosition());
    t.setLocalRotation(half * t.localRotation());
  }
}

void WheelChangeHelper::changeWheels(VehicleController& car, int frontWheel, int rearWheel) {
  auto pick = [this](int n) -> engine::SceneObject* {
    if (n < 0 || static_cast<size_t>(n) >= wheels.size() || !wheels[static_cast<size_t>(n)]) {
      log::warn("Wheel model ", n, " does not exist; the wheels stay as they are");
      return nullptr;
    }
    return wheels[static_cast<size_t>(n)];
  };
  engine::SceneObject* front = pick(frontWheel);
  engine::SceneObject* rear = pick(rearWheel);
  for (WheelCollider* w : car.wheels()) {
    engine::SceneObject* model = w->isFront ? front : rear;
    // A null model means its number was refused, so this axle keeps its wheels while the other may
    // still change.
    if (!model) continue;
    if (w->wheelModel) w->wheelModel->destroy();
    engine::SceneObject& copy =
        instantiate ? instantiate(*model, car.object()) : copyModel(*model, car.object());
    copy.setActive(true);
    if (!w->isRight) turnAround(copy);
    w->wheelModel = &copy;
  }
}

}  // namespace cs::vehicle
