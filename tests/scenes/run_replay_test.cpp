// A recorded run driven again: the same start, frames and inputs end in the same score and the
// same pose; an edited score or edited inputs do not pass as the recorded run.

#include <gtest/gtest.h>

#include <sstream>

#include "app/game.h"
#include "scenes/run_replay.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/memory_store.h"
#include "race/ghost/run_tape.h"
#include "scenes/scene_catalog.h"

namespace cs::test {
namespace {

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

// Plays a time attack with the AI driver and returns the run its tape recorded.
cs::runs::GhostRun recordedRun() {
  store::MemoryStore store;
  std::ostringstream out, err;
  app::Game game(store, scenes::gameScenes());
  EXPECT_TRUE(game.start());
  app::ScriptRunner runner(game, out, err);
  EXPECT_EQ(runner.runText(kRun), 0) << out.str() << err.str();
  for (const auto& o : game.engine().scene()->objects())
    if (auto* tape = o->getComponent<race::RunTape>()) {
      EXPECT_TRUE(tape->complete());
      return tape->run();
    }
  ADD_FAILURE() << "the race has no run tape";
  return {};
}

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
cs::runs::GhostRun* RunReplay::run_ = nullptr;

TEST_F(RunReplay, TheTapeHoldsTheRunAndNothingPrivate) {
  const cs::runs::GhostRun& run = *run_;
  EXPECT_EQ(run.level, 1);
  EXPECT_EQ(run.map, 1);
  EXPECT_EQ(run.mode, 1);
  EXPECT_GT(run.score, 0) << "the AI driver scored no drift";
  EXPECT_GT(run.inputs.size(), 1000u) << "a 20-second run at 60 steps a second";
  EXPECT_GT(run.frameSeconds.size(), 1000u);
  for (const auto& [key, value] : run.tuning) EXPECT_NE(key, "SVbytes");
}

TEST_F(RunReplay, DrivenAgainItEndsInTheRecordedScoreAndPose) {
  scenes::ReplayOutcome again = scenes::replayRun(*run_);
  ASSERT_TRUE(again.ran) << again.why;
  EXPECT_EQ(again.score, run_->score);
  EXPECT_EQ(again.finalPosition, run_->finalPosition);
  EXPECT_EQ(again.finalRotation, run_->finalRotation);
  EXPECT_TRUE(again.reproduces);
}

TEST_F(RunReplay, ThePosesOfEveryStepEndWhereTheRunEnded) {
  scenes::ReplayOutcome again = scenes::replayRun(*run_, {.keepPoses = true});
  ASSERT_TRUE(again.ran) << again.why;
  ASSERT_EQ(again.poses.size(), run_->inputs.size());
  const Vec3 last = again.poses.back().first;
  EXPECT_EQ(last, run_->finalPosition);
  EXPECT_GT((again.poses.front().first - last).length(), 50.0f) << "the car drove somewhere";
}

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

TEST_F(RunReplay, ARunForALevelThatDoesNotExistIsRefused) {
  cs::runs::GhostRun bad = *run_;
  bad.level = 99;
  scenes::ReplayOutcome out = scenes::replayRun(bad);
  EXPECT_FALSE(out.ran);
  EXPECT_FALSE(out.why.empty());
}

}  // namespace
}  // namespace cs::test
