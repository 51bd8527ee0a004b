#include "scenes/race/tandem_setup.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "camera/zvk_camera.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/physics/layers.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/player_car_fields.h"
#include "platform/vehicle/race_wheel.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/wheel_change_helper.h"
#include "profile/pref_keys.h"
#include "race/ghost/run_tape.h"
#include "race/level_manager.h"
#include "race/level_type.h"
#include "race/tandem_fade.h"
#include "race/tandem_run.h"
#include "scenes/models/car_model.h"
#include "scenes/models/car_shapes.h"
#include "scenes/models/distant_model.h"
#include "scenes/models/merged_model.h"
#include "scenes/models/wheel_model.h"

namespace cs::scenes::race {

namespace {

constexpr float kResultLineRoom = 56;  // canvas px the results panel grows for the tandem's line

// The name is both the object's name and its registry key. The text starts empty, and the returned
// reference lets the caller set colour, alignment or wording afterwards.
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
  const int count = models::carModelCount();
  // A stored car the race cannot use races as the first car (the race's own reading).
  const int player = playerCarId >= 0 && playerCarId < count ? playerCarId : 0;
  const int model = (player + 1) % count;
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
  auto& detail = root.addComponent<models::DistantModelSwitch>();
  // Seen a car length or more ahead (or faded when closer), its body needs no more than the
  // ghost's. Further off (most of a tandem), a distant body without the cabin's insides or the
  // calipers, its wheels standing still on it, in two draws: a fifth of the triangles.
  kit.setShellDetail(models::ShellDetail::Coarse);
  const models::CarModel look = models::buildCarModel(kit, &root, model, {}, paint, "Model");
  // Its windows a plain dark colour: a see-through pane would be a draw of its own, in the glass
  // program, over a cabin it no longer has.
  auto farGlass = engine::makeMaterial("TandemWindowFar", {0.2f, 0.23f, 0.27f, 1});
  models::ModelKit farKit(scene, models::makeModelMaterials(farGlass, brake));
  farKit.setShellDetail(models::ShellDetail::Distant);
  const models::CarModel far = models::buildCarModel(farKit, &root, model, {}, paint, "Distant");
  // Nothing moves its parts but the car itself: a draw per material, not per part, and its plain
  // colours read from a palette (the wheels keep their rims' own finish).
  models::mergeModelParts(*look.root);
  models::mergeModelColours(*look.root);
  detail.nearParts = {look.root};
  detail.farParts = {far.root};
  // The catalog's first wheel set on all four corners; each wheel spins as a whole.
  if (auto* wheels = vehicle::WheelChangeHelper::find(scene)) {
    car.refreshWheels();  // built this frame: the controller has not looked its wheels up yet
    wheels->changeWheels(car, 0, 0);
    engine::MeshRegistry& meshes = scene.engine().meshes();
    const engine::MeshHandle farTyre = meshes.add(models::distantTyreMesh());
    const engine::MeshHandle farRim = meshes.add(models::distantRimMesh());
    for (vehicle::WheelCollider* w : car.wheels()) {
      if (!w->wheelModel) continue;
      engine::SceneObject& wheel = *w->wheelModel;
      // Far off, a wheel's turning and steering are under a pixel: the far car's wheels stand
      // still on its body where they stand at rest, in the tyre's and the rim's colours.
      const Vec3 at = w->transform().localPosition();
      engine::SceneObject& still = scene.create("DistantWheel", far.root);
      still.transform().setLocalPosition({at.x, models::kWheelRadius, at.z});
      if (!w->isRight) still.transform().setLocalRotation(Quat::angleAxis(180, Vec3::up()));
      for (const auto& [name, mesh] : {std::pair("Tyre", farTyre), std::pair("Rim", farRim)}) {
        const engine::SceneObject* own = wheel.find(name);
        const auto* r = own ? own->getComponent<engine::MeshRenderer>() : nullptr;
        if (r) scene.create(name, &still).addComponent<engine::MeshRenderer>(mesh, r->material());
      }
      models::mergeModelParts(wheel);
      detail.nearParts.push_back(&wheel);
    }
  } else {
    log::warn("Tandem: no wheel models in the scene; the other car runs without wheels shown");
  }
  const engine::SceneObject* hidden[] = {far.Interior, far.FLbrake, far.FRbrake, far.RLbrake,
                                         far.RRbrake};
  models::mergeModelParts(*far.root, [&hidden](const engine::MeshRenderer& r) {
    for (const engine::SceneObject* o = &r.object(); o; o = o->parent())
      if (std::find(std::begin(hidden), std::end(hidden), o) != std::end(hidden)) return true;
    return false;
  });
  models::mergeModelColours(*far.root);
  return car;
}

}  // namespace

