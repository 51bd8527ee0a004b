// What the player sees when the save is in trouble: a restored save and a full disk are told on
// screen by the notice over every scene, and the data folder is the player's alone.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "platform/core/log.h"
#include "platform/store/save_guard.h"

namespace cs::app {
namespace {

namespace fs = std::filesystem;

struct SaveNotice : ::testing::Test {
  fs::path dir;
  std::ostringstream out, err;

  void SetUp() override {
    log::setStderr(false);
    dir = fs::temp_directory_path() /
          ("cs-notice-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    log::closeFile();
    log::setStderr(true);
    fs::remove_all(dir);
  }
  int run(const std::string& script) {
    out.str({});
    err.str({});
    std::istringstream in(script);
    return runProgram({"--headless", "--data-dir", (dir / "data").string(), "--script", "-"}, in,
                      out, err);
  }
  std::string save() const { return (dir / "data" / "preferences.sqlite").string(); }
};

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST_F(SaveNotice, ARestoredSaveIsShownAndAMissingCopyStopsStartUp) {
  ASSERT_EQ(run("frames 2\nset-pref int Marker 41\nframes 1\n"), 0) << err.str();
  EXPECT_EQ(modeOf(dir / "data"), 0700u);
  for (const char* f : {"preferences.sqlite", "preferences.sqlite.good", "countersteer.log"}) {
    EXPECT_EQ(modeOf(dir / "data" / f), 0600u) << f;
  }
  ASSERT_EQ(run("expect-visible Notice.Panel false\n"), 0) << out.str();

  // Cut short: the copy of the last clean quit comes back, and the player is told.
  std::string bytes;
  {
    std::ifstream in(save(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(save(), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  ASSERT_EQ(run("pref Marker\nexpect-visible Notice.Panel true\ntext Notice.Text\n"
                "press Notice.OK\nexpect-visible Notice.Panel false\n"),
            0)
      << out.str() << err.str();
  EXPECT_NE(out.str().find("Marker=41"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("restored from the last good copy"), std::string::npos) << out.str();

  // Damaged with no good copy: a clear exit, the file left for a look.
  fs::remove(store::goodCopyPath(save()));
  std::ofstream(save(), std::ios::binary | std::ios::trunc) << bytes.substr(0, 3000);
  EXPECT_EQ(run("frames 1\n"), 1);
  EXPECT_NE(err.str().find("no good copy"), std::string::npos) << err.str();
  EXPECT_EQ(fs::file_size(save()), 3000u);
}

TEST_F(SaveNotice, AFullDiskIsShownAndTheGamePlaysOn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
  fs::create_directories(dir / "data");
  if (mount("tmpfs", (dir / "data").c_str(), "tmpfs", 0, "size=512k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  struct Unmount {
    fs::path p;
    ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
  } unmount{dir / "data"};
  ASSERT_EQ(run("frames 2\n"), 0) << err.str();
  // Room for the game to open its save (the shared-memory and log files), not for a session.
  std::ofstream(dir / "data" / "room", std::ios::binary) << std::string(96 * 1024, 'r');
  {
    std::ofstream filler(dir / "data" / "filler", std::ios::binary);
    std::string block(4096, 'x');
    while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
    }
  }
  fs::remove(dir / "data" / "room");
  std::string script = "frames 2\n";
  for (int i = 0; i < 60; ++i) {
    script += "set-pref string Big" + std::to_string(i) + " " + std::string(3000, 'b') + "\n";
  }
  script +=
      "frames 3\nexpect-visible Notice.Panel true\ntext Notice.Text\n"
      "press garage.shop\npress shop.next\nframes 2\ntext Menu.menuGUI.VehicleName\n";
  // The quit cannot write either: the program says so and fails.
  EXPECT_EQ(run(script), 1) << out.str();
  EXPECT_NE(out.str().find("Notice.Text=The disk is full"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Menu.menuGUI.VehicleName="), std::string::npos) << out.str();
  EXPECT_NE(err.str().find("could not be written"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace cs::app
