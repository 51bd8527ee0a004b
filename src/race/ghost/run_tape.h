#pragma once
// Records the race as a run: the stored values the race started from, every frame's length and
// the player car's input on every physics step. Given the same start, the same frames and the
// same inputs, the deterministic physics drives the same run again, which is what a ghost and
// a leaderboard check need. When the results come up, the run is complete and, for the timed
// modes, offered to the best-run library of the data folder.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "runs/ghost_run.h"

namespace cs::store {
class PreferenceStore;
}
namespace cs::vehicle {
class VehicleController;
}

namespace cs {
class LevelManager;
class CheckPoint;
}  // namespace cs

namespace cs::race {

class RunTape : public engine::Component {
 public:
  LevelManager* level = nullptr;  // set by the race scene builder
  // Where finished runs are kept ("" keeps none: tests, the verifier).
  std::string dataDir;

  // Create it before the race controller, so that the values it reads at its start are the
  // ones taken here.
  void onCreate() override;
  void onFrame() override;

  bool complete() const { return complete_; }
  const runs::GhostRun& run() const { return run_; }

  // The stored values a run is driven from, less anything private (account, password, the
  // profile record), each as a type letter and the value's text.
  static std::vector<std::pair<std::string, std::string>> drivingValues(
      const store::PreferenceStore& prefs);
  // Puts those values into a store (after clearing it). False when one is malformed.
  static bool restoreDrivingValues(const std::vector<std::pair<std::string, std::string>>& values,
                                   store::PreferenceStore& prefs);
  // The score a finished run is ranked by: the time attack's banked score, the knocker's
  // points.
  static int32_t rankedScore(const LevelManager& level);

 private:
  void finish();
  size_t passedPoints();
  runs::GhostRun run_;
  // The course's points, gathered again only when its groups change (the race removes the
  // mode's unused group at its start and the used one at the results).
  std::vector<CheckPoint*> points_;
  std::array<engine::SceneObject*, 2> pointGroups_{};
  bool started_ = false;
  bool complete_ = false;
};

}  // namespace cs::race
