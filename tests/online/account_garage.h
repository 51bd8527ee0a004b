#pragma once
// The scene table the online tests play: the small test garage with the real account screens
// (the account client and the online-time check) built into it.

#include "platform/engine/scene.h"
#include "profile/menu.h"
#include "scenes/garage/account/account_screens.h"
#include "scenes/scene_catalog.h"
#include "test_garage.h"

namespace cs::test {

inline void buildAccountGarage(engine::Scene& scene) {
  buildTestGarage(scene);
  Menu& menu = *scene.componentsOfType<Menu>().front();
  scenes::garage::UiBuilder ui(scene);
  scenes::garage::buildAccountScreens(ui, menu, nullptr);
}

inline scenes::SceneCatalog accountGarageScenes() {
  scenes::SceneCatalog catalog;
  catalog.add(scenes::kGarageScene, buildAccountGarage);
  return catalog;
}

}  // namespace cs::test
