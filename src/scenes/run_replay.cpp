#include "scenes/run_replay.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/player_input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/save_record.h"
#include "runs/input_tape.h"
#include "race/ghost/run_tape.h"
#include "race/level_manager.h"
#include "scenes/scene_catalog.h"

namespace cs::scenes {

namespace {

template <typename T>
T* findInScene(engine::Scene& scene) {
  for (const auto& o : scene.objects())
    if (auto* c = o->getComponent<T>()) return c;
  return nullptr;
}

}  // namespace

ReplayOutcome replayRun(const cs::runs::GhostRun& run, ReplayOptions options) {
  ReplayOutcome out;
  store::MemoryStore prefs;
  if (!cs::race::RunTape::restoreDrivingValues(run.tuning, prefs)) {
    out.why = "the run's stored values are malformed";
    return out;
  }
  // The profile record is not part of a run; a fresh one keeps the race from calling it
  // unreadable.
  prefs.setString("SVbytes", svBytesOf(GarageSave{}));
  const SceneCatalog catalog = gameScenes();
  engine::Engine engine(prefs);
  engine.app().setHeadless(true);
  engine.setSceneExists([&catalog](int number) { return catalog.has(number); });
  engine.setSceneBuilder(
      [&catalog](int number, engine::Scene& scene) { return catalog.build(number, scene); });
  if (run.level < 0 || !engine.loadSceneNow(run.level + 1)) {
    out.why = "the run's level does not exist";
    return out;
  }
  engine::Scene& scene = *engine.scene();
  auto* level = findInScene<LevelManager>(scene);
  auto* tape = findInScene<cs::race::RunTape>(scene);
  const size_t carId = level ? static_cast<size_t>(level->CarID) : 0;
  if (!level || !tape || carId >= level->vehicle_car.size() ||
      !level->vehicle_car[carId].CarScript) {
    out.why = "the race did not start with the run's car";
    return out;
  }
  if (level->CurrentTrackNum != run.map || static_cast<int>(level->_Level_Type) != run.mode ||
      level->CarID != run.carId) {
    out.why = "the run's values start another course, mode or car";
    return out;
  }
  // The tape drives the car; nothing of the player's keys or pads reaches it.
  for (const auto& o : scene.objects())
    if (auto* player = o->getComponent<vehicle::PlayerInput>()) player->setEnabled(false);
  cs::runs::TapePlayer driver(run.inputs);
  vehicle::VehicleController& car = *level->vehicle_car[carId].CarScript;
  car.setInputSource(&driver);
  if (options.keepPoses) {
    out.poses.reserve(run.inputs.size());
    auto recordInput = car.inputObserver;
    car.inputObserver = [&out, recordInput](vehicle::VehicleController& c,
                                            const vehicle::VehicleInput& in) {
      out.poses.emplace_back(c.position(), c.rotation());
      if (recordInput) recordInput(c, in);
    };
  }

  for (float dt : run.frameSeconds) {
    if (tape->complete()) break;
    engine.runFrame(dt);
  }
  if (!tape->complete()) {
    out.why = "the replay did not reach the results in the run's frames";
    return out;
  }
  const cs::runs::GhostRun& again = tape->run();
  out.ran = true;
  out.score = again.score;
  out.finalPosition = again.finalPosition;
  out.finalRotation = again.finalRotation;
  out.reproduces = again.score == run.score && again.finalPosition == run.finalPosition &&
                   again.finalRotation == run.finalRotation &&
                   again.inputs.size() == run.inputs.size();
  return out;
}

}  // namespace cs::scenes
