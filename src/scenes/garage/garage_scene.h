#pragma once
// The garage scene (scene 0): the room, every catalog car and wheel set as models, the garage
// controller with its catalog records filled from content/catalog.json, and the screens.

#include "platform/engine/scene.h"
#include "scenes/content/catalog_content.h"

namespace cs::scenes {

void buildGarageScene(engine::Scene& scene);
// The same from a given catalog (tests build from hand-made ones).
void buildGarageScene(engine::Scene& scene, const content::CatalogContent& catalog);

}  // namespace cs::scenes
