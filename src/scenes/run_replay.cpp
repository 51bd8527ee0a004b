#include "scenes/run_replay.h"

#include "options/driving_options.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/player_input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/save_record.h"
#include "race/ghost/run_tape.h"
#include "race/level_manager.h"
#include "race/race_hud.h"
#include "runs/input_tape.h"
#include "scenes/scene_catalog.h"

namespace cs::scenes {

namespace {

// The HUD's and the mini-map's frames only draw: taken out of a replay, the same run scores
// the same and ends in the same pose, bit for bit.
void leaveOutScreen(engine::Scene& scene) {
  if (auto* hud = scene.firstComponentOfType<RaceHud>()) hud->setEnabled(false);
  if (engine::SceneObject* map = scene.registry().object("MiniMap.mapPlane"))
    for (const auto& c : map->components()) c->setEnabled(false);
}

}  // namespace

// Member order matters: `prefs` stands before `engine`, which is constructed from it, so the store
// is also destroyed after the engine.
struct RunReplayer::State {
  explicit State(const cs::runs::GhostRun& r) : run(r), driver(r.inputs) {}
  cs::runs::GhostRun run;
  store::MemoryStore prefs;
  SceneCatalog catalog = gameScenes();
  engine::Engine engine{prefs};
  cs::runs::TapePlayer driver;
  // Both this and `level` point into the engine's loaded scene and stay null until the constructor
  // finds them.
  cs::race::RunTape* tape = nullptr;
  LevelManager* level = nullptr;
  bool raceChecked = false;
  size_t nextFrame = 0;
  bool ready = false;
  bool keepPoses = false;
  std::string why;
  std::vector<Pose> poses;
  size_t steps = 0;  // physics steps driven so far
};

RunReplayer::RunReplayer(const cs::runs::GhostRun& run, ReplayOptions options)
    : s_(std::make_unique<State>(run)) {
  State& s = *s_;
  s.keepPoses = options.keepPoses;
  if (!cs::race::RunTape::restoreDrivingValues(run.tuning, s.prefs)) {
    s.why = "the run's stored values are malformed";
    return;
  }
  // The profile record is not part of a run; a fresh one keeps the race from calling it
  // unreadable.
  s.prefs.setString("SVbytes", svBytesOf(GarageSave{}));
  engine::Engine& engine = s.engine;
  // No garage runs here to apply the options: the run's own gears and assist, as it was driven.
  cs::options::applyStoredDrivingOptions(s.prefs, vehicle::VehicleSettings::of(engine));
  engine.app().setHeadless(true);
  engine.textures().setPaintSkipped(true);
  engine.setSceneExists([&s](int number) { return s.catalog.has(number); });
  engine.setSceneBuilder(
      [&s](int number, engine::Scene& scene) { return s.catalog.build(number, scene); });
  if (run.level < 0 || !engine.loadSceneNow(run.level + 1)) {
    s.why = "the run's level does not exist";
    return;
  }
  engine::Scene& scene = *engine.scene();
  auto* level = scene.firstComponentOfType<LevelManager>();
  s.tape = scene.firstComponentOfType<cs::race::RunTape>();
  const size_t carId = level ? static_cast<size_t>(level->CarID) : 0;
  if (!level || !s.tape || carId >= level->vehicle_car.size() ||
      !level->vehicle_car[carId].CarScript) {
    s.why = "the race did not start with the run's car";
    return;
  }
  s.level = level;
  // The tape drives the car; nothing of the player's keys or pads reaches it.
  for (const auto& o : scene.objects())
    if (auto* player = o->getComponent<vehicle::PlayerInput>()) player->setEnabled(false);
  if (!options.withScreen) leaveOutScreen(scene);
  vehicle::VehicleController& car = *level->vehicle_car[carId].CarScript;
  car.setInputSource(&s.driver);
  if (s.keepPoses) s.poses.reserve(run.inputs.size());
  auto recordInput = car.inputObserver;
  car.inputObserver = [&s, recordInput](vehicle::VehicleController& c,
                                        const vehicle::VehicleInput& in) {
    ++s.steps;
    if (s.keepPoses) s.poses.emplace_back(c.position(), c.rotation());
    if (recordInput) recordInput(c, in);
  };
  s.ready = true;
}

RunReplayer::~RunReplayer() = default;

bool RunReplayer::ready() const {
  return s_->ready;
}

const std::string& RunReplayer::why() const {
  return s_->why;
}

// `ready` is tested first because `tape` may be null when setup failed. A run that isn't ready
// counts as finished.
bool RunReplayer::finished() const {
  const State& s = *s_;
  return !s.ready || s.tape->complete() || s.nextFrame >= s.run.frameSeconds.size();
}

void RunReplayer::frame() {
  State& s = *s_;
  // Call only while finished() is false: the index into frameSeconds isn't checked here.
  s.engine.runFrame(s.run.frameSeconds[s.nextFrame++]);
  if (s.raceChecked) return;
  // The race takes its mode from the stored values in its first frame: checked once it has.
  s.raceChecked = true;
  const LevelManager& level = *s.level;
  if (level.CurrentTrackNum != s.run.map || static_cast<int>(level._Level_Type) != s.run.mode ||
      level.CarID != s.run.carId) {
    // Clearing `ready` makes finished() true at once, and outcome() then reports this reason with
    // `ran` false.
    s.why = "the run's values start another course, mode or car";
    s.ready = false;
  }
}

// The pose of step 5 is poses[5], which exists once six steps have run, hence `<=` in the loop.
// Whole frames are run, so it may go past the step asked for.
void RunReplayer::driveTo(size_t step) {
  State& s = *s_;
  while (s.steps <= step && !finished()) frame();
}

void RunReplayer::driveToEnd() {
  while (!finished()) frame();
}

const std::vector<Pose>& RunReplayer::poses() const {
  return s_->poses;
}

// Before the results are reached, this returns only a reason, with `ran` and `reproduces` false.
ReplayOutcome RunReplayer::outcome() {
  State& s = *s_;
  ReplayOutcome out;
  out.why = s.why;
  if (!s.ready) return out;
  if (!s.tape->complete()) {
    out.why = "the replay did not reach the results in the run's frames";
    return out;
  }
  const cs::runs::GhostRun& again = s.tape->run();
  out.ran = true;
  out.score = again.score;
  out.finalPosition = again.finalPosition;
  out.finalRotation = again.finalRotation;
  // Floats are compared without tolerance, so the smallest drift in the simulation counts as a
  // mismatch. The number of inputs must agree too: the same score and pose after a different
  // number of steps isn't the same run.
  out.reproduces = again.score == s.run.score && again.finalPosition == s.run.finalPosition &&
                   again.finalRotation == s.run.finalRotation &&
                   again.inputs.size() == s.run.inputs.size();
  return out;
}

ReplayOutcome replayRun(const cs::runs::GhostRun& run, ReplayOptions options) {
  RunReplayer replayer(run, options);
  replayer.driveToEnd();
  ReplayOutcome out = replayer.outcome();
  // Copied out here because the replayer, which holds the poses, is destroyed on return.
  if (options.keepPoses) out.poses = replayer.poses();
  return out;
}

}  // namespace cs::scenes
