#pragma once
// A car built in code: body, cabin with glass, interior, one object per option of every part
// family, suspension pieces, four wheel places and four brake calipers. The garage and the race
// build the same model for a CarID; only the garage fills the catalog records from it.

#include <string>
#include <vector>

#include "platform/engine/material.h"
#include "scenes/models/model_kit.h"

namespace cs::scenes::models {

// The look of each option, in the family's order (styles are listed in car_parts.h).
struct CarPartStyles {
  std::vector<std::string> Spoiler, SteerWheels, Susp_Sets, _Datchiks, _HeadLights, _RearBumpers,
      _Roof;
};

struct CarModel {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* BodyTransform = nullptr;  // lowered by the suspension
  engine::SceneObject* BodyOBJ = nullptr;        // the shell, hidden to show the suspension
  engine::SceneObject* Interior = nullptr;       // mirrored for right-hand drive
  engine::SceneObject *FLtarget = nullptr, *FRtarget = nullptr, *RLtarget = nullptr,
                      *RRtarget = nullptr;
  engine::SceneObject *FLbrake = nullptr, *FRbrake = nullptr, *RLbrake = nullptr,
                      *RRbrake = nullptr;
  std::vector<engine::SceneObject*> Spoiler, SteerWheels, Susp_Sets, _Datchiks, _HeadLights,
      _RearBumpers, _Roof;
};

// Builds model `carId` under `parent` (at its origin, nose along +z). Option 0 of each family is
// shown, the others hidden. With no headlight styles the body carries fixed lamps.
CarModel buildCarModel(const ModelKit& kit, engine::SceneObject* parent, int carId,
                       const CarPartStyles& styles, engine::MaterialPtr paint,
                       const std::string& name);

}  // namespace cs::scenes::models
