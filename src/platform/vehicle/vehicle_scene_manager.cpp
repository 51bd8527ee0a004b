/*
 * Keeps one manager per scene and passes player-car changes, player collisions and camera spawns
 * to subscribers. The manager's pointer sits in a scene system, so lookups try that slot before
 * searching the components. Subscribing returns a token, the only handle for unsubscribing. The
 * physics step drives the recorder, and a departing car is dropped from both the recorder and the
 * player role.
 */
#include "platform/vehicle/vehicle_scene_manager.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::vehicle {

namespace {

// Where a scene keeps its manager, so that finding it costs nothing per frame.
struct ManagerSlot : engine::SceneSystem {
  VehicleSceneManager* manager = nullptr;
};

ManagerSlot& slotOf(engine::Scene& scene) {
  if (auto* s = scene.system<ManagerSlot>()) return *s;
  return scene.addSystem(std::make_unique<ManagerSlot>());
}

}  // namespace

VehicleSceneManager* VehicleSceneManager::find(const engine::Scene& scene) {
  if (auto* s = scene.system<ManagerSlot>(); s && s->manager) return s->manager;
  // An empty slot falls back to a search, and the result is not stored because the scene is const
  // here.
  auto all = scene.componentsOfType<VehicleSceneManager>();
  return all.empty() ? nullptr : all.front();
}

VehicleSceneManager& VehicleSceneManager::of(engine::Scene& scene) {
  if (auto* m = find(scene)) return *m;
  auto& m = scene.create("VehicleSceneManager").addComponent<VehicleSceneManager>();
  slotOf(scene).manager = &m;
  return m;
}

void VehicleSceneManager::onCreate() {
  ManagerSlot& slot = slotOf(scene());
  // The first manager keeps the slot; a later one does not displace it.
  if (!slot.manager) slot.manager = this;
}

void VehicleSceneManager::onDestroy() {
  // Only the slot's own manager clears it, so destroying a spare one leaves lookups intact.
  if (auto* s = scene().system<ManagerSlot>(); s && s->manager == this) s->manager = nullptr;
}

void VehicleSceneManager::registerPlayerVehicle(VehicleController* car) {
  // Set before the calls, so a handler that asks for the active car already gets the new one, or
  // null after deregistering.
  player_ = car;
  auto handlers = handlers_;
  for (auto& [token, h] : handlers) {
    if (handlers_.count(token)) h(car);
  }
}

void VehicleSceneManager::deregisterPlayerVehicle() {
  registerPlayerVehicle(nullptr);
}

int VehicleSceneManager::subscribePlayerVehicleChanged(VehicleHandler handler) {
  // One counter serves all three handler maps, so a token is not reused after its handler is
  // removed.
  int token = nextToken_++;
  handlers_[token] = std::move(handler);
  return token;
}

void VehicleSceneManager::unsubscribePlayerVehicleChanged(int token) {
  handlers_.erase(token);
}

namespace {

// Handlers may unsubscribe (themselves or others) while they are called.
template <class Map, class... Args>
void callEach(Map& handlers, Args&... args) {
  // Iterating a copy keeps the loop valid when a handler edits the map. The lookup skips handlers
  // removed meanwhile, and ones added now wait for the next event.
  auto copy = handlers;
  for (auto& [token, h] : copy) {
    if (handlers.count(token)) h(args...);
  }
}

}  // namespace

int VehicleSceneManager::subscribePlayerCollision(CollisionHandler handler) {
  int token = nextToken_++;
  collisionHandlers_[token] = std::move(handler);
  return token;
}

void VehicleSceneManager::unsubscribePlayerCollision(int token) {
  collisionHandlers_.erase(token);
}

void VehicleSceneManager::playerCollided(VehicleController& car,
                                         const engine::Collision& collision) {
  callEach(collisionHandlers_, car, collision);
}

int VehicleSceneManager::subscribeCameraSpawned(CameraSpawnedHandler handler) {
  int token = nextToken_++;
  spawnHandlers_[token] = std::move(handler);
  return token;
}

void VehicleSceneManager::unsubscribeCameraSpawned(int token) {
  spawnHandlers_.erase(token);
}

void VehicleSceneManager::cameraSpawned(engine::SceneObject& rig) {
  callEach(spawnHandlers_, rig);
}

void VehicleSceneManager::onPhysicsStep() {
  recorder_.step();
}

void VehicleSceneManager::vehicleRemoved(VehicleController& car) {
  recorder_.forget(car);
  // Removing a car that is not the player's tells the listeners nothing.
  if (player_ == &car) deregisterPlayerVehicle();
}

}  // namespace cs::vehicle
