// Kills a writing process at random moments: every frame it completed must survive, in a file
// that passes SQLite's integrity check, and no frame may be half there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "frame_writes.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace cs::store {
namespace {

struct ChildRun {
  bool killed = false;
  int32_t lastReported = -1;
  bool reported = false;
};

// Starts the writer, lets it run for `delay`, kills it and reads every frame it reported.
ChildRun writeAndKill(const std::string& path, int32_t firstFrame,
                      std::chrono::microseconds delay) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::string first = std::to_string(firstFrame);
    execl(STORE_CRASH_CHILD, STORE_CRASH_CHILD, path.c_str(), first.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  ChildRun run;
  std::string pending;
  auto drain = [&] {
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) pending.append(buf, static_cast<size_t>(n));
    for (; pending.size() >= 4; pending.erase(0, 4)) {
      std::memcpy(&run.lastReported, pending.data(), 4);
      run.reported = true;
    }
  };
  auto deadline = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < deadline) {
    drain();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  fcntl(fds[0], F_SETFL, 0);
  drain();
  close(fds[0]);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return run;
}

void expectSameEntries(const PreferenceStore& actual, const PreferenceStore& expected) {
  auto a = actual.entries();
  auto e = expected.entries();
  ASSERT_EQ(a.size(), e.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].key, e[i].key);
    ASSERT_EQ(a[i].type, e[i].type) << a[i].key;
    ASSERT_EQ(a[i].intValue, e[i].intValue) << a[i].key;
    ASSERT_EQ(a[i].floatValue, e[i].floatValue) << a[i].key;
    ASSERT_EQ(a[i].stringValue, e[i].stringValue) << a[i].key;
  }
}

TEST(SqliteStoreCrash, KeepsEveryCompletedFrameThroughSixtyKills) {
  testing::TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Some kills land while the child is still starting or opening (and checking) the file; the
  // sanitizer build's child needs 15-20 ms to its first frame, more on a busy machine.
  std::uniform_int_distribution<int> delayUs(0, 60'000);

  MemoryStore model;  // what the completed frames stored
  int32_t modelFrame = -1;
  int framesSeen = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ChildRun run = writeAndKill(path, modelFrame + 1, std::chrono::microseconds(delayUs(rng)));
    ASSERT_TRUE(run.killed);

    std::string error;
    auto store = SqliteStore::open(path, &error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(store->integrityOk());
    int32_t stored = store->getInt("frame", -1);
    int32_t confirmed = run.reported ? run.lastReported : modelFrame;
    // The frame after the last report may have committed just before the kill; none later.
    ASSERT_TRUE(stored == confirmed || stored == confirmed + 1)
        << "stored " << stored << ", confirmed " << confirmed;
    for (int32_t f = modelFrame + 1; f <= stored; ++f) crash::writeFrame(model, f);
    framesSeen += stored - modelFrame;
    modelFrame = stored;
    expectSameEntries(*store, model);
  }
  EXPECT_GT(framesSeen, 60);
}

}  // namespace
}  // namespace cs::store
