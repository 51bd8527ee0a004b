#pragma once
// Puts wheel models on a car by number: the front pair from one model, the rear from another.
// Each model is a scene object (kept hidden) that is copied onto each wheel; the left wheels get
// the copy turned round so the rims face out on both sides.

#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace cs::engine {
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs::vehicle {

class VehicleController;

class WheelChangeHelper : public engine::Component {
 public:
  std::vector<engine::SceneObject*> wheels;  // the wheel models, by wheel number

  // Copies a model under a parent. The default copies names, poses, tags, layers and mesh
  // renderers of the whole subtree; a builder with richer wheels sets its own.
  using Instantiate =
      std::function<engine::SceneObject&(engine::SceneObject& model, engine::SceneObject& parent)>;
  Instantiate instantiate;

  // Replaces the car's visible wheels. A number outside the list changes nothing on that axle.
  void changeWheels(VehicleController& car, int frontWheel, int rearWheel);

  static WheelChangeHelper* find(const engine::Scene& scene);
  // A model is a right-hand wheel (its face toward +x) with its meshes on the children; a left
  // wheel is the same model with the children turned half round about the vertical.
  static void turnAround(engine::SceneObject& wheel);
  static engine::SceneObject& copyModel(engine::SceneObject& model, engine::SceneObject& parent);
};

}  // namespace cs::vehicle
