#include "race/scripts/mini_map.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace cs {

void MiniMap::onFrame() {
  if (!mapPlane || !miniMapCamera) return;
  // The scenes have no AI-control manager: the map follows the player's car.
  auto* manager = vehicle::VehicleSceneManager::find(scene());
  vehicle::VehicleController* car = manager ? manager->activePlayerVehicle() : nullptr;
  if (!car) return;
  const engine::Transform& v = car->transform();
  Vec3 p = v.position();
  miniMapCamera->setPosition({p.x, mapPlane->position().y - 25, p.z});
  miniMapCamera->setRotation(Quat::euler(90, v.eulerAngles().y, 0));
}

}  // namespace cs
