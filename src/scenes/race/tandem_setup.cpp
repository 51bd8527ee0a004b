#include "scenes/race/tandem_setup.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/race_wheel.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/pref_keys.h"
#include "race/level_manager.h"
#include "race/level_type.h"
#include "race/tandem_run.h"
#include "scenes/models/car_model.h"
#include "scenes/models/car_shapes.h"

namespace cs::scenes::race {

namespace {

engine::Text& hudText(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                      Vec2 anchor, Vec2 offset, Vec2 size, float fontSize) {
  engine::SceneObject& o = scene.create(name, &parent);
  o.addComponent<engine::UiRect>().place(anchor, offset, size);
  auto& t = o.addComponent<engine::Text>("");
  t.fontSize = fontSize;
  scene.registry().addObject(name, o);
  return t;
}

// The other car: a drivable car of another model, parked away until the run places it.
vehicle::VehicleController& buildOtherCar(engine::Scene& scene, int playerCarId) {
  const int model = (playerCarId + 1) % models::carModelCount();
  const models::CarShape& shape = models::carShape(model);
  vehicle::CarSpec spec;
  spec.raceWheels = true;
  spec.wheelbase = shape.wheelbase;
  spec.track = shape.width - 0.24f;
  spec.wheelRadius = models::kWheelRadius;
  spec.chassisSize = {shape.width - 0.1f, 0.6f, shape.length - 0.3f};
  vehicle::VehicleController& car =
      vehicle::buildCar(scene, "TandemCar", {-3000, 0.5f, -3000}, {}, spec);
  engine::SceneObject& root = car.object();
  // Touching it ends the run as a block does; it is no "Car" for the checkpoints.
  root.setTag("Block");
  for (engine::SceneObject* child : root.children()) {
    auto* w = child->getComponent<vehicle::WheelCollider>();
    if (!w) continue;
    Vec3 p = child->transform().localPosition();
    p.z = shape.axleShift + (w->isFront ? 0.5f : -0.5f) * shape.wheelbase;
    child->transform().setLocalPosition(p);
  }
  auto glass = engine::makeMaterial("TandemWindow", {0.08f, 0.1f, 0.12f, 0.55f});
  glass->setShader("transparent");
  auto brake = engine::makeMaterial("TandemBrake");
  models::ModelKit kit(scene, models::makeModelMaterials(glass, brake));
  auto paint = engine::makeMaterial("TandemPaint", {0.95f, 0.45f, 0.05f, 1});
  models::buildCarModel(kit, &root, model, {}, paint, "Model");
  return car;
}

}  // namespace

void addTandem(engine::Scene& scene, LevelManager& level, engine::SceneObject* canvas,
               int sceneNumber) {
  store::PreferenceStore& prefs = scene.engine().store();
  if (prefs.getInt(cs::race::kTandemKey) != 1 ||
      prefs.getInt(keys::LvlType) != static_cast<int>(LevelType::TimeAttack))
    return;
  engine::SceneObject& holder = scene.create("TandemRun");
  auto& tandem = holder.addComponent<cs::race::TandemRun>();
  tandem.level = &level;
  tandem.other = &buildOtherCar(scene, prefs.getInt(keys::CurrentCarID));
  engine::Registry& reg = scene.registry();
  reg.addObject("TandemCar", tandem.other->object());
  reg.addField("TandemRun.bonus", [&tandem] { return std::to_string(tandem.bonus()); });
  reg.addField("TandemRun.gap", [&tandem] { return std::to_string(tandem.state().gapMetres); });
  reg.addField("TandemRun.courseGap", [&tandem] { return std::to_string(tandem.courseGap()); });
  reg.addField("TandemRun.offset",
               [&tandem] { return std::to_string(tandem.state().lateralMetres); });
  if (canvas) {
    // Under the score and the ghost's line, clear of the drift in progress in the middle.
    tandem.hud = &hudText(scene, *canvas, "Race.TandemHud", {0, 0}, {40, 318}, {520, 60}, 38);
    tandem.hud->color = {1.0f, 0.6f, 0.15f, 1};
    tandem.hud->alignment = engine::TextAlign::MiddleLeft;
    tandem.hud->object().setActive(false);
  }
  if (level.ResultsPanel) {
    tandem.resultLine = &hudText(scene, *level.ResultsPanel, "Race.Results.Tandem", {0.5f, 0},
                                 {0, 478}, {860, 46}, 30);
    engine::SceneObject& next = scene.create("NextRunButton", level.ResultsPanel);
    next.addComponent<engine::UiRect>().place({0, 0}, {30, 192}, {230, 70});
    auto& face = next.addComponent<engine::RectPanel>();
    face.color = {0.95f, 0.45f, 0.05f, 1};
    face.cornerRadius = 12;
    next.addComponent<engine::Button>().addBinding(
        "TandemRun.NextRun", [&tandem, sceneNumber] { tandem.NextRun(sceneNumber); });
    hudText(scene, next, "NextRunLabel", {0.5f, 0.5f}, {}, {230, 70}, 28).text = "NEXT: LEAD";
    scene.registry().addObject("Race.Results.NextRun", next);
    tandem.nextRunButton = &next;
  }
}

}  // namespace cs::scenes::race
