#include "app/program.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/game.h"
#include "app/options.h"
#include "app/quit_signal.h"
#include "app/script_runner.h"
#include "app/window_main.h"
#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/store/data_dir.h"
#include "platform/store/sqlite_store.h"
#include "runs/ghost_run.h"
#include "scenes/run_replay.h"

namespace cs::app {

namespace {

// Headless without a script: real-time frames until stopped, or `frames` frames.
int runUnscripted(Game& game, int frames) {
  using Clock = std::chrono::steady_clock;
  engine::Engine& e = game.engine();
  const auto step = std::chrono::duration<double>(Game::kDefaultFrameTime);
  auto next = Clock::now();
  for (long n = 0; e.running() && !quitSignalled() && (frames < 0 || n < frames); ++n) {
    e.runFrame(Game::kDefaultFrameTime);
    if (frames >= 0) continue;  // counted runs go as fast as they can
    next += std::chrono::duration_cast<Clock::duration>(step);
    std::this_thread::sleep_until(next);
  }
  e.requestQuit();
  if (quitSignalled()) log::info("Stopped by signal ", quitSignalNumber());
  return 0;
}

// Drives a run file again without a window or a data folder: what a leaderboard asks.
int verifyRunFile(const std::string& path, std::ostream& out, std::ostream& err) {
  log::setStderr(false);
  std::string why;
  std::optional<cs::runs::GhostRun> run;
  if (auto bytes = files::readBounded(path, 16u << 20, &why))
    run = cs::runs::decodeGhostRun(*bytes, &why);
  if (!run) {
    err << "countersteer: the run " << path << " is unreadable: " << why << '\n';
    return 2;
  }
  scenes::ReplayOutcome again = scenes::replayRun(*run);
  if (!again.ran) {
    out << "run=differs\nreason=" << again.why << '\n';
    return 1;
  }
  out << (again.reproduces ? "run=reproduced" : "run=differs") << "\nscore=" << again.score
      << "\nclaimed=" << run->score << "\nlevel=" << run->level << "\nmap=" << run->map
      << "\nmode=" << run->mode << "\ncar=" << run->carId << '\n';
  return again.reproduces ? 0 : 1;
}

}  // namespace

int runProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  Options opts;
  std::string why;
  if (!parseOptions(args, opts, &why)) {
    err << "countersteer: " << why << " (see --help)\n";
    return 2;
  }
  if (opts.help) {
    out << usageText();
    return 0;
  }
  if (opts.version) {
    out << "countersteer " << COUNTERSTEER_VERSION << '\n';
    return 0;
  }

  if (!opts.verifyRun.empty()) return verifyRunFile(opts.verifyRun, out, err);

  if (!opts.headless && !windowAvailable()) {
    err << "countersteer: this build has no window frontend yet; run with --headless\n";
    return 2;
  }
  // The script is checked before anything touches the data folder.
  std::ifstream scriptFile;
  if (!opts.script.empty() && opts.script != "-") {
    scriptFile.open(opts.script);
    if (!scriptFile) {
      err << "countersteer: cannot read the script " << opts.script << '\n';
      return 2;
    }
  }

  if (opts.dataDir.empty()) opts.dataDir = store::defaultDataDir();
  if (!store::ensureDir(opts.dataDir, &why)) {
    err << "countersteer: cannot use the data folder " << opts.dataDir << ": " << why << '\n';
    return 1;
  }
  if (!log::openFile(opts.dataDir)) {
    log::warn("The log file cannot be opened in ", opts.dataDir,
              "; logging to standard error only");
  }
  const std::string storeFile = store::storePath(opts.dataDir);
  std::unique_ptr<store::SqliteStore> prefs = store::SqliteStore::open(storeFile, &why);
  if (!prefs) {
    // The store's reason names the file already.
    err << "countersteer: " << (why.empty() ? "cannot open the preference store " + storeFile : why)
        << '\n';
    return 1;
  }
  log::info("Countersteer ", COUNTERSTEER_VERSION, " started; data in ", opts.dataDir);

  installQuitSignals();
  Game game(*prefs, scenes::gameScenes(), opts);
  if (!game.start()) {
    err << "countersteer: the game has no garage scene\n";
    return 1;
  }
  if (opts.script.empty()) {
    if (!opts.headless) return runWindowed(game);
    return runUnscripted(game, opts.frames);
  }

  ScriptRunner runner(game, out, err);
  runner.setStopCheck(quitSignalled);
  std::istream& script = opts.script == "-" ? in : scriptFile;
  int status = opts.headless ? runner.run(script)
                             : runScriptInWindow(game, [&] { return runner.run(script); });
  if (quitSignalled()) log::info("Stopped by signal ", quitSignalNumber());
  return status;
}

}  // namespace cs::app
