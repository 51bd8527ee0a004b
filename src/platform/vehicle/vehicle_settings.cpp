#include "platform/vehicle/vehicle_settings.h"

#include "platform/physics/layers.h"

namespace cs::vehicle {

VehicleSettings& VehicleSettings::instance() {
  static VehicleSettings settings = [] {
    VehicleSettings s;
    physics::setLayerName(s.vehicleLayerIndex, s.vehicleLayer);
    return s;
  }();
  return settings;
}

void VehicleSettings::reset() {
  instance() = VehicleSettings{};
}

}  // namespace cs::vehicle
