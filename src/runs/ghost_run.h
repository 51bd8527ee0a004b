#pragma once
// A recorded run: the player's driving input for every physics step, with what is needed to
// drive it again (the course, the mode, the car and its tuning, the step length) and what it
// scored. The physics is deterministic, so feeding the same inputs to the same car on the same
// course gives the same run: a ghost replays it, a leaderboard re-runs it to check the score.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace cs::runs {

struct GhostInput {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;
  bool gearUp = false;
  bool gearDown = false;
  // Whether the input came from a player's hands, which the car ramps and assists (a driver
  // that steers by wheel angles gets neither).
  bool playerHands = true;
  // Whether the slide hold steadied it whatever the setting (the AI driver).
  bool holdsSlides = false;
  // Whether the steering and the throttle came from a stick (followed as they are, not ramped).
  bool steerAnalog = false;
  bool throttleAnalog = false;
  bool operator==(const GhostInput&) const = default;
};

struct GhostRun {
  static constexpr uint32_t kVersion = 1;
  // Bounds for a file read from disk or a submission: half an hour of 120 Hz steps, a garage
  // slot's worth of tuning entries.
  static constexpr size_t kMaxSteps = 30 * 60 * 120;
  static constexpr size_t kMaxTuningEntries = 2048;
  static constexpr size_t kMaxFrames = 30 * 60 * 240;
  static constexpr size_t kMaxTextBytes = 4096;
  static constexpr size_t kMaxCheckpoints = 256;

  int level = 0;
  int map = 0;
  int mode = 0;  // the level type: time attack, knocker, ...
  int carId = 0;
  // The car's tuning as the race read it: stored key and value, in the order they were read.
  std::vector<std::pair<std::string, std::string>> tuning;
  float stepSeconds = 0;
  std::vector<GhostInput> inputs;
  // Each frame's real length, as the engine got it: the race's timers and scoring run by frame.
  std::vector<float> frameSeconds;
  // Physics step at which each checkpoint was passed, in order.
  std::vector<uint32_t> checkpointSteps;
  int32_t score = 0;
  float timeSeconds = 0;
  Vec3 finalPosition;
  Quat finalRotation;
  std::string driver;  // the account name for a leaderboard entry; empty offline

  bool operator==(const GhostRun&) const = default;
};

// The file and wire form: a magic, the version, the fields little-endian, a CRC-32 at the end.
std::vector<uint8_t> encodeGhostRun(const GhostRun& run);
// Reads what encodeGhostRun wrote. Anything else (truncated, flipped bits, another version,
// sizes past the bounds above, values that are not finite) gives nullopt with the reason.
std::optional<GhostRun> decodeGhostRun(std::span<const uint8_t> bytes, std::string* why = nullptr);

// Which of two runs on the same course, mode and car is the better one to keep.
bool isBetterRun(const GhostRun& candidate, const GhostRun& kept);

}  // namespace cs::runs
