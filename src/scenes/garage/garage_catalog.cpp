/*
 * Rebuilds the menu's car records and its front and rear wheel sets from a content catalog. Each
 * car gets a paint material, a hidden model on the stage, a badge and one record that ties them to
 * the catalog's numbers. Position is the shared key: styles go to the model builder in catalog
 * order, and the objects it returns are read back at the same positions. The menu's brake material
 * has to exist before the call, because the first car's brake texture is put on it here.
 */
#include "scenes/garage/garage_catalog.h"

#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/mesh_builder.h"
#include "platform/engine/scene_object.h"
#include "scenes/models/car_model.h"
#include "scenes/models/car_textures.h"
#include "scenes/models/wheel_model.h"

namespace cs::scenes::garage {
namespace {

using content::OptionContent;

// Keeps the catalog order, duplicates included, so that the style at position i belongs to option
// i when the built parts are matched up again.
std::vector<std::string> stylesOf(const std::vector<OptionContent>& options) {
  std::vector<std::string> out;
  for (const OptionContent& o : options) out.push_back(o.style);
  return out;
}

VehicleSetting vehicleOf(const content::CarContent& c, const models::CarModel& model,
                         engine::MaterialPtr paint, engine::TextureHandle badge,
                         models::TextureCache& tex) {
  // The stock part of every family (option 0) comes with the car.
  VehicleSetting v;
  v.name = c.name;
  v.price = c.price;
  v.CarID = c.CarID;
  v.vehicle = model.root;
  v.BodyOBJ = model.BodyOBJ;
  v.Interior = model.Interior;
  v.BodyTransform = model.BodyTransform;
  v.BrendImage = badge;
  v.speed = c.speed;
  v.weight = c.weight;
  v.rpm = c.rpm;
  v.torque = c.torque;
  v.enginetorque = c.enginetorque;
  v.manualthreesold = c.manualthreesold;
  v.MinFlange = c.MinFlange;
  v.MaxFlange = c.MaxFlange;
  // The parameter is this function's own handle, so moving it leaves the caller's paint usable for
  // setting the first vinyl afterwards.
  v.Car_Material = std::move(paint);
  v.RPMlevel = c.RPMlevel;
  v.TorqueLevel = c.TorqueLevel;
  v.WeightLevel = c.WeightLevel;
  v.ManualLevel = c.ManualLevel;
  v.FrontFlange = v.RearFlange = c.MinFlange;
  // The model's lists are indexed by catalog position without a bounds check, so the model needs
  // an object for each option of the family. The braces follow the field order of each record
  // type, which differs from family to family.
  for (size_t i = 0; i < c.Spoiler.size(); ++i) {
    const OptionContent& o = c.Spoiler[i];
    v.Spoiler.push_back({o.name, o.Price, model.Spoiler[i], i == 0, o.id});
  }
  for (size_t i = 0; i < c.SteerWheels.size(); ++i) {
    const OptionContent& o = c.SteerWheels[i];
    v.SteerWheels.push_back(
        {o.name, o.Price, model.SteerWheels[i], nullptr, i == 0, o.ISbranded, o.id});
  }
  // Brakes and vinyls are looks rather than objects: their entries take a texture from the cache,
  // keyed by style or pattern, and nothing from the model.
  for (size_t i = 0; i < c.Brake_Sets.size(); ++i) {
    const OptionContent& o = c.Brake_Sets[i];
    v.Brake_Sets.push_back({o.name, o.Price, tex.brake(o.style), i == 0, o.id});
  }
  for (size_t i = 0; i < c.Susp_Sets.size(); ++i) {
    const OptionContent& o = c.Susp_Sets[i];
    v.Susp_Sets.push_back({o.name, o.MinusSusp, o.Price, model.Susp_Sets[i], i == 0, o.id});
  }
  for (size_t i = 0; i < c.Vinils_Sets.size(); ++i) {
    v.Vinils_Sets.push_back({c.Vinils_Sets[i].Price, tex.vinyl(c.Vinils_Sets[i].pattern), i == 0});
  }
  for (size_t i = 0; i < c._Datchiks.size(); ++i) {
    v._Datchiks.push_back(
        {c._Datchiks[i].Price, model._Datchiks[i], i == 0, c._Datchiks[i].id, c._Datchiks[i].name});
  }
  for (size_t i = 0; i < c._HeadLights.size(); ++i) {
    v._HeadLights.push_back({c._HeadLights[i].Price, model._HeadLights[i], i == 0,
                             c._HeadLights[i].id, c._HeadLights[i].name});
  }
  for (size_t i = 0; i < c._RearBumpers.size(); ++i) {
    v._RearBumpers.push_back({c._RearBumpers[i].Price, model._RearBumpers[i], i == 0,
                              c._RearBumpers[i].id, c._RearBumpers[i].name});
  }
  for (size_t i = 0; i < c._Roof.size(); ++i) {
    v._Roof.push_back({c._Roof[i].Price, model._Roof[i], i == 0, c._Roof[i].id, c._Roof[i].name});
  }
  v.FLtarget = model.FLtarget;
  v.FRtarget = model.FRtarget;
  v.RLtarget = model.RLtarget;
  v.RRtarget = model.RRtarget;
  v.FLbrake = model.FLbrake;
  v.FRbrake = model.FRbrake;
  v.RLbrake = model.RLbrake;
  v.RRbrake = model.RRbrake;
  return v;
}

models::WheelStyle styleOf(const content::WheelSetContent& w) {
  return {w.rim, w.spokes, w.rimColor, w.dish};
}

}  // namespace

void fillGarageCatalog(const models::ModelKit& kit, engine::SceneObject& stage,
                       const content::CatalogContent& catalog, Menu& menu) {
  engine::TextureRegistry& textures = kit.scene().engine().textures();
  models::TextureCache tex(textures);

  // Starting from empty keeps a car's index here equal to its index in the catalog.
  menu.vehicleSetting.clear();
  // The shop counts owned cars by comparing them with the addresses of these records, so the
  // vector must not grow or be refilled while cars are owned. Reserving also spares moving records
  // during the fill.
  menu.vehicleSetting.reserve(catalog.cars.size());
  for (size_t i = 0; i < catalog.cars.size(); ++i) {
    const content::CarContent& c = catalog.cars[i];
    auto paint = engine::makeMaterial("Paint." + c.name, c.color);
    paint->setFloat("_Metallic", 0);
    paint->setFloat("_LightThreshold", 0.95f);
    // The seven lists have the same type, so two swapped entries would still compile and give one
    // family the styles of another.
    models::CarPartStyles styles{stylesOf(c.Spoiler),     stylesOf(c.SteerWheels),
                                 stylesOf(c.Susp_Sets),   stylesOf(c._Datchiks),
                                 stylesOf(c._HeadLights), stylesOf(c._RearBumpers),
                                 stylesOf(c._Roof)};
    models::CarModel model =
        models::buildCarModel(kit, &stage, c.CarID, styles, paint, "Car" + std::to_string(i));
    // Only the car on display is shown; the garage controller chooses it.
    model.root->setActive(false);
    engine::TextureHandle badge = models::brandBadge(textures, c.brand, c.brandColor);
    VehicleSetting v = vehicleOf(c, model, paint, badge, tex);
    // The record and the model share this paint, so setting the texture after the record is made
    // still reaches both. A car without vinyls keeps its plain colour.
    if (!v.Vinils_Sets.empty()) paint->setMainTexture(v.Vinils_Sets[0].Vinil_Texture);
    menu.vehicleSetting.push_back(std::move(v));
  }
  // One brake material serves the models of all cars, so only the first car's stock brakes can be
  // shown at the start.
  if (!menu.vehicleSetting.empty() && !menu.vehicleSetting[0].Brake_Sets.empty()) {
    menu.Brake_Material->setMainTexture(menu.vehicleSetting[0].Brake_Sets[0]._Brake_Texture);
  }

  // Wheel set 0 is the stock set every car starts on.
  menu.Wheel_Sets.clear();
  for (const content::WheelSetContent& w : catalog.Wheel_Sets) {
    models::WheelSetModel m =
        models::buildWheelSet(kit, &stage, "FrontWheels." + w.name, styleOf(w));
    m.root->setActive(false);
    // The empty() test runs before the new entry is added, so it is true for the first set alone:
    // with three sets the flags are true, false, false.
    menu.Wheel_Sets.push_back(
        {w.name, w.Price, m.root, menu.Wheel_Sets.empty(), w.WheelID, w.BrakePos, m.right, m.left});
  }
  menu.Wheel_Sets1.clear();
  // The rear sets are models of their own, built from their own catalog list, and have their own
  // stock set at position 0.
  for (const content::WheelSetContent& w : catalog.Wheel_Sets1) {
    models::WheelSetModel m =
        models::buildWheelSet(kit, &stage, "RearWheels." + w.name, styleOf(w));
    m.root->setActive(false);
    menu.Wheel_Sets1.push_back({w.name, w.Price, m.root, menu.Wheel_Sets1.empty(), w.WheelID,
                                w.BrakePos, m.right, m.left});
  }
}

}  // namespace cs::scenes::garage
