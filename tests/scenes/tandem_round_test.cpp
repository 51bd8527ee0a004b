// A tandem battle through the automation mode: the AI car starts ahead on the grid and drives
// the course, touching it fails the run as a block does, and the second run swaps the roles
// and shows both runs on its results.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <sstream>

#include "app/game.h"
#include "app/script_output.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/ghost/ghost_car.h"
#include "race/level_manager.h"
#include "race/level_type.h"
#include "race/tandem_run.h"
#include "race/tandem_score.h"
#include "runs/ghost_library.h"
#include "scenes/models/car_shapes.h"
#include "scenes/scene_catalog.h"

namespace cs::test {
namespace {

// Both tests put this ahead of their own lines, so it must end in a newline or the first command
// added would run into `pref Tandem`. That last command prints the preference, which the first
// test reads back as "1".
const char* const kStart = R"(
frames 2
set-pref float TimeSave 12
press garage.race
press setup.open
press setup.mode.3
press setup.close
press level.0
press level.start
frames 2
pref Tandem
)";

// Every value printed for `key`, in order.
std::vector<std::string> printed(const std::string& out, const std::string& key) {
  // Keeps repeats, because the first test prints the same key at two moments and compares them. A
  // key that was not printed gives an empty vector.
  std::vector<std::string> values;
  std::istringstream in(out);
  // Searching backwards from position 0 can match only at the start of the line, and the "=" keeps
  // a longer key with the same beginning from matching.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) values.push_back(line.substr(key.size() + 1));
  return values;
}

struct Tandem : ::testing::Test {
  // The switch belongs to the log module and not to the fixture, so TearDown has to turn it back
  // on for the tests that follow.
  void SetUp() override { log::setStderr(false); }
  void TearDown() override { log::setStderr(true); }
  store::MemoryStore store;
  std::ostringstream out, err;
};

TEST_F(Tandem, TheLeaderDrivesTheCourseAndTheSecondRunSwapsTheRoles) {
  app::Game game(store, scenes::gameScenes());
  ASSERT_TRUE(game.start());
  app::ScriptRunner runner(game, out, err);
  ASSERT_EQ(runner.runText(std::string(kStart) + R"(
seconds 4
field TandemRun.gap
seconds 5
field TandemRun.gap
autopilot on
seconds 30
expect-visible LevelManager.ResultsPanel true
text Race.Results.Tandem
expect-visible Race.Results.NextRun true
press Race.Results.NextRun
frames 3
autopilot on
seconds 40
expect-visible LevelManager.ResultsPanel true
text Race.Results.Tandem
expect-visible Race.Results.NextRun false
pref TandemRole
)"),
            0)
      << out.str() << err.str();
  auto v = app::lastPrintedValues(out.str());
  EXPECT_EQ(v["Tandem"], "1");
  auto gaps = printed(out.str(), "TandemRun.gap");
  // Asserted rather than expected, since the lines below index both values.
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_NEAR(std::stof(gaps[0]), 14, 2.5f) << "the AI car starts ahead on the grid";
  EXPECT_GT(std::stof(gaps[1]), 30) << "and drives off when the lights go green";
  auto results = printed(out.str(), "Race.Results.Tandem");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].rfind("TANDEM BONUS: +", 0), 0u) << results[0];
  EXPECT_EQ(results[1].rfind("RUN 1 (CHASE): ", 0), 0u) << results[1];
  EXPECT_NE(results[1].find("RUN 2 (LEAD): "), std::string::npos);
  EXPECT_EQ(v["TandemRole"], "<absent>") << "the next battle starts as the chaser again";
}

// Share of the samples within the tandem's scoring range (behind, closer than two car lengths).
float shareInRange(const std::vector<std::string>& gaps) {
  int in = 0;
  for (const std::string& g : gaps)
    if (const float m = std::stof(g); m > 0 && m < 2 * race::kCarLengthMetres) ++in;
  return gaps.empty() ? 0 : static_cast<float>(in) / static_cast<float>(gaps.size());
}

std::string sampleGaps(int seconds) {
  std::string s;
  for (int i = 0; i < seconds * 2; ++i)
    s += "seconds 0.5\nfield TandemRun.courseGap\nvisible Race.TandemHud\nfield "
         "TandemCar.seeThrough\n";
  return s;
}

