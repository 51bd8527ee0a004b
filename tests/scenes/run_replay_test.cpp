// A recorded run driven again: the same start, frames and inputs end in the same score and the
// same pose; an edited score or edited inputs do not pass as the recorded run.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/game.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/autopilot.h"
#include "profile/save_record.h"
#include "race/ghost/ghost_car.h"
#include "race/ghost/run_tape.h"
#include "runs/ghost_library.h"
#include "scenes/run_replay.h"
#include "scenes/scene_catalog.h"

namespace cs::test {
namespace {

// Plays scripted races through the whole game, takes the GhostRun off each scene's RunTape and
// hands it to scenes::replayRun, comparing the outcome with what the tape stored. One run of the
// script below is recorded for the whole suite and shared through run_, so tests read it or alter
// a copy. The options and knocker tests record a run of their own. The last test instead keeps the
// shared run in a GhostLibrary folder and lets a live race load it as its GhostCar.
const char* const kRun = R"(
frames 2
call Menu_Settings.SetLevelType 1
call Menu_Settings.SetMapNumber 1
set-pref float TimeSave 20
press garage.race
press level.1
press level.start
frames 2
autopilot on
seconds 30
expect-visible LevelManager.ResultsPanel true
)";

// A knocker round of the AI driver: the mode the race takes in its first frame.
const char* const kKnockerRun = R"(
frames 2
call Menu_Settings.SetLevelType 2
call Menu_Settings.SetMapNumber 0
press garage.race
press level.1
press level.start
frames 2
autopilot on
seconds 40
expect-visible LevelManager.ResultsPanel true
)";

// A player's own round on the keys' axes, with the gears by hand and the assist off: what the
// program that drives it again has set must not matter, only what the run was driven with.
const char* const kOwnOptionsRun = R"(
set-pref int 3Settings 0
set-pref int 4Settings 0
frames 2
call Menu_Settings.SetLevelType 1
call Menu_Settings.SetMapNumber 1
set-pref float TimeSave 12
press garage.race
press level.1
press level.start
frames 2
drive 1 0 0
seconds 5
drive 1 0.7 1
seconds 0.4
drive 1 -0.4 0
seconds 4
drive 0.6 0.2 0
seconds 20
expect-visible LevelManager.ResultsPanel true
)";

// Plays a round with the AI driver and returns the run its tape recorded.
cs::runs::GhostRun recordedRun(const char* script = kRun) {
  // A new store for each recording, so preferences one script sets do not reach the next. It is
  // declared before the game that uses it and so outlives it.
  store::MemoryStore store;
  std::ostringstream out, err;
  app::Game game(store, scenes::gameScenes());
  EXPECT_TRUE(game.start());
  app::ScriptRunner runner(game, out, err);
  EXPECT_EQ(runner.runText(script), 0) << out.str() << err.str();
  // The tape belongs to the scene, which goes away with the local game; the run is therefore
  // returned by value.
  for (const auto& o : game.engine().scene()->objects())
    if (auto* tape = o->getComponent<race::RunTape>()) {
      EXPECT_TRUE(tape->complete());
      return tape->run();
    }
  ADD_FAILURE() << "the race has no run tape";
  return {};
}

// Recording takes a whole scripted race, so it is done once for the suite rather than before each
// test.
class RunReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    log::setStderr(false);
    run_ = new cs::runs::GhostRun(recordedRun());
  }
  static void TearDownTestSuite() {
    delete run_;
    log::setStderr(true);
  }
  static cs::runs::GhostRun* run_;
};
// A pointer, so that nothing is recorded during static initialisation; SetUpTestSuite fills it.
cs::runs::GhostRun* RunReplay::run_ = nullptr;

TEST_F(RunReplay, TheTapeHoldsTheRunAndNothingPrivate) {
  const cs::runs::GhostRun& run = *run_;
  EXPECT_EQ(run.level, 1);
  EXPECT_EQ(run.map, 1);
  EXPECT_EQ(run.mode, 1);
  EXPECT_GT(run.score, 0) << "the AI driver scored no drift";
  // Twenty seconds at 60 steps make about 1200 inputs; the bound of 1000 leaves room for steps
  // lost at either end.
  EXPECT_GT(run.inputs.size(), 1000u) << "a 20-second run at 60 steps a second";
  EXPECT_GT(run.frameSeconds.size(), 1000u);
  for (const auto& [key, value] : run.tuning) EXPECT_NE(key, "SVbytes");
}

