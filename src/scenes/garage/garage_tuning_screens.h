#pragma once
// The customization screen: one tab per part family and a page for each, with browse arrows,
// the option's name and price, buy and fit buttons; paint, stance and engine pages.
//
// The pages' operations belong to the tuning rules; each button calls its operation by its
// registered name ("Menu.NextSpoiler", ...) when pressed.

#include "profile/menu.h"
#include "scenes/garage/garage_screens.h"
#include "scenes/garage/ui_builder.h"

namespace cs::scenes::garage {

engine::SceneObject& buildTuningScreens(const UiBuilder& ui, engine::SceneObject& canvas,
                                        Menu& menu, const ScreenArt& art,
                                        engine::SceneObject& garageView);

}  // namespace cs::scenes::garage
