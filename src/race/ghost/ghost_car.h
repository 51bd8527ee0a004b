#pragma once
// The best run's car, shown beside the player as a see-through model that follows the poses the
// kept run drove, step for step with the live run, and touches nothing. At each checkpoint the
// HUD tells how far ahead (-) or behind (+) of it the player is.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace cs::engine {
class Text;
}
namespace cs {
class LevelManager;
}

namespace cs::race {

class RunTape;

// "+0.42" behind, "-1.10" ahead of the ghost, in seconds.
std::string ghostGapText(float seconds);

class GhostCar : public engine::Component {
 public:
  RunTape* tape = nullptr;        // the live run: its step count is the ghost's clock
  LevelManager* level = nullptr;  // to check the race is the one the ghost drove
  int levelNumber = 0, map = 0, mode = 0, carId = 0;  // what the ghost drove
  std::vector<std::pair<Vec3, Quat>> poses;           // at the start of every physics step
  // When set, the kept run is driven alongside the live one: called with the step whose pose is
  // wanted, it adds the poses driven since the last call (none once the run is over).
  std::function<void(size_t step, std::vector<std::pair<Vec3, Quat>>& poses)> drive;
  std::vector<uint32_t> checkpointSteps;  // the ghost's checkpoint passes
  float stepSeconds = 1.0f / 60;
  engine::Text* gapText = nullptr;
  static constexpr float kGapShowSeconds = 3;

  void onFirstFrame() override;
  void onFrame() override;

 private:
  size_t gapsShown_ = 0;
  float gapTimer_ = 0;
};

}  // namespace cs::race