// Score, position and rotation are compared exactly, with no tolerance: the replay must repeat the
// same arithmetic, not merely come close.
TEST_F(RunReplay, DrivenAgainItEndsInTheRecordedScoreAndPose) {
  scenes::ReplayOutcome again = scenes::replayRun(*run_);
  ASSERT_TRUE(again.ran) << again.why;
  EXPECT_EQ(again.score, run_->score);
  EXPECT_EQ(again.finalPosition, run_->finalPosition);
  EXPECT_EQ(again.finalRotation, run_->finalRotation);
  EXPECT_TRUE(again.reproduces);
}

// One pose is kept for each input, so the last pose is the one the run finished in. The 50 m is
// the straight distance between first and last pose, not the length driven.
TEST_F(RunReplay, ThePosesOfEveryStepEndWhereTheRunEnded) {
  scenes::ReplayOutcome again = scenes::replayRun(*run_, {.keepPoses = true});
  ASSERT_TRUE(again.ran) << again.why;
  ASSERT_EQ(again.poses.size(), run_->inputs.size());
  const Vec3 last = again.poses.back().first;
  EXPECT_EQ(last, run_->finalPosition);
  EXPECT_GT((again.poses.front().first - last).length(), 50.0f) << "the car drove somewhere";
}

// Comparing each step as well as the end makes a failure name the first step where the two replays
// part.
TEST_F(RunReplay, LeavingTheHudAndMiniMapOutChangesNothing) {
  scenes::ReplayOutcome lean = scenes::replayRun(*run_, {.keepPoses = true});
  scenes::ReplayOutcome full = scenes::replayRun(*run_, {.keepPoses = true, .withScreen = true});
  ASSERT_TRUE(lean.ran) << lean.why;
  ASSERT_TRUE(full.ran) << full.why;
  EXPECT_TRUE(lean.reproduces);
  EXPECT_TRUE(full.reproduces);
  EXPECT_EQ(lean.score, full.score);
  ASSERT_EQ(lean.poses.size(), full.poses.size());
  for (size_t i = 0; i < lean.poses.size(); ++i) {
    ASSERT_EQ(lean.poses[i].first, full.poses[i].first) << "step " << i;
    ASSERT_EQ(lean.poses[i].second, full.poses[i].second) << "step " << i;
  }
}

// The script's options live in the recording's own store, which is gone once recordedRun returns;
// the replay is passed nothing but the run.
TEST_F(RunReplay, ARunDrivenWithItsOwnGearsAndAssistReproduces) {
  const cs::runs::GhostRun run = recordedRun(kOwnOptionsRun);
  ASSERT_FALSE(run.inputs.empty());
  EXPECT_TRUE(run.inputs.front().playerHands) << "the keys' axes, not the AI driver";
  scenes::ReplayOutcome again = scenes::replayRun(run);
  ASSERT_TRUE(again.ran) << again.why;
  EXPECT_EQ(again.score, run.score);
  EXPECT_EQ(again.finalPosition, run.finalPosition);
  EXPECT_TRUE(again.reproduces);
}

// The mode is asserted first, so that a script that failed to select the knocker round cannot pass
// as an ordinary replay.
TEST_F(RunReplay, AKnockerRunReproducesToo) {
  const cs::runs::GhostRun knocker = recordedRun(kKnockerRun);
  ASSERT_EQ(knocker.mode, 2);
  scenes::ReplayOutcome again = scenes::replayRun(knocker);
  ASSERT_TRUE(again.ran) << again.why;
  EXPECT_EQ(again.score, knocker.score);
  EXPECT_TRUE(again.reproduces);
}

