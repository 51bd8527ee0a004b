/*
 * Checks how settings.json in a data directory becomes a NetSettings, and which values stand when
 * that fails. loadNetSettings takes the directory and reads the file from it; parseNetSettings
 * takes the text itself plus the directory, so malformed input can be tried without touching the
 * disk. A log::Capture set up before the call tells an expected absence, which is silent, from a
 * bad file, which logs a line.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/net/net_settings.h"

namespace cs::net {
namespace {

TEST(NetSettings, MissingFileIsOfflineDefaults) {
  log::Capture logged;
  NetSettings s = loadNetSettings("/nonexistent-countersteer-dir");
  EXPECT_TRUE(s.accountServer.empty());
  EXPECT_TRUE(s.timeServer.empty());
  EXPECT_EQ(s.connectTimeoutS, 5);
  EXPECT_EQ(s.totalTimeoutS, 15);
  EXPECT_TRUE(logged.lines().empty());
}

TEST(NetSettings, ReadsEveryMemberAndResolvesARelativeCaFile) {
  auto dir = std::filesystem::temp_directory_path() / "cs-net-settings-test";
  std::filesystem::create_directories(dir);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before loadNetSettings reads it.
  std::ofstream(dir / "settings.json") << R"({"accountServer": "https://127.0.0.1:8443",
      "timeServer": "https://127.0.0.1:8443", "caFile": "cert.pem", "connectTimeoutS": 2.5,
      "totalTimeoutS": 9, "adGameId": "house"})";
  NetSettings s = loadNetSettings(dir.string());
  EXPECT_EQ(s.accountServer, "https://127.0.0.1:8443");
  EXPECT_EQ(s.timeServer, "https://127.0.0.1:8443");
  EXPECT_EQ(s.caFile, (dir / "cert.pem").string());
  EXPECT_EQ(s.connectTimeoutS, 2.5);
  EXPECT_EQ(s.totalTimeoutS, 9);
  EXPECT_EQ(s.adGameId, "house");
  std::filesystem::remove_all(dir);
}

TEST(NetSettings, ASettingsFileThatIsNoRegularFileIsNotOpened) {
  auto dir = std::filesystem::temp_directory_path() / "cs-net-settings-fifo";
  // mkfifo fails if the path exists, so a FIFO left by an interrupted run has to go first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Opening a FIFO for reading blocks until a writer comes: start-up would hang.
  ASSERT_EQ(mkfifo((dir / "settings.json").c_str(), 0600), 0);
  log::Capture logged;
  NetSettings s = loadNetSettings(dir.string());
  EXPECT_TRUE(s.accountServer.empty());
  EXPECT_TRUE(logged.contains("not a regular file"));
  std::filesystem::remove_all(dir);
}

TEST(NetSettings, BadInputKeepsDefaultsWithALogLine) {
  struct Case {
    const char* json;
    const char* logged;
  };
  // A rejected value falls back to its default and is not clamped: -1 for totalTimeoutS leaves 15,
  // not the nearest limit.
  const Case cases[] = {
      {"{not json", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"accountServer": 5})", "\"accountServer\" has the wrong type"},
      {R"({"totalTimeoutS": -1})", "\"totalTimeoutS\" must be between"},
  };
  for (const Case& c : cases) {
    log::Capture logged;
    NetSettings s = parseNetSettings(c.json, "/data");
    EXPECT_TRUE(s.accountServer.empty()) << c.json;
    EXPECT_EQ(s.totalTimeoutS, 15) << c.json;
    EXPECT_TRUE(logged.contains(c.logged)) << c.json;
  }
  // An absolute path is kept as given and not joined to /data.
  EXPECT_EQ(parseNetSettings(R"({"caFile": "/etc/ca.pem"})", "/data").caFile, "/etc/ca.pem");
}

}  // namespace
}  // namespace cs::net
