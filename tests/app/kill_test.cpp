// The whole game killed with SIGKILL after every line of a buy/tune/race script and at random
// moments: after each kill the save opens and the profile adds up. Every owned car and part is
// paid for, and the coins are the start minus what is owned plus the reward of a finished race.
// COUNTERSTEER_KILL_BIN runs another build of the program under the same checks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "profile/pref_keys.h"
#include "profile/save_record.h"
#include "scenes/content/catalog_content.h"

namespace cs::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int32_t kStartCoins = 100000;

const char* const kScript[] = {
    "frames 2",
    "set-pref float TimeSave 12",
    "press garage.shop",
    "press shop.next",
    "press shop.buy",
    "frames 5",
    "text Menu.CoinsText",
    "press shop.bought.stay",
    "press shop.back",
    "frames 3",
    "press garage.nextCar",
    "press Menu.menuGUI.customizeVehicle",
    "press tuning.tab.spoiler",
    "call Menu.NextSpoiler 1",
    "press Menu.menuGUI.CustomizationMenu.SpoilerBuyButton",
    "frames 5",
    "text Menu.CoinsText",
    "press tuning.back",
    "frames 3",
    "call Menu_Settings.SetLevelType 1",
    "call Menu_Settings.SetMapNumber 0",
    "press garage.race",
    "press level.0",
    "press level.start",
    "frames 2",
    "autopilot on",
    "seconds 20",
    "field LevelManager.CoinsPlus",
    "press Race.Results.Garage",
    "frames 2",
    "press garage.shop",
    "press shop.next",
    "press shop.next",
    "press shop.buy",
    "frames 3",
    "text Menu.CoinsText",
    "press shop.bought.stay",
    "press shop.back",
    "frames 5",
};
constexpr int kLines = int(std::size(kScript));

std::string program() {
  const char* other = std::getenv("COUNTERSTEER_KILL_BIN");
  return other && *other ? other : COUNTERSTEER_BIN;
}

struct GameRun {
  std::string out;
  bool killed = false;
  int exitCode = -1;
};

// Runs the game on `dir` with script lines fed through a pipe. With `markerAfter` >= 0 the first
// lines are fed, then a `scene` line; the child is killed once its answer shows they all ran.
// Otherwise every line is fed and the child killed after `delay` (or left to finish).
GameRun runGame(const std::string& dir, int markerAfter, Clock::duration delay, bool kill) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1], devnull}) close(fd);
    std::string bin = program();
    execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", dir.c_str(), "--script", "-",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  std::string feed;
  int lines = markerAfter >= 0 ? markerAfter : kLines;
  for (int i = 0; i < lines; ++i) feed += std::string(kScript[i]) + "\n";
  if (markerAfter >= 0) feed += "scene\n";
  // The script is small enough for the pipe's buffer.
  ssize_t written = write(in[1], feed.data(), feed.size());
  (void)written;
  if (markerAfter < 0 && !kill) close(in[1]);

  GameRun run;
  auto deadline = Clock::now() + (markerAfter >= 0 ? std::chrono::seconds(60) : delay);
  while (Clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 1) > 0) {
      char buf[4096];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      run.out.append(buf, size_t(n));
    }
    if (markerAfter >= 0 && run.out.find("scene=") != std::string::npos) break;
  }
  if (kill) ::kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) run.out.append(buf, size_t(n));
  close(out[0]);
  if (markerAfter >= 0 || kill) close(in[1]);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

// The reward the race printed before the player left it, when it got that far.
std::optional<int32_t> printedReward(const std::string& out) {
  const std::string tag = "LevelManager.CoinsPlus=";
  size_t at = out.find(tag);
  if (at == std::string::npos) return std::nullopt;
  return std::stoi(out.substr(at + tag.size()));
}

