// The kept best runs: better runs replace worse ones, an unreadable file is set aside and counts
// as none, and a write killed half way leaves the old run or the new one, never a broken file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "runs/ghost_library.h"

namespace cs::runs {
namespace {

namespace fs = std::filesystem;

// Checks a store that keeps one best run per course, mode and car as files in a ghosts folder. The
// fixture gives the process its own temporary folder, emptied before each test and removed after
// it, and run() makes runs that share one key, so the score decides between them. Runs go in
// through offer() and come back through best(); damage is done directly to the file or by killing
// a process in the middle of its work.
class GhostLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("cs-ghosts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The steps argument sets the size of the file; the kill test asks for 20000 so that a write
  // takes longer.
  static GhostRun run(int score, size_t steps = 200) {
    GhostRun r;
    r.level = 1;
    r.map = 2;
    r.mode = 0;
    r.carId = 3;
    r.stepSeconds = 1.0f / 120;
    r.inputs.assign(steps, GhostInput{1, 0, 0.25f, 0});
    r.score = score;
    r.timeSeconds = 60;
    return r;
  }
  fs::path dir;
};

TEST_F(GhostLibraryTest, KeepsOnlyTheBestRunPerCourseModeAndCar) {
  GhostLibrary lib(dir.string());
  EXPECT_FALSE(lib.best(1, 2, 0, 3));
  EXPECT_TRUE(lib.offer(run(500)));
  EXPECT_FALSE(lib.offer(run(400)));
  EXPECT_EQ(lib.best(1, 2, 0, 3)->score, 500);
  EXPECT_TRUE(lib.offer(run(900)));
  EXPECT_EQ(lib.best(1, 2, 0, 3)->score, 900);
  EXPECT_FALSE(lib.best(1, 2, 0, 4)) << "another car has its own best";
  // Owner-only access: the mask drops the other mode bits, and any group or other permission would
  // make the comparison fail.
  EXPECT_EQ(fs::status(dir / "ghosts").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(GhostLibraryTest, AnUnreadableFileIsSetAsideWithALogLineAndANewRunIsKept) {
  GhostLibrary lib(dir.string());
  ASSERT_TRUE(lib.offer(run(500)));
  const std::string path = lib.pathFor(1, 2, 0, 3);
  fs::resize_file(path, fs::file_size(path) / 2);
  // Has to exist before best() runs, since that call writes the line it should catch.
  log::Capture logged;
  EXPECT_FALSE(lib.best(1, 2, 0, 3));
  EXPECT_TRUE(logged.contains("set aside as"));
  EXPECT_FALSE(fs::exists(path));
  int asideFiles = 0;
  for (const auto& e : fs::directory_iterator(dir / "ghosts"))
    asideFiles += e.path().filename().string().find(".unreadable-") != std::string::npos;
  EXPECT_EQ(asideFiles, 1);
  EXPECT_TRUE(lib.offer(run(100)));
  // 100 is below the lost 500, so the file set aside no longer competes with new runs.
  EXPECT_EQ(lib.best(1, 2, 0, 3)->score, 100);
}

TEST_F(GhostLibraryTest, AFileForAnotherCourseInThisNameIsNotDriven) {
  GhostLibrary lib(dir.string());
  GhostRun other = run(700);
  other.map = 0;
  // No offer has been made in this test, so the folder may not exist and the stream below would
  // fail to open.
  fs::create_directories(dir / "ghosts");
  const auto bytes = encodeGhostRun(other);
  std::ofstream(lib.pathFor(1, 2, 0, 3), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // The bytes are a valid run, but for map 0 under the name for map 2, so the contents must be
  // compared with the key asked for.
  EXPECT_FALSE(lib.best(1, 2, 0, 3));
}

TEST_F(GhostLibraryTest, AWriterKilledAtAnyMomentLeavesAReadableRun) {
  GhostLibrary lib(dir.string());
  // With a whole run stored before the first kill, best() has something to return however early
  // the child dies.
  ASSERT_TRUE(lib.offer(run(1, 20000)));
  for (int kill = 0; kill < 20; ++kill) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Rising scores let offers replace the file again and again. The loop has no exit, so the
      // child never runs on into the rest of the test; only the signal ends it.
      for (int score = 2;; ++score) GhostLibrary(dir.string()).offer(run(score, 20000));
    }
    ::usleep(2000 + 1500 * kill);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for by now, so nothing writes while this reads. The delay before
    // the kill grows from 2 ms to 30.5 ms over the rounds, to hit different moments.
    auto kept = lib.best(1, 2, 0, 3);
    ASSERT_TRUE(kept) << "after kill " << kill;
    EXPECT_EQ(kept->inputs.size(), 20000u);
  }
}

}  // namespace
}  // namespace cs::runs
