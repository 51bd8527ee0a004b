#pragma once
// Drives a recorded run again, headless, from the values it started with and its inputs, and
// tells what came out: the score, where the car ended, and whether that is what the run says.
// A ghost file is checked this way, and a leaderboard refuses a score it cannot reproduce.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "runs/ghost_run.h"

namespace cs::scenes {

using Pose = std::pair<Vec3, Quat>;

struct ReplayOutcome {
  bool ran = false;    // the run could be set up and driven to its results
  std::string why;     // when it could not
  int32_t score = 0;   // what the replay scored
  Vec3 finalPosition;  // where the car stood at the results
  Quat finalRotation;
  bool reproduces = false;  // score and final pose exactly as recorded
  // With ReplayOptions::keepPoses: the car's pose at the start of every physics step.
  std::vector<Pose> poses;
};

struct ReplayOptions {
  bool keepPoses = false;
  // The race's HUD and mini-map run as in the game. Nobody sees a replay's screen and neither
  // feeds the score or the car, so a replay leaves them out unless asked. (The camera stays:
  // the checkpoints turn toward it, and their trigger volumes with them.)
  bool withScreen = false;
};

// A run driven a little at a time: its race scene is built in an engine of its own (its own
// store, no window, no network) when it is made, and its frames are run only as far as asked.
// The ghost drives one alongside the live race, a step ahead of it.
class RunReplayer {
 public:
  explicit RunReplayer(const cs::runs::GhostRun& run, ReplayOptions options = {});
  ~RunReplayer();
  RunReplayer(const RunReplayer&) = delete;
  RunReplayer& operator=(const RunReplayer&) = delete;

  // False when the run cannot be set up, or turns out to start another race (why() tells).
  bool ready() const;
  const std::string& why() const;
  // Runs frames until the pose at the start of physics step `step` is known, or the run is over.
  void driveTo(size_t step);
  // Runs the rest of the run's frames.
  void driveToEnd();
  // The tape reached the results, or the run's frames ran out.
  bool finished() const;
  const std::vector<Pose>& poses() const;
  // What came out (once finished; before, `ran` is false).
  ReplayOutcome outcome();

 private:
  void frame();
  struct State;
  std::unique_ptr<State> s_;
};

// Builds the run's race scene and drives it to the end with the run's frames and inputs.
ReplayOutcome replayRun(const cs::runs::GhostRun& run, ReplayOptions options = {});

}  // namespace cs::scenes
