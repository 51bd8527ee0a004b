/*
 * Copies the active player car's readings into plain fields once a frame; without a car the fields
 * keep their last values.
 */
#include "platform/vehicle/dashboard_inputs.h"

#include "platform/engine/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace cs::vehicle {

void DashboardInputs::onFrame() {
  auto* m = VehicleSceneManager::find(scene());
  VehicleController* car = m ? m->activePlayerVehicle() : nullptr;
  if (!car) return;
  KMH = car->speed;
  RPM = car->engineRpm;
  Gear = car->currentGear();
  direction = car->direction;
  drifting = car->isDrifting;
  fuel = car->fuelTank;
}

}  // namespace cs::vehicle
