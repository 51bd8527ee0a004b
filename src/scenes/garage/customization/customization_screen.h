#pragma once
// The customization screen: a tab per page (wheels, the body-kit families, brakes, paint, tyre
// smoke, stance, engine, garage decoration), one page open at a time. Leaving a page, by its
// back button, another tab or the screen's back button, runs its leave operation so the car
// shows its fitted look again. Fills the widget references of Menu that the pages own.

#include "profile/menu.h"
#include "scenes/garage/garage_screens.h"
#include "scenes/garage/ui_builder.h"

namespace cs::scenes::garage {

// Needs the catalog in `menu`; the decoration page appears when the scene carries a
// Garage_Customize.
engine::SceneObject& buildCustomizationScreen(const UiBuilder& ui, engine::SceneObject& canvas,
                                              Menu& menu, const ScreenArt& art,
                                              engine::SceneObject& garageView);

}  // namespace cs::scenes::garage
