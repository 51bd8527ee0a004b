#include "scenes/race/ghost_setup.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "profile/pref_keys.h"
#include "race/ghost/ghost_car.h"
#include "race/ghost/run_tape.h"
#include "race/level_manager.h"
#include "runs/ghost_library.h"
#include "scenes/models/car_model.h"
#include "scenes/models/distant_model.h"
#include "scenes/models/merged_model.h"
#include "scenes/race/tandem_setup.h"
#include "scenes/run_replay.h"

namespace cs::scenes::race {

namespace {

// One see-through finish for the whole ghost, so it reads as a ghost and not as a second car,
// drawn as one mesh. The cabin's insides and the calipers are left out: through the see-through
// shell they would only be smudges, and they are a fifth of the car's triangles.
void dressAsGhost(const models::CarModel& car, const engine::MaterialPtr& look) {
  engine::SceneObject& root = *car.root;
  std::vector<engine::MeshRenderer*> parts;
  root.getComponentsInChildren(parts, true);
  for (auto* r : parts) {
    r->setMaterials(std::vector<engine::MaterialPtr>(r->materials().size(), look));
    r->setCastShadows(false);  // it touches nothing, and lays no shadow either
  }
  const engine::SceneObject* hidden[] = {car.Interior, car.FLbrake, car.FRbrake, car.RLbrake,
                                         car.RRbrake};
  models::mergeModelParts(root, [&hidden](const engine::MeshRenderer& r) {
    for (const engine::SceneObject* o = &r.object(); o; o = o->parent())
      if (std::find(std::begin(hidden), std::end(hidden), o) != std::end(hidden)) return true;
    return false;
  });
}

// Returns null without a canvas, so the ghost then has no gap line. The text starts empty and
// switched off.
engine::Text* gapText(engine::Scene& scene, engine::SceneObject* canvas) {
  if (!canvas) return nullptr;
  engine::SceneObject& o = scene.create("Race.GhostGap", canvas);
  // Under the score at the top left: the middle of the screen is the drift in progress's.
  o.addComponent<engine::UiRect>().place({0.0f, 0.0f}, {40, 250}, {520, 64});
  auto& t = o.addComponent<engine::Text>("");
  t.fontSize = 44;
  t.alignment = engine::TextAlign::MiddleLeft;
  o.setActive(false);
  scene.registry().addObject("Race.GhostGap", o);
  return &t;
}

}  // namespace

void addGhost(engine::Scene& scene, LevelManager& level, cs::race::RunTape& tape,
              engine::SceneObject* canvas, size_t trackCount) {
  engine::Engine& engine = scene.engine();
  store::PreferenceStore& prefs = engine.store();
  const std::string dataDir = engine.app().dataDir();
  if (dataDir.empty() || prefs.getInt(kGhostSwitchKey, 1) == 0) return;
  // A tandem already has a second car on the course; a ghost there only gets in the way.
  if (tandemChosen(prefs)) return;
  const int mode = prefs.getInt(keys::LvlType);
  if (mode != static_cast<int>(LevelType::TimeAttack) &&
      mode != static_cast<int>(LevelType::Knocker))
    return;
  int map = prefs.getInt(keys::MapNum);
  if (map < 0 || static_cast<size_t>(map) >= trackCount) map = 0;
  const int levelNumber = scene.number() - 1;
  const int carId = prefs.getInt(keys::CurrentCarID);

  auto run = cs::runs::GhostLibrary(dataDir).best(levelNumber, map, mode, carId);
  if (!run) return;
  // Only the scene is built now; the run is driven a step ahead of the live one as it goes.
  auto replayer = std::make_shared<RunReplayer>(*run, ReplayOptions{.keepPoses = true});
  if (replayer->ready()) replayer->driveTo(0);
  if (!replayer->ready() || replayer->poses().empty()) {
    log::warn("ghost: the kept run could not be driven (",
              replayer->ready() ? "it drove no step" : replayer->why(), "); no ghost");
    return;
  }

  // A flat see-through tint, blended over the course (its alpha makes it see-through): the glass
  // finish cost the software renderer its sky reflection on every pixel of the ghost.
  auto look = engine::makeMaterial("Ghost", {0.55f, 0.8f, 1.0f, 0.32f});
  look->setShader("unlit");
  models::ModelKit kit(scene, models::makeModelMaterials(look, look));
  engine::SceneObject& root = scene.create("GhostCar");
  // Near the camera (alongside the player) its outline shows; further off a car of a third of
  // the triangles draws the same few pixels.
  kit.setShellDetail(models::ShellDetail::Coarse);
  const models::CarModel car = models::buildCarModel(kit, &root, carId, {}, look, "Model");
  dressAsGhost(car, look);
  kit.setShellDetail(models::ShellDetail::Distant);
  const models::CarModel far = models::buildCarModel(kit, &root, carId, {}, look, "Distant");
  dressAsGhost(far, look);
  auto& detail = root.addComponent<models::DistantModelSwitch>();
  detail.nearParts = {car.root};
  detail.farParts = {far.root};

  scene.registry().addObject("GhostCar", root);
  auto& ghost = root.addComponent<cs::race::GhostCar>();
  ghost.tape = &tape;
  ghost.level = &level;
  ghost.levelNumber = levelNumber;
  ghost.map = map;
  ghost.mode = mode;
  ghost.carId = carId;
  ghost.poses = replayer->poses();
  ghost.drive = [replayer](size_t step, std::vector<std::pair<Vec3, Quat>>& poses) {
    if (replayer->finished()) return;
    replayer->driveTo(step);
    const auto& driven = replayer->poses();
    poses.insert(poses.end(), driven.begin() + static_cast<std::ptrdiff_t>(poses.size()),
                 driven.end());
    if (replayer->finished() && !replayer->outcome().reproduces)
      log::info("ghost: the kept run drives differently in this version; shown as it drives now");
  };
  ghost.checkpointSteps = run->checkpointSteps;
  ghost.stepSeconds = run->stepSeconds;
  ghost.gapText = gapText(scene, canvas);
  root.transform().setPosition(ghost.poses.front().first);
  root.transform().setRotation(ghost.poses.front().second);
}

}  // namespace cs::scenes::race
