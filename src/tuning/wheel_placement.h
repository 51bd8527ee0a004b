#pragma once
// How the fitted wheel sets sit on a car: anchored at its wheel places, tilted by camber, pushed
// out by flange, with the brake calipers following the wheels.

#include "profile/catalog.h"

namespace cs {
class Menu;
}

namespace cs::tuning {

struct ShopContext;

// The car's fitted (or previewed) sets; null when the catalog has none.
WheelSetsFront* frontSet(Menu& menu, VehicleSetting& car);
WheelSetsRear* rearSet(Menu& menu, VehicleSetting& car);

// Each wheel at its anchor's world position.
void anchorWheels(Menu& menu, VehicleSetting& car);
// Cambers read back from the store (the held values when none is stored), wheels tilted.
void camberWheels(ShopContext& c);
// The wheels tilted by the held cambers: right +camber, left -camber, about z.
void tiltWheels(Menu& menu, VehicleSetting& car);
// Each wheel's local x at +flange (right) or -flange (left).
void flangeWheels(Menu& menu, VehicleSetting& car);
// Calipers at their wheel's local x over the set's BrakePos, own y, the wheel's z.
void placeCalipers(Menu& menu, VehicleSetting& car);
// Calipers turned with the opposite camber sign of their wheel.
void turnCalipers(VehicleSetting& car);

}  // namespace cs::tuning
