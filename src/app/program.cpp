/*
 * Runs the program from command line to exit status. Options that need no game are answered first,
 * then the window and the script are checked, and only then are the data folder, log and save
 * opened. The game plays inside its own block, driven by a script or by plain frames, with a
 * window or without. Once it is gone the save is flushed and then copied. Quit signals only set a
 * flag, which the loops here and in the script runner poll.
 */
#include "app/program.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/game.h"
#include "app/notice_overlay.h"
#include "app/options.h"
#include "app/quit_signal.h"
#include "app/script_runner.h"
#include "app/window_main.h"
#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/store/data_dir.h"
#include "platform/store/save_guard.h"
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
  // A negative count means no limit, and 0 runs no frame at all. With frames = 3 the loop runs for
  // n = 0, 1 and 2.
  for (long n = 0; e.running() && !quitSignalled() && (frames < 0 || n < frames); ++n) {
    e.runFrame(Game::kDefaultFrameTime);
    if (frames >= 0) continue;  // counted runs go as fast as they can
    // The deadline moves on from the previous deadline, not from the current time, so a slow frame
    // shortens the next sleep and the average rate holds.
    next += std::chrono::duration_cast<Clock::duration>(step);
    std::this_thread::sleep_until(next);
  }
  // Reached from each way out of the loop, so a signal or a used-up frame count also goes through
  // the engine's quit.
  e.requestQuit();
  if (quitSignalled()) log::info("Stopped by signal ", quitSignalNumber());
  return 0;
}

// The data folder's files are the player's alone; earlier versions made them readable to all.
void keepFilesPrivate(const std::string& dataDir) {
  std::error_code ec;
  // With `ec`, a folder that cannot be opened gives an empty range instead of an exception.
  // Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
    if (entry.is_regular_file(ec)) chmod(entry.path().c_str(), 0600);
  }
}

// How often the last good copy of the save is refreshed during play.
constexpr std::chrono::seconds kGoodCopyEvery{300};

// Drives a run file again without a window or a data folder: what a leaderboard asks.
int verifyRunFile(const std::string& path, std::ostream& out, std::ostream& err) {
  // Keeps log lines from mixing with the report.
  log::setStderr(false);
  std::string why;
  std::optional<cs::runs::GhostRun> run;
  // Reads at most 16 MiB (16 << 20 bytes). A failed read and a failed decode both leave `run`
  // empty, so the one check below handles both.
  if (auto bytes = files::readBounded(path, 16u << 20, &why))
    run = cs::runs::decodeGhostRun(*bytes, &why);
  if (!run) {
    err << "countersteer: the run " << path << " is unreadable: " << why << '\n';
    return 2;
  }
  // Three exit statuses follow: 2 for an unreadable file, 1 for a replay that did not run or came
  // out different, 0 for one that reproduces.
  scenes::ReplayOutcome again = scenes::replayRun(*run);
  if (!again.ran) {
    out << "run=differs\nreason=" << again.why << '\n';
    return 1;
  }
  // `score` is what the replay reached, `claimed` is what the file says.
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

  // Comes before the window check and the data folder, so verifying a run needs neither.
  if (!opts.verifyRun.empty()) return verifyRunFile(opts.verifyRun, out, err);

  if (!opts.headless && !windowAvailable()) {
    err << "countersteer: this build has no window frontend yet; run with --headless\n";
    return 2;
  }
  // The script is checked before anything touches the data folder.
  std::ifstream scriptFile;
  // "-" opens nothing here; that script is read from `in` further down.
  if (!opts.script.empty() && opts.script != "-") {
    scriptFile.open(opts.script);
    if (!scriptFile) {
      err << "countersteer: cannot read the script " << opts.script << '\n';
      return 2;
    }
  }

  if (opts.dataDir.empty()) opts.dataDir = store::defaultDataDir();
  // Everything the game creates (folder, save, log, settings) is the player's alone.
  umask(077);
  // Must follow umask: the mask strips the group and other bits from the mode of a folder created
  // here.
  if (!store::ensureDir(opts.dataDir, &why)) {
    err << "countersteer: cannot use the data folder " << opts.dataDir << ": " << why << '\n';
    return 1;
  }
  if (!log::openFile(opts.dataDir)) {
    log::warn("The log file cannot be opened in ", opts.dataDir,
              "; logging to standard error only");
  }
  // The mask affects new files only, so files already in the folder get their mode changed here,
  // before the save is opened.
  keepFilesPrivate(opts.dataDir);
  const std::string storeFile = store::storePath(opts.dataDir);
  store::OpenedSave opened = store::openSave(storeFile);
  if (!opened.store) {
    // The store's reason names the file already.
    err << "countersteer: "
        << (opened.error.empty() ? "cannot open the preference store " + storeFile : opened.error)
        << '\n';
    return 1;
  }
  std::unique_ptr<store::SqliteStore> prefs = std::move(opened.store);
  prefs->keepCopy(store::goodCopyPath(storeFile), kGoodCopyEvery);
  log::info("Countersteer ", COUNTERSTEER_VERSION, " started; data in ", opts.dataDir);

  // Installed before the game is built, so from here on SIGTERM and SIGINT set the flag instead of
  // killing the process before the final flush.
  installQuitSignals();
  int status = 0;
  {
    // The block destroys the game before the flush below, so preferences it sets while closing are
    // still written. `prefs` is declared outside because the game and the save-problem callback
    // both refer to it.
    Game game(*prefs, scenes::gameScenes(), opts);
    if (!opened.notice.empty()) game.notices().post("save.restored", opened.notice);
    game.setSaveProblem([&prefs] {
      return prefs->writeFailing() ? saveProblemText(prefs->writeError()) : std::string();
    });
    if (!game.start()) {
      err << "countersteer: the game has no garage scene\n";
      return 1;
    }
    if (opts.script.empty()) {
      status = opts.headless ? runUnscripted(game, opts.frames) : runWindowed(game);
    } else {
      ScriptRunner runner(game, out, err);
      runner.setStopCheck(quitSignalled);
      std::istream& script = opts.script == "-" ? in : scriptFile;
      status = opts.headless ? runner.run(script)
                             : runScriptInWindow(game, [&] { return runner.run(script); });
      if (quitSignalled()) log::info("Stopped by signal ", quitSignalNumber());
    }
  }
  // A clean quit: the save is written and becomes the last good copy.
  if (!prefs->flush()) {
    err << "countersteer: the save could not be written (" << prefs->writeError()
        << "); the progress since it last could is lost\n";
    return status == 0 ? 1 : status;
  }
  // The save itself is already written, so a failed copy is only logged.
  if (!prefs->writeCopy(store::goodCopyPath(storeFile), &why)) log::warn("Preference store: ", why);
  return status;
}

}  // namespace cs::app
