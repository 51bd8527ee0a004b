// Leaderboard and ghost costs. Verifying a submitted 60-second run on the server: the game
// program started on it in a bounded child (what the server does) and, for comparison, the
// same replay in this process. And a whole race frame (physics included) with the ghost and
// the tandem's AI car against a plain one, in one loop so both see the same machine load.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/autopilot.h"
#include "profile/save_record.h"
#include "race/level_manager.h"
#include "race/tandem_run.h"
#include "run_verifier.h"
#include "runs/ghost_library.h"
#include "scenes/race/race_scene.h"
#include "scenes/run_replay.h"
#include "scenes/scene_catalog.h"

namespace {

// A faithful 60-second time attack: throttle on, the steering weaving, as its tape keeps it.
cs::runs::GhostRun minuteRun() {
  cs::runs::GhostRun run;
  run.mode = 1;
  run.tuning = {{"LvlType", "i:1"}, {"MapNum", "i:0"}, {"TimeSave", "f:60"}};
  run.stepSeconds = 1.0f / 60;
  for (int i = 0; i < 60 * 70; ++i) {
    run.inputs.push_back({0.8f, 0, 0.6f * std::sin(static_cast<float>(i) * 0.01f), 0});
    run.frameSeconds.push_back(1.0f / 60);
  }
  cs::scenes::ReplayOutcome driven = cs::scenes::replayRun(run, {.keepPoses = true});
  run.score = driven.score;
  run.finalPosition = driven.finalPosition;
  run.finalRotation = driven.finalRotation;
  run.inputs.resize(driven.poses.size());
  return run;
}

void BM_VerifyMinuteRunInAChild(benchmark::State& state) {
  cs::log::setStderr(false);
  const auto bytes = cs::runs::encodeGhostRun(minuteRun());
  cs::server::RunVerifier verifier({COUNTERSTEER_GAME_BIN});
  for (auto _ : state) {
    cs::server::Verdict v = verifier.verify(bytes);
    if (v.kind != cs::server::Verdict::Kind::Reproduced) state.SkipWithError("not reproduced");
  }
  state.counters["run_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_VerifyMinuteRunInAChild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ReplayMinuteRunInProcess(benchmark::State& state) {
  cs::log::setStderr(false);
  const cs::runs::GhostRun run = minuteRun();
  for (auto _ : state) benchmark::DoNotOptimize(cs::scenes::replayRun(run).reproduces);
}
BENCHMARK(BM_ReplayMinuteRunInProcess)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A running time attack, with or without the ghost and the tandem's AI car.
struct Race {
  Race(bool ghost, bool leader, const cs::runs::GhostRun& kept) {
    cs::log::setStderr(false);
    store.setString("SVbytes", cs::svBytesOf(cs::GarageSave{6000, 1, 0, 1, 4, {0}}));
    store.setInt("LvlType", 1);
    store.setFloat("TimeSave", 600);
    dir = std::filesystem::temp_directory_path() /
          ("cs-bench-ghost-" + std::to_string(::getpid()) + "-" + std::to_string(ghost));
    if (leader) store.setInt(cs::race::kTandemKey, 1);
    if (ghost) {
      cs::runs::GhostLibrary(dir.string()).offer(kept);
      engine.app().setDataDir(dir.string());
    }
    const cs::scenes::SceneCatalog catalog = cs::scenes::gameScenes();
    engine.setSceneBuilder([catalog](int n, cs::engine::Scene& s) { return catalog.build(n, s); });
    engine.loadSceneNow(1);
    cs::vehicle::setAutopilot(*engine.scene(), true);
    for (int i = 0; i < 60 * 8; ++i) engine.runFrame(1.0f / 60.0f);
  }
  ~Race() { std::filesystem::remove_all(dir); }
  cs::store::MemoryStore store;
  cs::engine::Engine engine{store};
  std::filesystem::path dir;
};

void BM_RaceFrameGhostAndLeaderAgainstPlain(benchmark::State& state) {
  const cs::runs::GhostRun kept = minuteRun();
  // Plain, ghost alone, lead car alone, both: what each adds to a frame.
  Race plain(false, false, kept), ghost(true, false, kept), leader(false, true, kept),
      both(true, true, kept);
  Race* races[] = {&plain, &ghost, &leader, &both};
  double ns[4] = {0, 0, 0, 0};
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      races[i]->engine.runFrame(1.0f / 60.0f);
      ns[i] +=
          std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_us"] = ns[0] / n / 1000;
  state.counters["ghost_us"] = ns[1] / n / 1000;
  state.counters["leader_us"] = ns[2] / n / 1000;
  state.counters["ghost_leader_us"] = ns[3] / n / 1000;
  state.counters["ratio"] = ns[3] / ns[0];
}
BENCHMARK(BM_RaceFrameGhostAndLeaderAgainstPlain)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

// Starting a time attack (scene built, first frame run) with a kept ghost against without one,
// in one loop. The ghost's replay is driven alongside the race now; before, the whole kept run
// was driven at the start, which is what the third figure costs.
void BM_RaceStartWithKeptGhost(benchmark::State& state) {
  cs::log::setStderr(false);
  const auto dir =
      std::filesystem::temp_directory_path() / ("cs-bench-start-" + std::to_string(::getpid()));
  const cs::runs::GhostRun kept = minuteRun();
  cs::runs::GhostLibrary(dir.string()).offer(kept);
  const cs::scenes::SceneCatalog catalog = cs::scenes::gameScenes();
  auto start = [&](bool ghost) {
    cs::store::MemoryStore store;
    store.setString("SVbytes", cs::svBytesOf(cs::GarageSave{6000, 1, 0, 1, 4, {0}}));
    store.setInt("LvlType", 1);
    store.setFloat("TimeSave", 60);
    cs::engine::Engine engine{store};
    if (ghost) engine.app().setDataDir(dir.string());
    engine.setSceneBuilder([&catalog](int n, cs::engine::Scene& s) { return catalog.build(n, s); });
    const auto t0 = std::chrono::steady_clock::now();
    engine.loadSceneNow(1);
    engine.runFrame(1.0f / 60.0f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  double plainMs = 0, ghostMs = 0, upFrontMs = 0;
  for (auto _ : state) {
    plainMs += start(false);
    ghostMs += start(true);
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(cs::scenes::replayRun(kept, {.keepPoses = true}).poses.size());
    upFrontMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  std::filesystem::remove_all(dir);
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plainMs / n;
  state.counters["with_ghost_ms"] = ghostMs / n;
  state.counters["whole_ghost_replay_ms"] = upFrontMs / n;
}
BENCHMARK(BM_RaceStartWithKeptGhost)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

}  // namespace