// The AI at the chaser's wheel (the autopilot at the player's in the first run, the AI car in
// the second) closes in behind the leader and holds there, so the tandem scores.
TEST_F(Tandem, AnAIChaserClosesInAndHoldsTheScoringRangeInBothRuns) {
  app::Game game(store, scenes::gameScenes());
  ASSERT_TRUE(game.start());
  app::ScriptRunner runner(game, out, err);
  std::string start = kStart;
  start.replace(start.find("TimeSave 12"), 11, "TimeSave 45");
  start.replace(start.find("level.0"), 7, "level.1");  // a course with long drifts together
  const std::string first = start + "autopilot on\n" + sampleGaps(40) + R"(
seconds 10
field TandemRun.bonus
text LevelManager.FinishText
text Race.Results.Tandem
press Race.Results.NextRun
frames 3
autopilot on
)";
  const std::string second = sampleGaps(40) + R"(
seconds 10
field TandemRun.bonus
text LevelManager.FinishText
)";
  ASSERT_EQ(runner.runText(first + second), 0) << out.str() << err.str();
  const auto gaps = printed(out.str(), "TandemRun.courseGap");
  ASSERT_EQ(gaps.size(), 160u);
  const std::vector<std::string> run1(gaps.begin(), gaps.begin() + 80);
  const std::vector<std::string> run2(gaps.begin() + 80, gaps.end());
  EXPECT_GT(shareInRange(run1), 0.6f) << "the player's autopilot behind the AI leader";
  EXPECT_GT(shareInRange(run2), 0.6f) << "the AI chaser behind the player";
  const auto shown = printed(out.str(), "Race.TandemHud");
  ASSERT_EQ(shown.size(), 160u);
  EXPECT_NE(std::find(shown.begin(), shown.begin() + 80, "true"), shown.begin() + 80)
      << "the HUD shows the tandem while it scores";
  // Chasing the player it sits about where the camera does, and turns see-through there.
  const auto faded = printed(out.str(), "TandemCar.seeThrough");
  ASSERT_EQ(faded.size(), 160u);
  EXPECT_EQ(std::count(faded.begin(), faded.begin() + 80, "1"), 0) << "the leader ahead";
  EXPECT_GT(std::count(faded.begin() + 80, faded.end(), "1"), 0) << "the chaser behind";
  const auto bonus = printed(out.str(), "TandemRun.bonus");
  ASSERT_EQ(bonus.size(), 2u);
  EXPECT_GT(std::stof(bonus[0]), 50) << "the chase earned points";
  // Read after the finish: a leader that holds one chain the whole run banks it only there.
  EXPECT_LT(std::stof(bonus[1]), 0) << "the AI's chase took some from the leading player";
  const auto finish = printed(out.str(), "LevelManager.FinishText");
  ASSERT_EQ(finish.size(), 2u);
  EXPECT_EQ(finish[0], "FINISH!") << "close, but no contact";
  EXPECT_EQ(finish[1], "FINISH!");
  EXPECT_EQ(printed(out.str(), "Race.Results.Tandem").at(0).rfind("TANDEM BONUS: +", 0), 0u);
}

// A tandem's score carries its bonus: it neither replaces the course's kept time-attack run nor
// races against that run's ghost.
TEST_F(Tandem, ARunIsNoTimeAttackBestAndHasNoGhost) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("cs-tandem-ghost-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  app::Game game(store, scenes::gameScenes());
  game.engine().app().setDataDir(dir.string());
  ASSERT_TRUE(game.start());
  app::ScriptRunner runner(game, out, err);
  // A short time attack keeps a low best; the longer tandem that follows scores more.
  std::string tandem = kStart;
  tandem.replace(tandem.find("TimeSave 12"), 11, "TimeSave 30");
  ASSERT_EQ(runner.runText(R"(
frames 2
set-pref float TimeSave 8
press garage.race
press setup.open
press setup.mode.1
press setup.close
press level.0
press level.start
frames 2
autopilot on
seconds 14
text LevelManager.scoretext
press Race.Results.Garage
frames 3
)" + tandem + R"(
autopilot on
seconds 38
text LevelManager.scoretext
)"),
            0)
      << out.str() << err.str();
  const auto scores = printed(out.str(), "LevelManager.scoretext");
  ASSERT_EQ(scores.size(), 2u);
  const int timeAttack = std::stoi(scores[0]), tandemScore = std::stoi(scores[1]);
  ASSERT_GT(tandemScore, timeAttack) << "the tandem would have been the better run";
  bool ghost = false, tandemRun = false;
  for (const auto& o : game.engine().scene()->objects()) {
    ghost = ghost || o->getComponent<race::GhostCar>();
    tandemRun = tandemRun || o->getComponent<race::TandemRun>();
  }
  EXPECT_TRUE(tandemRun);
  EXPECT_FALSE(ghost) << "no ghost in a tandem";
  const auto kept =
      runs::GhostLibrary(dir.string()).best(0, 0, static_cast<int>(LevelType::TimeAttack), 0);
  ASSERT_TRUE(kept) << "the time attack keeps its run";
  EXPECT_EQ(kept->score, timeAttack) << "the tandem's score is not kept as the best";
  std::filesystem::remove_all(dir);
}

