#pragma once
// A tandem battle: an AI car drifts the course with the player. In the first run the AI leads
// and the player earns a bonus for drifting close behind it, at its angle, on its line; in the
// second the roles swap and the AI's bonus behind the player counts against the player. Contact
// between the two ends the run as a block does (the other car is tagged "Block"). The bonus goes
// into the run's banked drift score, so the time attack's rewards include it.

#include <string>

#include "platform/engine/component.h"
#include "platform/vehicle/racing_line.h"
#include "race/tandem_score.h"

namespace cs::engine {
class Text;
}
namespace cs::vehicle {
class VehicleController;
class AIDriver;
}  // namespace cs::vehicle

namespace cs {
class DriftScore;
class LevelManager;
}  // namespace cs

namespace cs::race {

// Stored keys: the switch the setup panel sets, the role of the coming run (taken once), and
// the first run's score kept for the second run's results.
inline constexpr const char* kTandemKey = "Tandem";
inline constexpr const char* kTandemRoleKey = "TandemRole";
inline constexpr const char* kTandemFirstRunKey = "TandemRun1";

enum class TandemRole { Chase = 0, Lead = 1 };

// The AI's pace and slide for a stored difficulty (0 easy .. 2 hard). Leading, it takes the bends
// below the grip a chaser can use (the AI driver's own 7.5 m/s²), so a chaser can close in.
struct TandemPace {
  float cruiseKmh;
  float driftAngle;
  float bendGrip;  // m/s² sideways the leader takes the bends at
};
TandemPace tandemPace(int difficulty);

class TandemRun : public engine::Component {
 public:
  LevelManager* level = nullptr;
  vehicle::VehicleController* other = nullptr;   // the AI car
  engine::Text* hud = nullptr;                   // live bonus
  engine::SceneObject* hudBox = nullptr;         // its backing, shown with it
  engine::Text* resultLine = nullptr;            // on the results
  engine::SceneObject* nextRunButton = nullptr;  // after the first run
  TandemRole role = TandemRole::Chase;
  float gapAtStart = 12;  // metres between the cars on the grid

  float bonus() const { return bonus_; }  // points the tandem added (or took) so far
  // Where the chaser is seen from the leader now (gap along, offset across), for the HUD and
  // scripts.
  TandemState state() const { return state_; }
  // Metres the chaser is behind the leader along the course (what the AI chaser holds).
  float courseGap() const { return courseGap_; }

  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;

  // After the first run: the roles swap and the same course runs again.
  void NextRun(int sceneNumber);

 private:
  void place();
  void follow(vehicle::VehicleController& leader, vehicle::VehicleController& chaser);
  void finish();
  void settleOwed(DriftScore& drift);
  float bonus_ = 0;
  // What the chaser has earned against a leading player whose points are still in the drift in
  // progress: taken as soon as they are banked, at the latest at the finish.
  float owed_ = 0;
  TandemState state_;
  vehicle::RacingLine course_;
  vehicle::LinePosition leaderAt_, chaserAt_;
  bool located_ = false;
  float courseGap_ = 0;
  bool placed_ = false;
  bool finished_ = false;
};

}  // namespace cs::race
