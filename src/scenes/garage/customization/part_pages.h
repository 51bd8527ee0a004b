#pragma once
// The pages of the parts that browse with arrows or thumbnails: wheels, the body-kit families
// and brakes.

#include <vector>

#include "scenes/garage/customization/customization_kit.h"

namespace cs::scenes::garage::customization {

std::vector<Page> buildPartPages(const PageKit& kit, engine::SceneObject& root);

}  // namespace cs::scenes::garage::customization