bool tandemChosen(const store::PreferenceStore& prefs) {
  return prefs.getInt(cs::race::kTandemKey) == 1 &&
         prefs.getInt(keys::LvlType) == static_cast<int>(LevelType::TimeAttack);
}

void addTandem(engine::Scene& scene, LevelManager& level, engine::SceneObject* canvas,
               int sceneNumber) {
  store::PreferenceStore& prefs = scene.engine().store();
  if (!tandemChosen(prefs)) return;
  // A tandem's score carries its bonus (or what the chaser took): it is no time-attack run to keep
  // as the course's best, show as a ghost or send to the time attack's board.
  if (engine::SceneObject* tape = scene.find("RunTape"))
    if (auto* t = tape->getComponent<cs::race::RunTape>()) t->setEnabled(false);
  engine::SceneObject& holder = scene.create("TandemRun");
  auto& tandem = holder.addComponent<cs::race::TandemRun>();
  tandem.level = &level;
  tandem.other = &buildOtherCar(scene, prefs.getInt(keys::CurrentCarID));
  engine::Registry& reg = scene.registry();
  reg.addObject("TandemCar", tandem.other->object());
  auto& fade = tandem.other->object().addComponent<cs::race::TandemCarFade>();
  fade.seeThrough = engine::makeMaterial("TandemSeeThrough", {0.95f, 0.45f, 0.05f, 0.25f});
  fade.seeThrough->setShader("transparent");
  vehicle::registerCarFields(scene, "TandemCar", [&tandem] { return tandem.other; });
  reg.addField("TandemCar.seeThrough", [&fade] { return std::string(fade.faded() ? "1" : "0"); });
  // The chase camera pulls in before what stands between it and the player's car; the other car
  // a car length behind would put it inside the player's car, so cars do not count there.
  const auto carLayer =
      physics::layerBit(vehicle::VehicleSettings::of(scene.engine()).vehicleLayerIndex);
  for (const auto& o : scene.objects())
    if (auto* camera = o->getComponent<ZVK_Camera>()) {
      camera->occlusionLayerMask &= ~carLayer;
      fade.camera = &camera->transform();
    }
  reg.addField("TandemRun.bonus", [&tandem] { return std::to_string(tandem.bonus()); });
  reg.addField("TandemRun.gap", [&tandem] { return std::to_string(tandem.state().gapMetres); });
  reg.addField("TandemRun.courseGap", [&tandem] { return std::to_string(tandem.courseGap()); });
  reg.addField("TandemRun.offset",
               [&tandem] { return std::to_string(tandem.state().lateralMetres); });
  if (canvas) {
    // Under the score and the ghost's line, clear of the drift in progress in the middle.
    // A dim backing as the score's, so the line reads over a bright sky.
    engine::SceneObject& box = scene.create("Race.TandemHud", canvas);
    box.addComponent<engine::UiRect>().place({0, 0}, {22, 318}, {330, 60});
    auto& back = box.addComponent<engine::RectPanel>();
    back.color = {0.03f, 0.03f, 0.05f, 0.45f};
    back.cornerRadius = 12;
    scene.registry().addObject("Race.TandemHud", box);
    tandem.hud = &hudText(scene, box, "Race.TandemHudText", {0, 0.5f}, {18, 0}, {300, 60}, 38);
    tandem.hud->color = {1.0f, 0.6f, 0.15f, 1};
    tandem.hud->bold = true;
    tandem.hud->alignment = engine::TextAlign::MiddleLeft;
    tandem.hudBox = &box;
    box.setActive(false);
  }
  if (level.ResultsPanel) {
    // One more line under the results' own: the panel grows by it, upward, so its foot stays
    // above the replay's controls and the lines above keep their places from its top.
    if (auto* box = level.ResultsPanel->getComponent<engine::UiRect>()) {
      box->size.y += kResultLineRoom;
      box->position.y -= kResultLineRoom * 0.5f;
    }
    tandem.resultLine = &hudText(scene, *level.ResultsPanel, "Race.Results.Tandem", {0.5f, 0},
                                 {0, 494}, {860, 46}, 30);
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