// The other car stands on wheels of its own, like the player's, turned with its rims out.
TEST_F(Tandem, TheOtherCarHasItsWheels) {
  app::Game game(store, scenes::gameScenes());
  ASSERT_TRUE(game.start());
  app::ScriptRunner runner(game, out, err);
  ASSERT_EQ(runner.runText(kStart), 0) << out.str() << err.str();
  engine::SceneObject* car = game.engine().scene()->registry().object("TandemCar");
  ASSERT_NE(car, nullptr);
  auto* controller = car->getComponent<vehicle::VehicleController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->wheels().size(), 4u);
  for (vehicle::WheelCollider* w : controller->wheels()) {
    ASSERT_NE(w->wheelModel, nullptr) << w->object().name();
    std::vector<engine::MeshRenderer*> parts;
    w->wheelModel->getComponentsInChildren(parts, false);
    EXPECT_FALSE(parts.empty()) << w->object().name() << " shows no wheel";
  }
}

// The other car is the model after the one the player races; a stored car number the race
// cannot use reads as the first car there, and so here.
TEST_F(Tandem, TheOtherCarIsTheNextModelAfterThePlayersEvenForABadStoredCar) {
  struct Case {
    int storedCar, otherModel;
  };
  for (const Case c : {Case{2, 3}, Case{5, 0}, Case{INT_MAX, 1}, Case{-1, 1}, Case{99, 1}}) {
    SCOPED_TRACE(c.storedCar);
    store::MemoryStore fresh;
    app::Game game(fresh, scenes::gameScenes());
    ASSERT_TRUE(game.start());
    app::ScriptRunner runner(game, out, err);
    // The race reads the stored car as its scene starts: a restart reads it again.
    ASSERT_EQ(runner.runText(std::string(kStart) + "set-pref int CurrentCarID " +
                             std::to_string(c.storedCar) +
                             "\npress Race.PauseButton\npress Race.PauseMenu.Restart\nframes 2\n"),
              0)
        << out.str() << err.str();
    engine::SceneObject* car = game.engine().scene()->registry().object("TandemCar");
    ASSERT_NE(car, nullptr);
    auto* controller = car->getComponent<vehicle::VehicleController>();
    ASSERT_NE(controller, nullptr);
    float front = -1e9f, back = 1e9f;
    for (vehicle::WheelCollider* w : controller->wheels()) {
      front = std::max(front, w->object().transform().localPosition().z);
      back = std::min(back, w->object().transform().localPosition().z);
    }
    EXPECT_NEAR(front - back, scenes::models::carShape(c.otherModel).wheelbase, 1e-3f);
  }
}

TEST_F(Tandem, TouchingTheOtherCarFailsTheRun) {
  app::Game game(store, scenes::gameScenes());
  ASSERT_TRUE(game.start());
  app::ScriptRunner runner(game, out, err);
  // The script stops after the start; the other car is then sent into the player's car.
  bool rammed = false;
  // The stop check serves as a hook into the running scene: it returns false on every path, so it
  // does not end the script itself.
  runner.setStopCheck([&] {
    auto* scene = game.engine().scene();
    // `rammed` makes this happen once. Without it the other car would be put back behind the
    // player at each check.
    if (rammed || !scene || scene->engine().time().timeSinceSceneLoad < 5) return false;
    for (const auto& o : scene->objects())
      if (auto* t = o->getComponent<race::TandemRun>(); t && t->level && t->level->carScript()) {
        const engine::Transform& player = t->level->carScript()->transform();
        // Seven units behind the player, on the same heading and moving forward at 15, the car
        // reaches a standing player in about 7 / 15 = 0.47 s, well within the script's remaining
        // seconds.
        t->other->transform().setPosition(player.position() - player.forward() * 7.0f);
        t->other->transform().setRotation(player.rotation());
        t->other->rigidBody()->setVelocity(player.forward() * 15.0f);
        rammed = true;
      }
    return false;
  });
  ASSERT_EQ(runner.runText(std::string(kStart) + R"(
seconds 8
text LevelManager.FinishText
field LevelManager.IsFinished
)"),
            0)
      << out.str() << err.str();
  // Without this a run that failed for another reason would pass the checks below.
  ASSERT_TRUE(rammed);
  auto v = app::lastPrintedValues(out.str());
  EXPECT_EQ(v["LevelManager.FinishText"], "FAIL!");
  EXPECT_EQ(v["LevelManager.IsFinished"], "true");
}

}  // namespace
}  // namespace cs::test
