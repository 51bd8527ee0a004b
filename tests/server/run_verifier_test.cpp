// The server's check of a submitted run: the game drives it again in a bounded child process;
// a faithful run is reproduced with its score, a forged score is not, a broken file is
// malformed, and a child that hangs is stopped at the deadline.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "run_verifier.h"
#include "runs/ghost_run.h"
#include "scenes/run_replay.h"

namespace cs::server {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kMemory = 0;  // the sanitizer reserves more address space than any bound
#else
constexpr uint64_t kMemory = 1ull << 30;
#endif

// A short real run: the race scene driven with a fixed throttle for a few seconds; what it
// scored is what the replay computes, so the file's own score is the reproduced one.
cs::runs::GhostRun shortRun() {
  cs::runs::GhostRun run;
  run.level = 0;
  run.map = 0;
  run.mode = 1;
  run.carId = 0;
  run.tuning = {{"LvlType", "i:1"}, {"MapNum", "i:0"}, {"TimeSave", "f:5"}};
  run.stepSeconds = 1.0f / 60;
  run.inputs.assign(60 * 12, cs::runs::GhostInput{1, 0, 0.3f, 0});
  run.frameSeconds.assign(60 * 12, 1.0f / 60);
  return run;
}

class RunVerifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = shortRun();
    scenes::ReplayOutcome driven = scenes::replayRun(run, {.keepPoses = true});
    ASSERT_TRUE(driven.ran) << driven.why;
    run.score = driven.score;
    run.finalPosition = driven.finalPosition;
    run.finalRotation = driven.finalRotation;
    // A faithful file holds the inputs up to the results, as the race's tape does.
    run.inputs.resize(driven.poses.size());
  }
  RunVerifier verifier{{COUNTERSTEER_GAME_BIN, std::chrono::milliseconds(20000), kMemory, 20, 2}};
  cs::runs::GhostRun run;
};

TEST_F(RunVerifierTest, AFaithfulRunIsReproducedAndAForgedScoreIsNot) {
  Verdict ok = verifier.verify(cs::runs::encodeGhostRun(run));
  EXPECT_EQ(ok.kind, Verdict::Kind::Reproduced) << ok.detail;
  EXPECT_EQ(ok.score, run.score);

  cs::runs::GhostRun forged = run;
  forged.score += 5000;
  Verdict no = verifier.verify(cs::runs::encodeGhostRun(forged));
  EXPECT_EQ(no.kind, Verdict::Kind::Differs);
  EXPECT_EQ(no.score, run.score) << "the verdict carries what the run really scored";
}

TEST_F(RunVerifierTest, ABrokenFileIsMalformedAndAHangingProgramIsStopped) {
  auto bytes = cs::runs::encodeGhostRun(run);
  bytes.resize(bytes.size() / 2);
  EXPECT_EQ(verifier.verify(bytes).kind, Verdict::Kind::Unreadable);

  // A stand-in program that never answers.
  const std::string hang = ::testing::TempDir() + "hang.sh";
  {
    std::ofstream script(hang);
    script << "#!/bin/sh\nsleep 30\n";
  }
  std::filesystem::permissions(hang, std::filesystem::perms::owner_all);
  RunVerifier slow{{hang, std::chrono::milliseconds(300), kMemory, 20, 1}};
  auto start = std::chrono::steady_clock::now();
  Verdict v = slow.verify(cs::runs::encodeGhostRun(run));
  EXPECT_EQ(v.kind, Verdict::Kind::Failed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  RunVerifier none{{}};
  EXPECT_FALSE(none.enabled());
  EXPECT_EQ(none.verify(cs::runs::encodeGhostRun(run)).kind, Verdict::Kind::Failed);
}

TEST_F(RunVerifierTest, TheChildGetsTheServersEnvironmentWithHugePagesUnlessTunedAlready) {
  // A stand-in program that reports what it was given as the reason of a differing run.
  const std::string env = ::testing::TempDir() + "env.sh";
  {
    std::ofstream script(env);
    script << "#!/bin/sh\nprintf 'run=differs\\nscore=0\\nreason=%s|%s\\n' "
              "\"$CS_VERIFIER_MARK\" \"$GLIBC_TUNABLES\"\nexit 1\n";
  }
  std::filesystem::permissions(env, std::filesystem::perms::owner_all);
  RunVerifier probe{{env, std::chrono::milliseconds(5000), kMemory, 20, 1}};
  const auto bytes = cs::runs::encodeGhostRun(run);
  ::setenv("CS_VERIFIER_MARK", "passed", 1);
  ::unsetenv("GLIBC_TUNABLES");
  EXPECT_EQ(probe.verify(bytes).detail, "passed|glibc.malloc.hugetlb=1");
  ::setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=1", 1);
  EXPECT_EQ(probe.verify(bytes).detail, "passed|glibc.malloc.arena_max=1");
  ::unsetenv("GLIBC_TUNABLES");
  ::unsetenv("CS_VERIFIER_MARK");
}

}  // namespace
}  // namespace cs::server
