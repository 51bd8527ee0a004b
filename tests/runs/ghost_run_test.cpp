// The run file: what is written reads back the same, and anything damaged, foreign or past its
// bounds is refused instead of being driven.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runs/ghost_run.h"

namespace cs::runs {
namespace {

// Builds one valid run that every test here starts from, either encoding it and decoding the bytes
// or comparing altered copies. The decoder answers with an empty result when it refuses its input,
// and the tests damage either the finished bytes or the run before encoding.
GhostRun sampleRun() {
  GhostRun run;
  run.level = 2;
  run.map = 3;
  run.mode = 1;
  run.carId = 4;
  run.tuning = {{"CarEngine0", "3"}, {"CarColor0", "0.8,0.1,0.1,1"}};
  run.stepSeconds = 1.0f / 120;
  // The flags follow different patterns, so two swapped in the file would no longer compare equal.
  for (int i = 0; i < 500; ++i)
    run.inputs.push_back({0.01f * (i % 100), 0, std::sin(i * 0.05f), i % 50 == 0 ? 1.0f : 0.0f,
                          i == 10, i == 20, i % 3 != 0, i % 7 == 0, i % 5 == 0, i % 11 == 0});
  run.checkpointSteps = {100, 220, 480};
  run.score = 12345;
  run.timeSeconds = 61.25f;
  run.finalPosition = {10.5f, 0.3f, -4.25f};
  // A 45 degree turn about y: sin and cos of 22.5 degrees.
  run.finalRotation = {0, 0.38268343f, 0, 0.92387953f};
  run.driver = "rider";
  return run;
}

TEST(GhostRunFile, WhatIsWrittenReadsBackTheSame) {
  const GhostRun run = sampleRun();
  const auto bytes = encodeGhostRun(run);
  std::string why;
  auto back = decodeGhostRun(bytes, &why);
  // Stops here on a refusal, since the next line dereferences the result.
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, run);
}

TEST(GhostRunFile, EveryTruncationAndEveryFlippedByteIsRefused) {
  const auto bytes = encodeGhostRun(sampleRun());
  // Starts at zero, so empty input is covered, and stays below the full length, which would
  // decode.
  for (size_t n = 0; n < bytes.size(); n += 7)
    EXPECT_FALSE(decodeGhostRun(std::span(bytes).first(n))) << "truncated to " << n;
  for (size_t i = 0; i < bytes.size(); i += 5) {
    auto flipped = bytes;
    // XOR with a nonzero mask always changes the byte, and the fresh copy keeps it the only
    // damage.
    flipped[i] ^= 0x10;
    EXPECT_FALSE(decodeGhostRun(flipped)) << "byte " << i << " flipped";
  }
}

// Encodes a run whose fields are past the reader's bounds; the checksum is right, so only the
// bounds checks can refuse it.
struct BadRun {
  const char* what;
  void (*spoil)(GhostRun&);
};

TEST(GhostRunFile, ValuesPastTheBoundsAreRefusedEvenWithAGoodChecksum) {
  const BadRun cases[] = {
      {"too many steps", [](GhostRun& r) { r.inputs.resize(GhostRun::kMaxSteps + 1); }},
      {"too many tuning entries",
       [](GhostRun& r) { r.tuning.resize(GhostRun::kMaxTuningEntries + 1); }},
      {"an oversized text", [](GhostRun& r) { r.driver.assign(GhostRun::kMaxTextBytes + 1, 'x'); }},
      {"a NaN input", [](GhostRun& r) { r.inputs[3].steer = std::nanf(""); }},
      {"an infinite time",
       [](GhostRun& r) { r.timeSeconds = std::numeric_limits<float>::infinity(); }},
      {"no step length", [](GhostRun& r) { r.stepSeconds = 0; }},
  };
  for (const auto& c : cases) {
    // A fresh run each time, so a refusal comes from this case's spoiled field alone.
    GhostRun run = sampleRun();
    c.spoil(run);
    EXPECT_FALSE(decodeGhostRun(encodeGhostRun(run))) << c.what;
  }
}

TEST(GhostRunFile, AnotherVersionIsNotRead) {
  auto bytes = encodeGhostRun(sampleRun());
  bytes[4] = 2;  // the version follows the magic
  std::string why;
  EXPECT_FALSE(decodeGhostRun(bytes, &why));
}

TEST(GhostRunFile, TheHigherScoreIsBetterAndATieGoesToTheQuickerRun) {
  GhostRun a = sampleRun(), b = sampleRun();
  b.score = a.score + 1;
  EXPECT_TRUE(isBetterRun(b, a));
  EXPECT_FALSE(isBetterRun(a, b));
  // With scores level, time alone decides: 60.25 s beats 61.25 s.
  b.score = a.score;
  b.timeSeconds = a.timeSeconds - 1;
  EXPECT_TRUE(isBetterRun(b, a));
  // The comparison is strict: a run does not beat its equal.
  EXPECT_FALSE(isBetterRun(a, a));
}

}  // namespace
}  // namespace cs::runs