// Empty when the save adds up; else what is wrong.
std::string checkProfile(const std::string& dir, const std::string& out) {
  std::string error;
  auto store = store::SqliteStore::open(dir + "/preferences.sqlite", &error);
  if (!store) return "the save does not open: " + error;
  GarageSave rec;
  if (!readSvBytes(store->getString(keys::SVbytes), rec, error)) return "no readable profile";

  const auto& catalog = scenes::content::gameCatalog();
  int cars = std::max(1, store->getInt(keys::PlayerCars, 1));
  int64_t costs = 0;
  for (int slot = 0; slot < cars; ++slot) {
    int position = store->getInt(keys::boughtCar(slot));
    if (position < 0 || position >= int(catalog.cars.size())) return "a slot without a car";
    const auto& car = catalog.cars[size_t(position)];
    if (slot > 0) costs += car.price;
    for (const auto& o : car.Spoiler) {
      if (store->getInt(keys::boughtSpoiler(slot, o.id)) != 0) costs += o.Price;
    }
  }
  int64_t base = kStartCoins - costs;
  std::optional<int32_t> reward = printedReward(out);
  if (rec.Coins == base || (reward && rec.Coins == base + *reward)) return {};
  std::ostringstream why;
  why << "coins " << rec.Coins << " with " << cars << " cars and " << costs << " spent (expected "
      << base << (reward ? " or " + std::to_string(base + *reward) : "") << ")";
  return why.str();
}

struct KillFixture : ::testing::Test {
  fs::path root;
  std::string seed;

  void SetUp() override {
    root = fs::temp_directory_path() / ("cs-kill-" + std::to_string(getpid()));
    fs::remove_all(root);
    seed = (root / "seed").string();
    fs::create_directories(seed);
    std::string error;
    auto store = store::SqliteStore::open(seed + "/preferences.sqlite", &error);
    ASSERT_NE(store, nullptr) << error;
    store->setString(keys::SVbytes, svBytesOf(GarageSave{kStartCoins, 1, 0, 1, 4, {0}}));
    store->commit();
  }
  void TearDown() override { fs::remove_all(root); }

  std::string freshCopy(int round) {
    fs::path d = root / ("round" + std::to_string(round));
    fs::remove_all(d);
    fs::copy(seed, d, fs::copy_options::recursive);
    return d.string();
  }
};

TEST_F(KillFixture, TheProfileAddsUpAfterEveryKill) {
#if defined(__SANITIZE_ADDRESS__)
  // A hundred runs of the sanitizer build's game, races included, take longer than a test may;
  // the release build runs this, and the script fuzzing runs the game under the sanitizers.
  GTEST_SKIP() << "run by the release build";
#endif
  // The whole script first: it runs, buys two cars and a spoiler and finishes a race.
  auto started = Clock::now();
  GameRun whole = runGame(freshCopy(0), -1, std::chrono::seconds(120), false);
  auto took = Clock::now() - started;
  ASSERT_EQ(whole.exitCode, 0) << whole.out;
  ASSERT_TRUE(printedReward(whole.out)) << whole.out;
  ASSERT_EQ(checkProfile((root / "round0").string(), whole.out), "");

  int kills = 0, inconsistent = 0, round = 1;
  std::string firstFault;
  auto check = [&](const GameRun& run, const std::string& dir, const std::string& when) {
    ++kills;
    std::string fault = checkProfile(dir, run.out);
    if (fault.empty()) return;
    ++inconsistent;
    if (firstFault.empty()) firstFault = when + ": " + fault;
  };
  // After every line: the lines before it ran, the child waits for the next one.
  for (int line = 0; line <= kLines; ++line, ++round) {
    std::string dir = freshCopy(round);
    GameRun run = runGame(dir, line, {}, true);
    ASSERT_TRUE(run.killed);
    check(run, dir, "after line " + std::to_string(line));
  }
  // At random moments of a whole run, frames and start-up included.
  const unsigned rngSeed = std::random_device{}();
  std::mt19937 rng(rngSeed);
  auto span = std::chrono::duration_cast<std::chrono::microseconds>(took);
  std::uniform_int_distribution<long> delayUs(0, std::max<long>(1000, long(span.count())));
  for (int i = 0; i < 80; ++i, ++round) {
    std::string dir = freshCopy(round);
    auto delay = std::chrono::microseconds(delayUs(rng));
    GameRun run = runGame(dir, -1, delay, true);
    check(run, dir,
          "at " + std::to_string(delay.count()) + " us (seed " + std::to_string(rngSeed) + ")");
    fs::remove_all(dir);
  }
  std::printf("kill test: %d kills, %d with a profile that does not add up\n", kills, inconsistent);
  EXPECT_GE(kills, 100);
  EXPECT_EQ(inconsistent, 0) << "first: " << firstFault;
}

}  // namespace
}  // namespace cs::app
