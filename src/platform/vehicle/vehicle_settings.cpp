/*
 * Hands out the engine's shared vehicle settings and names the cars' physics layer when they are
 * first made.
 */
#include "platform/vehicle/vehicle_settings.h"

#include "platform/engine/engine.h"
#include "platform/physics/layers.h"

namespace cs::vehicle {

VehicleSettings& VehicleSettings::of(engine::Engine& engine) {
  // Tested before ownedService, which creates them.
  const bool made = engine.service<VehicleSettings>() == nullptr;
  VehicleSettings& s = engine.ownedService<VehicleSettings>();
  if (made) physics::setLayerName(s.vehicleLayerIndex, s.vehicleLayer);
  return s;
}

}  // namespace cs::vehicle