// The forged run keeps its true inputs, so only its score disagrees with the replay. The edited
// run keeps its score but has its steering mirrored over the second quarter: of 1200 inputs, those
// from 300 to 599.
TEST_F(RunReplay, AnEditedScoreOrEditedInputsDoNotReproduce) {
  cs::runs::GhostRun forged = *run_;
  forged.score += 1000;
  scenes::ReplayOutcome a = scenes::replayRun(forged);
  ASSERT_TRUE(a.ran) << a.why;
  EXPECT_FALSE(a.reproduces);
  EXPECT_EQ(a.score, run_->score) << "the replay scores what was driven, not what was claimed";

  cs::runs::GhostRun edited = *run_;
  for (size_t i = edited.inputs.size() / 4; i < edited.inputs.size() / 2; ++i)
    edited.inputs[i].steer = -edited.inputs[i].steer;
  scenes::ReplayOutcome b = scenes::replayRun(edited);
  EXPECT_FALSE(b.reproduces);
}

// Only the level differs from a run that replays, so the refusal can come from nothing else.
TEST_F(RunReplay, ARunForALevelThatDoesNotExistIsRefused) {
  cs::runs::GhostRun bad = *run_;
  bad.level = 99;
  scenes::ReplayOutcome out = scenes::replayRun(bad);
  EXPECT_FALSE(out.ran);
  EXPECT_FALSE(out.why.empty());
}

// The kept run is driven alongside the live race, a step ahead of it: the race starts without
// driving it, and the ghost follows exactly the poses the whole replay gives.
TEST_F(RunReplay, TheGhostIsDrivenAlongsideTheLiveRace) {
  const scenes::ReplayOutcome whole = scenes::replayRun(*run_, {.keepPoses = true});
  ASSERT_TRUE(whole.ran) << whole.why;
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("cs-ghost-alongside-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A failed assertion leaves the test before the removal at its end, so a folder left by such a
  // run is cleared here.
  std::filesystem::remove_all(dir);
  // The run has to be in the folder before the scene is loaded, for the race to find its ghost
  // there.
  ASSERT_TRUE(cs::runs::GhostLibrary(dir.string()).offer(*run_));

  store::MemoryStore prefs;
  ASSERT_TRUE(race::RunTape::restoreDrivingValues(run_->tuning, prefs));
  // The tape leaves this key out of its tuning, so restoring the driving values does not supply
  // it; a default garage save does.
  prefs.setString("SVbytes", svBytesOf(GarageSave{}));
  const scenes::SceneCatalog catalog = scenes::gameScenes();
  engine::Engine engine(prefs);
  engine.app().setDataDir(dir.string());
  engine.setSceneBuilder([&catalog](int n, engine::Scene& s) { return catalog.build(n, s); });
  // Scene numbers are one above level numbers here: the recorded level 1 is scene 2.
  ASSERT_TRUE(engine.loadSceneNow(run_->level + 1));
  race::GhostCar* ghost = nullptr;
  race::RunTape* tape = nullptr;
  for (const auto& o : engine.scene()->objects()) {
    if (!ghost) ghost = o->getComponent<race::GhostCar>();
    if (!tape) tape = o->getComponent<race::RunTape>();
  }
  ASSERT_NE(ghost, nullptr) << "no ghost for the kept run";
  ASSERT_NE(tape, nullptr);
  EXPECT_LT(ghost->poses.size(), 10u) << "the kept run was driven at the race's start";
  vehicle::setAutopilot(*engine.scene(), true);

  for (int frame = 0; frame < 60 * 12; ++frame) {
    engine.runFrame(1.0f / 60.0f);
    const size_t live = tape->run().inputs.size();
    // With 100 live inputs recorded, the ghost must hold 101 to 104 poses: the one it shows now
    // and at most three more. The clamp to the last index covers a live race that outlasts the
    // kept run.
    ASSERT_GT(ghost->poses.size(), std::min(live, whole.poses.size() - 1)) << "frame " << frame;
    ASSERT_LE(ghost->poses.size(), live + 4) << "driven far ahead of the live race";
    const auto& expected = whole.poses[std::min(live, whole.poses.size() - 1)];
    ASSERT_EQ(ghost->transform().position(), expected.first) << "frame " << frame;
  }
  // The frame loop compared positions only; this pass also checks rotations, and the poses driven
  // ahead but not yet shown.
  for (size_t i = 0; i < ghost->poses.size(); ++i) {
    ASSERT_EQ(ghost->poses[i].first, whole.poses[i].first) << "step " << i;
    ASSERT_EQ(ghost->poses[i].second, whole.poses[i].second) << "step " << i;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cs::test
