#pragma once
// The garage decoration component on its own scene object: floors and walls from the content,
// swapped on the room's materials, paid through the garage controller.

#include "profile/menu.h"
#include "scenes/garage/customization/decor_content.h"
#include "scenes/garage/garage_room.h"
#include "tuning/garage_customize.h"

namespace cs::scenes::garage {

Garage_Customize& addGarageDecoration(engine::Scene& scene, Menu& menu, const GarageRoom& room,
                                      const DecorContent& decor = gameDecor());

}  // namespace cs::scenes::garage
