/*
 * Puts the active player car under an AIDriver and takes it out again. The component is added on
 * the first switch-on, then only disabled and enabled, with its path refilled at each switch-on.
 * Every call looks the car up anew through the scene's VehicleSceneManager.
 */
#include "platform/vehicle/autopilot.h"

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace cs::vehicle {

bool setAutopilot(engine::Scene& scene, bool on) {
  VehicleSceneManager* m = VehicleSceneManager::find(scene);
  VehicleController* car = m ? m->activePlayerVehicle() : nullptr;
  if (!car) {
    log::warn("Autopilot: no player car in this scene");
    return false;
  }
  AIDriver* ai = car->object().getComponent<AIDriver>();
  if (!on) {
    if (ai) ai->setEnabled(false);
    return true;
  }
  if (m->trackCentreLine.size() < 3) {
    log::warn("Autopilot: this track has no centre line");
    return false;
  }
  // A new driver is switched off until its path is set, so the enable below starts it with the
  // line in place.
  if (!ai) {
    ai = &car->object().addComponent<AIDriver>();
    ai->setEnabled(false);
  }
  ai->path = m->trackCentreLine;
  ai->setEnabled(true);
  return true;
}

bool autopilotOn(const engine::Scene& scene) {
  VehicleSceneManager* m = VehicleSceneManager::find(scene);
  VehicleController* car = m ? m->activePlayerVehicle() : nullptr;
  AIDriver* ai = car ? car->object().getComponent<AIDriver>() : nullptr;
  return ai && ai->isActiveAndEnabled();
}

}  // namespace cs::vehicle
