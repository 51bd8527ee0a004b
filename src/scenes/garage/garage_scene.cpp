/*
 * Assembles the garage scene around one Menu component, which the models, cameras, screens and
 * automation share. Materials come first, then the room, the cars on its stage, the decoration and
 * the cameras, and after them the screens that drive the menu. Later steps use what earlier ones
 * made, so the order matters.
 */
#include "scenes/garage/garage_scene.h"

#include <map>

#include "camera/garage_cameras.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "profile/menu.h"
#include "scenes/garage/account/account_screens.h"
#include "scenes/garage/customization/garage_decoration.h"
#include "scenes/garage/garage_catalog.h"
#include "scenes/garage/garage_room.h"
#include "scenes/garage/garage_screens.h"
#include "scenes/garage/options/options_screens.h"
#include "scenes/garage/ui_builder.h"
#include "tuning/fuel.h"
#include "tuning/tuning_automation.h"
#include "tuning/tuning_shop.h"

namespace cs::scenes {

void buildGarageScene(engine::Scene& scene) {
  buildGarageScene(scene, content::gameCatalog());
}

void buildGarageScene(engine::Scene& scene, const content::CatalogContent& catalog) {
  engine::Engine& engine = scene.engine();

  engine::SceneObject& menuObject = scene.create("Menu");
  Menu& menu = menuObject.addComponent<Menu>();
  // These materials are set before the model kit is made, because the kit takes the window and
  // brake materials by handle and the catalog fill puts a texture on the brake one.
  menu.WindowMaterial = engine::makeMaterial("Window", menu.WindowGlass);
  menu.WindowMaterial->setShader("transparent");
  menu.WindowMaterial->setColor("_ReflectColor", Color::white());
  menu.Brake_Material = engine::makeMaterial("Brake");
  menu.Burnout_Material = engine::makeMaterial("Burnout", {0.9f, 0.9f, 0.9f, 0.2f});
  menu.Burnout_Material->setShader("transparent");
  menu.Burnout_Material->setColor("_TintColor", {1, 1, 1, 0.2f});

  models::ModelKit kit(scene, models::makeModelMaterials(menu.WindowMaterial, menu.Brake_Material));
  garage::GarageRoom room = garage::buildGarageRoom(kit);
  garage::fillGarageCatalog(kit, *room.stage, catalog, menu);
  garage::addGarageDecoration(scene, menu, room);

  // The orbit camera circles the stage; the garage controller moves it between its presets.
  buildGarageCameras(scene, room.stage->transform(), &menu);

  garage::UiBuilder ui(scene);
  garage::ScreenArt art = garage::makeScreenArt(engine.textures());
  // The options and account screens attach to the canvas and the garage view returned here, so
  // this call has to precede them.
  garage::GarageScreens screens = garage::buildGarageScreens(ui, menu, art);
  garage::buildOptionsScreens(ui, *screens.canvas, menu);
  garage::buildAccountScreens(ui, menu, screens.garageView);

  // Registration may follow the screens where a button looks its operation up by name at click
  // time, as the fuel panel's close button does.
  registerMenuAutomation(menu, scene.registry());
  registerTuningAutomation(menuObject.addComponent<TuningShop>(menu), scene.registry());
  attachFuelStation(menu, scene.registry());
}

}  // namespace cs::scenes
