#pragma once
// Drives a recorded run again, headless, from the values it started with and its inputs, and
// tells what came out: the score, where the car ended, and whether that is what the run says.
// A ghost file is checked this way, and a leaderboard refuses a score it cannot reproduce.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "runs/ghost_run.h"

namespace cs::scenes {

struct ReplayOutcome {
  bool ran = false;    // the run could be set up and driven to its results
  std::string why;     // when it could not
  int32_t score = 0;   // what the replay scored
  Vec3 finalPosition;  // where the car stood at the results
  Quat finalRotation;
  bool reproduces = false;  // score and final pose exactly as recorded
  // With ReplayOptions::keepPoses: the car's pose at the start of every physics step.
  std::vector<std::pair<Vec3, Quat>> poses;
};

struct ReplayOptions {
  bool keepPoses = false;
};

// Builds the run's race scene in an engine of its own (its own store, no window, no network)
// and drives it with the run's frames and inputs.
ReplayOutcome replayRun(const cs::runs::GhostRun& run, ReplayOptions options = {});

}  // namespace cs::scenes
