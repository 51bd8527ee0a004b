#pragma once
// The scene's vehicle bookkeeping: the active player car, the active player camera, the
// recorder, and the track's centre line for the AI driver.

#include <functional>
#include <map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/vehicle/recorder.h"

namespace cs::engine {
class Scene;
class SceneObject;
struct Collision;
}  // namespace cs::engine

namespace cs::vehicle {

class VehicleController;

class VehicleSceneManager : public engine::Component {
 public:
  // The scene's manager, if it has one.
  static VehicleSceneManager* find(const engine::Scene& scene);
  // The scene's manager, made on an object of its own if it has none.
  static VehicleSceneManager& of(engine::Scene& scene);

  VehicleController* activePlayerVehicle() const { return player_; }
  // Registering tells the listeners (the chase camera takes it as its target).
  void registerPlayerVehicle(VehicleController* car);
  void deregisterPlayerVehicle();
  using VehicleHandler = std::function<void(VehicleController*)>;
  int subscribePlayerVehicleChanged(VehicleHandler handler);
  void unsubscribePlayerVehicleChanged(int token);

  // The camera that follows the player car (the camera registers itself when it appears).
  engine::Component* activePlayerCamera() const { return camera_; }
  void setActivePlayerCamera(engine::Component* camera) { camera_ = camera; }

  Recorder& recorder() { return recorder_; }

  // The player car's collisions: (car, collision). Per scene, so no listener outlives it.
  using CollisionHandler = std::function<void(VehicleController&, const engine::Collision&)>;
  int subscribePlayerCollision(CollisionHandler handler);
  void unsubscribePlayerCollision(int token);
  void playerCollided(VehicleController& car, const engine::Collision& collision);
  // A chase camera's rig was enabled (the race's link makes it the active player camera).
  using CameraSpawnedHandler = std::function<void(engine::SceneObject& rig)>;
  int subscribeCameraSpawned(CameraSpawnedHandler handler);
  void unsubscribeCameraSpawned(int token);
  void cameraSpawned(engine::SceneObject& rig);

  // Centre line of the current track, in driving order (closed loop), for the AI driver.
  std::vector<Vec3> trackCentreLine;

  void onCreate() override;
  void onPhysicsStep() override;
  void onDestroy() override;
  // A car is going away.
  void vehicleRemoved(VehicleController& car);

 private:
  VehicleController* player_ = nullptr;
  engine::Component* camera_ = nullptr;
  Recorder recorder_;
  std::map<int, VehicleHandler> handlers_;
  std::map<int, CollisionHandler> collisionHandlers_;
  std::map<int, CameraSpawnedHandler> spawnHandlers_;
  int nextToken_ = 1;
};

}  // namespace cs::vehicle
