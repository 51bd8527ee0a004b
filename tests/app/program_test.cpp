/*
 * Runs the whole program in-process through runProgram, with string streams in place of the
 * terminal, and judges it by exit code, printed text and files left behind. The fixture gives each
 * test its own folder, and runs within a test share state only by passing that folder as
 * --data-dir. The codes expected are 0 for success, 2 for a command line that cannot be used and 1
 * for a run that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "platform/core/log.h"

namespace cs::app {
namespace {

namespace fs = std::filesystem;

struct ProgramFixture : ::testing::Test {
  fs::path dir;
  std::ostringstream out, err;

  void SetUp() override {
    log::setStderr(false);
    // The test's name keeps tests apart. The folder is only removed here, not created, so a test
    // that needs it beforehand makes it itself.
    dir = fs::temp_directory_path() /
          ("cs-program-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    // The log file lies in the data folder, so it is closed before the folder is removed.
    log::closeFile();
    log::setStderr(true);
    fs::remove_all(dir);
  }
  // Clears both streams first, so out and err hold the latest run only. The script text reaches
  // the program as its standard input, which it reads when given --script -.
  int run(std::vector<std::string> args, const std::string& script = {}) {
    out.str({});
    err.str({});
    std::istringstream in(script);
    return runProgram(args, in, out, err);
  }
};

TEST_F(ProgramFixture, HelpVersionAndBadArguments) {
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_NE(out.str().find("--headless"), std::string::npos);
  EXPECT_EQ(run({"--version"}), 0);
  // rfind from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(out.str().rfind("countersteer ", 0), 0u);
  EXPECT_EQ(run({"--nope"}), 2);
  EXPECT_NE(err.str().find("unknown option --nope"), std::string::npos);
  EXPECT_EQ(run({"--headless", "--script", (dir / "missing.txt").string()}), 2);
}

TEST_F(ProgramFixture, PreferencesSurviveBetweenRuns) {
  std::string d = dir.string();
  EXPECT_EQ(run({"--headless", "--data-dir", d, "--script", "-"},
                "set-pref string Nick \"Kei\"\nset-pref float Vol 0.5\nframes 2\n"),
            0)
      << err.str();
  EXPECT_TRUE(fs::exists(dir / "countersteer.log"));
  EXPECT_EQ(run({"--headless", "--data-dir", d, "--script", "-"}, "pref Nick\npref Vol\n"), 0)
      << err.str();
  // Compares the whole output, so any extra line from the second run fails too.
  EXPECT_EQ(out.str(), "Nick=Kei\nVol=0.5\n");
}

TEST_F(ProgramFixture, AStoreThatCannotBeOpenedIsOneClearError) {
  fs::create_directories(dir);
  // Not a store: the program refuses it rather than starting empty, and leaves it as it was.
  std::ofstream(dir / "preferences.sqlite") << "this is not a database, it is a text file......";
  EXPECT_EQ(run({"--headless", "--data-dir", dir.string(), "--script", "-"}, "frames 1\n"), 1);
  // Copied, since the next run clears err.
  const std::string message = err.str();
  EXPECT_NE(message.find("cannot open the preference store"), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

  // A data folder that cannot be made.
  std::ofstream(dir / "file") << "x";
  // The parent here is a regular file, so no folder can be made beneath it.
  EXPECT_EQ(run({"--headless", "--data-dir", (dir / "file" / "sub").string()}), 1);
}

// The README's demo: garage, buy, tune, race with the AI driver, results, back.
TEST_F(ProgramFixture, TheDemoRoundPlaysThrough) {
  std::string script = std::string(COUNTERSTEER_CONTENT_DIR) + "/../demo/round.txt";
  ASSERT_EQ(run({"--headless", "--dev", "--data-dir", dir.string(), "--script", script}), 0)
      << err.str();
  const std::string& o = out.str();
  EXPECT_NE(o.find("Menu.menuGUI.PlayerCarName=Kitsune RS(2/4)"), std::string::npos) << o;
  EXPECT_NE(o.find("LevelManager.ResultsPanel=true"), std::string::npos) << o;
  EXPECT_NE(o.find("scene=0"), std::string::npos) << o;
  EXPECT_EQ(o.find("CarOil1=<absent>"), std::string::npos) << o;
}

TEST_F(ProgramFixture, ExpectationFailureAndHeadlessFrameCount) {
  std::string d = dir.string();
  // A failed expectation ends with 1, unlike the 2 of a missing script file.
  EXPECT_EQ(run({"--headless", "--data-dir", d, "--script", "-"}, "expect Menu.CoinsText Wrong\n"),
            1);
  EXPECT_EQ(run({"--headless", "--data-dir", d, "--frames", "3"}), 0) << err.str();
}

}  // namespace
}  // namespace cs::app
