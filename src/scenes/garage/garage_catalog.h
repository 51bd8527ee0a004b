#pragma once
// Turns the content catalog into the garage's records: each car built as a model on the stage
// with one object per option, each wheel set built once, and Menu's catalog, wheel sets and
// textures filled from them.

#include "profile/menu.h"
#include "scenes/content/catalog_content.h"
#include "scenes/models/model_kit.h"

namespace cs::scenes::garage {

void fillGarageCatalog(const models::ModelKit& kit, engine::SceneObject& stage,
                       const content::CatalogContent& catalog, Menu& menu);

}  // namespace cs::scenes::garage
