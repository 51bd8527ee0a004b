#pragma once
// The camera drone of a race scene: the flying body with its camera, and on the race screen the
// launch button, the way back to the car, the two camera positions and the two sticks. Also
// registers their automation names ("LevelManager.DroneOn", "DroneControlC.ChangeCam1", ...).

namespace cs::engine {
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs {

class LevelManager;
class DroneControlC;
class ZVK_Camera;

struct DroneRig {
  engine::SceneObject* drone = nullptr;
  DroneControlC* control = nullptr;
  engine::SceneObject* screen = nullptr;  // the drone's widgets under the race canvas
};

// `canvas` is the race screen's canvas; without one the drone still flies from the keyboard.
// The chase camera, when given, rests while the drone's camera shows the scene.
DroneRig buildDrone(engine::Scene& scene, LevelManager& level, engine::SceneObject* canvas,
                    ZVK_Camera* chase = nullptr);

}  // namespace cs
