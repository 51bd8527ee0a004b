#pragma once
// The garage's screens on the reference canvas: the main view (balances, level, slot title,
// the bottom bar), the car shop, the empty-slot panel, level selection, the donate and fuel
// panels and the customization pages. Fills Menu's widget references and binds every button.

#include "platform/engine/texture.h"
#include "profile/menu.h"
#include "scenes/garage/ui_builder.h"

namespace cs::scenes::garage {

struct GarageScreens {
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* garageView = nullptr;  // the main view's widgets
  engine::SceneObject* shopPanel = nullptr;
  engine::SceneObject* tuningPanel = nullptr;
  engine::SceneObject* fuelPanel = nullptr;  // what the race button passes to StartGame
};

// Levels offered on the level panel; level n is race scene n + 1.
inline constexpr int kLevelCount = 4;

struct ScreenArt {
  engine::TextureHandle beginner, old, master;  // rank icons
  engine::TextureHandle coin, bitcoin;
  engine::TextureHandle headlightsOn, headlightsNone;  // HD1, HD2
};

ScreenArt makeScreenArt(engine::TextureRegistry& textures);

// Needs the catalog already in `menu` (the customization pages size their swatches by it).
GarageScreens buildGarageScreens(const UiBuilder& ui, Menu& menu, const ScreenArt& art);

}  // namespace cs::scenes::garage
