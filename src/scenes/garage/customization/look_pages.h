#pragma once
// The pages of the car's look and performance: paint (colour, gloss, metallic, vinyl, tint),
// tyre smoke with the burnout preview, stance, engine, and the garage room's decoration.

#include "scenes/garage/customization/customization_kit.h"
#include "tuning/garage_customize.h"

namespace cs::scenes::garage::customization {

Page paintPage(const PageKit& kit, engine::SceneObject& root);
// `smoke` is the burnout preview effect, moved behind the car's rear wheels when the page opens.
Page smokePage(const PageKit& kit, engine::SceneObject& root, engine::SceneObject& smoke);
Page stancePage(const PageKit& kit, engine::SceneObject& root);
Page enginePage(const PageKit& kit, engine::SceneObject& root);
Page decorPage(const PageKit& kit, engine::SceneObject& root, Garage_Customize& decor);

}  // namespace cs::scenes::garage::customization
