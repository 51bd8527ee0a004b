/*
 * Turns the catalog into drivable cars, each with its physics body, model, option objects and
 * materials gathered in one Vehicle entry. The wheel models are built first, into a switched-off
 * store. The CarIDs are then checked to size the list, and each usable car is built, parked and
 * moved into the entry of its CarID. Glass, brake and burnout materials are shared by all the
 * cars, while paint is made for each. Ids without a car keep an empty entry, whose null Body marks
 * it.
 */
#include "scenes/race/race_cars.h"

#include <map>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/handling.h"
#include "platform/vehicle/player_input.h"
#include "platform/vehicle/race_wheel.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_change_helper.h"
#include "race/track_triggers.h"
#include "scenes/models/car_model.h"
#include "scenes/models/car_shapes.h"
#include "scenes/models/car_textures.h"
#include "scenes/models/wheel_model.h"

namespace cs::scenes::race {

namespace {

using engine::SceneObject;

// Keeps the catalog's order, so a style's index is also its option's index.
std::vector<std::string> stylesOf(const std::vector<content::OptionContent>& options) {
  std::vector<std::string> out;
  out.reserve(options.size());
  for (const auto& o : options) out.push_back(o.style);
  return out;
}

// Only the fitted option of each family shows in the race; the controller switches it on.
void hideAll(const std::vector<SceneObject*>& options) {
  for (SceneObject* o : options) o->setActive(false);
}

}  // namespace

vehicle::VehicleController& buildRaceCar(engine::Scene& scene, const content::CarContent& c,
                                         Vec3 position, Quat rotation) {
  const models::CarShape& shape = models::carShape(c.CarID);
  float hw = shape.width * 0.5f;
  vehicle::CarSpec spec;
  spec.raceWheels = true;
  spec.wheelbase = shape.wheelbase;
  // The wheels stand 0.12 inside each flank: a car 1.8 wide gets a track of 1.56.
  spec.track = 2 * (hw - 0.12f);
  spec.wheelRadius = models::kWheelRadius;
  spec.chassisSize = {shape.width - 0.1f, 0.6f, shape.length - 0.3f};
  // A weight of zero or less leaves the spec's own mass; engine torque and shift threshold below
  // follow the same rule.
  if (c.weight > 0) spec.mass = c.weight;
  vehicle::VehicleController& car =
      vehicle::buildCar(scene, "Car" + std::to_string(c.CarID), position, rotation, spec);
  // The wheels stand under the model's axles.
  for (SceneObject* child : car.object().children()) {
    auto* w = child->getComponent<vehicle::WheelCollider>();
    if (!w) continue;
    Vec3 p = child->transform().localPosition();
    // Axles lie half a wheelbase either side of the shift: with a shift of 0.1 and a wheelbase of
    // 2.6, the front is at 1.4 and the rear at -1.2. Only z changes, so track and height stay as
    // buildCar set them.
    p.z = shape.axleShift + (w->isFront ? 0.5f : -0.5f) * shape.wheelbase;
    child->transform().setLocalPosition(p);
  }
  if (c.enginetorque > 0) car.engineTorque = c.enginetorque;
  if (c.manualthreesold > 0) car.gearShiftingThreshold = c.manualthreesold;
  vehicle::applyHandling(car, c.handling);
  return car;
}

RaceCars buildRaceCars(engine::Scene& scene, const content::CatalogContent& catalog,
                       LevelManager* level) {
  RaceCars out;
  engine::TextureRegistry& textures = scene.engine().textures();
  models::TextureCache tex(textures);
  auto glass = engine::makeMaterial("Window", {0.08f, 0.1f, 0.12f, 0.55f});
  glass->setShader("transparent");
  glass->setColor("_ReflectColor", Color::white());
  auto brake = engine::makeMaterial("Brake");
  auto burnout = engine::makeMaterial("Burnout", {0.9f, 0.9f, 0.9f, 0.2f});
  burnout->setShader("transparent");
  models::ModelKit kit(scene, models::makeModelMaterials(glass, brake));

  // The wheel models by wheel number (the front catalog; the rear one lists the same sets).
  SceneObject& wheelStore = scene.create("WheelModels");
  auto& helper = wheelStore.addComponent<vehicle::WheelChangeHelper>();
  for (const content::WheelSetContent& w : catalog.Wheel_Sets) {
    models::WheelSetModel m = models::buildWheelSet(kit, &wheelStore, "Wheels." + w.name,
                                                    {w.rim, w.spokes, w.rimColor, w.dish});
    // One entry is added per set, in catalog order, so the index here is the wheel number. Just
    // the right wheel is listed.
    helper.wheels.push_back(m.right);
  }
  wheelStore.setActive(false);

  // CarID addresses the list: a catalog car fills the entry of its own CarID. An id beyond every
  // model and catalog entry is a broken catalog, not a reason to size the list by it.
  const int limit = std::max(models::carModelCount(), static_cast<int>(catalog.cars.size()));
  auto usable = [limit](const content::CarContent& c) { return c.CarID >= 0 && c.CarID < limit; };
  int models = 0;
  for (const auto& c : catalog.cars) {
    if (usable(c)) {
      // The size follows the highest usable CarID, not the number of cars: ids 0 and 2 give three
      // entries, with entry 1 left empty.
      models = std::max(models, c.CarID + 1);
    } else {
      log::warn("Race: catalog car ", c.name, " has CarID ", c.CarID, " outside 0..", limit - 1,
                "; it cannot race");
    }
  }
  out.vehicles.resize(static_cast<size_t>(models));

  for (size_t i = 0; i < catalog.cars.size(); ++i) {
    const content::CarContent& c = catalog.cars[i];
    if (!usable(c)) continue;
    // Spacing goes by place in the catalog, not by CarID: the third car stands at x = -4060.
    Vec3 parked{-4000.0f - 30.0f * static_cast<float>(i), 0.5f, -4000.0f};
    vehicle::VehicleController& car = buildRaceCar(scene, c, parked);
    SceneObject& root = car.object();
    // A parked car must not answer the player's input, which is added to every car here.
    car.canControl = false;
    root.addComponent<vehicle::PlayerInput>();
    root.addComponent<CollisionBlock>().LevelScript = level;

    auto paint = engine::makeMaterial("Paint." + c.name, c.color);
    paint->setFloat("_Metallic", 0);
    paint->setFloat("_LightThreshold", 0.95f);
    // The lists are matched by position and all have the same type, so a swapped pair would still
    // compile and put styles on the wrong parts. Keep the order of the CarPartStyles fields.
    models::CarPartStyles styles{stylesOf(c.Spoiler),     stylesOf(c.SteerWheels),
                                 stylesOf(c.Susp_Sets),   stylesOf(c._Datchiks),
                                 stylesOf(c._HeadLights), stylesOf(c._RearBumpers),
                                 stylesOf(c._Roof)};
    models::CarModel model = models::buildCarModel(kit, &root, c.CarID, styles, paint, "Model");
    hideAll(model.Spoiler);
    hideAll(model.SteerWheels);
    hideAll(model._Datchiks);
    hideAll(model._HeadLights);
    hideAll(model._RearBumpers);
    // Stock roofs and suspension stay as built: the race reads no roof or suspension look.

    auto& brakes = root.addComponent<vehicle::Brakes>();
    // The four brake objects are dereferenced without a check, so buildCarModel has to supply them
    // for every car model.
    brakes.FLbrake = &model.FLbrake->transform();
    brakes.FRbrake = &model.FRbrake->transform();
    brakes.RLbrake = &model.RLbrake->transform();
    brakes.RRbrake = &model.RRbrake->transform();

    LevelManager::Vehicle v;
    // These lists keep the order of the catalog's options, as do the vinyl and brake textures
    // below, so an option number picks the same item in each.
    v.Spoiler = model.Spoiler;
    v.Dachik = model._Datchiks;
    v.Steer = model.SteerWheels;
    v.HeadLights = model._HeadLights;
    v.Rbumps = model._RearBumpers;
    v.Body = &root;
    v.Interior = model.Interior;
    v.CarScript = &car;
    v.Paint = paint;
    v.Glass = glass;
    v.BrakeMaterial = brake;
    v.Burnout = burnout;
    for (const auto& vin : c.Vinils_Sets) v.Vinils.push_back(tex.vinyl(vin.pattern));
    for (const auto& b : c.Brake_Sets) v.Brakes.push_back(tex.brake(b.style));
    // Placed by CarID, not by loop index; if two cars share an id, the later one takes the entry.
    out.vehicles[static_cast<size_t>(c.CarID)] = std::move(v);
  }
  for (size_t id = 0; id < out.vehicles.size(); ++id) {
    if (!out.vehicles[id].Body) log::warn("Race: the catalog has no car of model ", id);
  }
  // The first car's suspension table serves for the whole race. The check is needed because
  // front() on an empty list is undefined; the table then stays empty.
  if (!catalog.cars.empty()) {
    for (const auto& s : catalog.cars.front().Susp_Sets)
      out.suspensionLowering.push_back(s.MinusSusp);
  }
  return out;
}

}  // namespace cs::scenes::race
