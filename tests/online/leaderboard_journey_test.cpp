// Leaderboards end to end over loopback HTTPS against the countersteer-server program with its
// run verifier: a logged-in player's new best run goes to the server, which drives it again
// before it ranks it, and the board reads the same from a second device's data folder.

#if defined(COUNTERSTEER_SERVER_BIN) && defined(COUNTERSTEER_GAME_BIN)

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "device.h"
#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/vehicle/autopilot.h"
#include "server_process.h"

namespace cs::test {
namespace {

class LeaderboardJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("cs-boards-" + std::to_string(::getpid())))
              .string();
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(ServerProcess::makeCert(dir + "/cert", error)) << error;
    ASSERT_TRUE(server.start(dir + "/cert", {"--auto-confirm", "--verifier", COUNTERSTEER_GAME_BIN},
                             dir + "/server.log", error))
        << error;
  }
  void TearDown() override {
    server.stop();
    std::filesystem::remove_all(dir);
  }
  void startDevice(Device& d) { d.start(server.url(), server.url(), dir + "/cert/cert.pem"); }
  // Headless frames at the game's own pace, for the race (no request waits on them).
  static void race(Device& d, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) d.game().engine().runFrame(1.0f / 60);
  }

  std::string dir;
  ServerProcess server;
};

TEST_F(LeaderboardJourney, ANewBestIsVerifiedRankedAndShownOnAnotherDevice) {
  log::Capture logs;
  Device a(dir + "/phone", true);
  startDevice(a);
  a.type("DBmanager.LoginText", "sider");
  a.type("DBmanager.PasswordText", "Sl1de&go");
  a.type("DBmanager.MailText", "sider@example.test");
  a.press("DBmanager.RegisterButton");
  ASSERT_TRUE(a.settle());
  startDevice(a);
  a.type("DBmanager.LoginAccountText", "sider");
  a.type("DBmanager.PasswordAccountText", "Sl1de&go");
  a.press("DBmanager.LoginButton");
  ASSERT_TRUE(a.settle());
  ASSERT_EQ(a.field("DBmanager.IsLogIn"), "true");

  // A time attack on level 1, track 2, driven by the AI to the results.
  a.prefs().setFloat("TimeSave", 10);
  a.press("garage.race");
  a.press("setup.open");
  a.press("setup.mode.1");
  a.press("setup.map.1");
  a.press("setup.close");
  a.press("level.0");
  a.press("level.start");
  race(a, 0.1f);
  ASSERT_TRUE(vehicle::setAutopilot(*a.game().engine().scene(), true));
  race(a, 25);
  ASSERT_TRUE(a.visible("LevelManager.ResultsPanel"));
  ASSERT_TRUE(a.settle());
  EXPECT_TRUE(logs.contains("leaderboard: Accepted 1")) << "the server drove the run again";
  EXPECT_TRUE(std::filesystem::exists(a.dataDir() + "/ghosts/level0-map1-mode1-car0.run"));
  const std::string score = a.text("LevelManager.scoretext");
  a.stop();

  // Another device, with no account, reads the board of that course and mode.
  Device b(dir + "/tablet", true);
  startDevice(b);
  b.press("garage.race");
  b.press("setup.open");
  b.press("setup.mode.1");
  b.press("setup.map.1");
  b.press("setup.board");
  ASSERT_TRUE(b.settle());
  EXPECT_EQ(b.text("board.row.0").rfind("1. sider  ", 0), 0u) << b.text("board.row.0");
  EXPECT_EQ(b.text("board.row.0"), "1. sider  " + score.substr(0, score.find(' ')));
  EXPECT_EQ(b.text("board.status"), "LOG IN (ACCOUNT) TO PUT YOUR RUNS ON THE BOARD");
}

}  // namespace
}  // namespace cs::test

#endif
