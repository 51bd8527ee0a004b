#pragma once
// Builds the race's driving camera and ties it to the scene: the rig, pivot and camera objects,
// the vehicle manager's record of the active camera and player car, the change-camera button
// and the automation names ("ZVK_Camera.ChangeCamera", ...).

#include "platform/core/math.h"

namespace cs::vehicle {
class FixedCameraHelper;
}
namespace cs::engine {
class Button;
class Camera;
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs {

class ZVK_Camera;

struct ChaseCameraRig {
  engine::SceneObject* rig = nullptr;  // carries ZVK_Camera
  engine::SceneObject* pivot = nullptr;
  engine::Camera* camera = nullptr;
  ZVK_Camera* chase = nullptr;
  vehicle::FixedCameraHelper* fixedHelper = nullptr;
};

// Makes the rig (and a trackside fixed-camera helper when the scene has none) and registers its
// names. With a car, the camera follows it from the start; otherwise it follows whichever car
// the scene's vehicle manager registers as the player's.
ChaseCameraRig buildChaseCamera(engine::Scene& scene, engine::SceneObject* car = nullptr);

// The change-camera button of the race screen steps the camera's view cycle.
void bindChangeCameraButton(engine::Button& button, ZVK_Camera& chase);

}  // namespace cs
