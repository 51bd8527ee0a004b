#pragma once
// Scores drifting: each frame the car's drift intensity adds pending points that a combo
// multiplier grows while the drift lasts; the drift is banked a second after it ends, at the
// finish, or at once on a real hit. It also runs the wall-kiss challenge: how close the car
// drifts along a marked wall while it is inside a KissTheWall zone.

#include "platform/engine/component.h"

namespace cs::engine {
class Image;
class SceneObject;
class Text;
class Transform;
class UiRect;
}  // namespace cs::engine

namespace cs::vehicle {
class DashboardInputs;
}

namespace cs {

class LevelManager;

class DriftScore : public engine::Component {
 public:
  float DriftScoreNum = 0;  // banked score of the run
  float DriftNum = 0;       // points of the drift in progress
  float DriftMultiply = 1;  // combo multiplier; 1 with nothing pending
  float TimeOutDrift = 0;   // seconds out of a drift while points are pending
  vehicle::DashboardInputs* inputs = nullptr;
  float KissMetrs = 0;      // current distance to the wall, cm
  float kissscore = 10000;  // best (closest) wall distance of the run, cm
  float P = 0;              // frames the current kiss's points have been on show
  int TriggerNum = 0;       // checkpoints passed with a drift, or points knocked
  float DrAngle = 0;        // drift intensity of the last drifting frame
  engine::SceneObject* car = nullptr;
  engine::SceneObject* textd = nullptr;         // the pending-drift popup
  engine::SceneObject* KissText = nullptr;      // the distance popup
  engine::SceneObject* KissScoreOBJ = nullptr;  // the wall-kiss points popup
  engine::SceneObject* GreatAngl = nullptr;     // badge over intensity 22
  engine::Image* DriftImg = nullptr;
  engine::UiRect* rt = nullptr;  // the drift bar
  engine::UiRect* st = nullptr;
  bool IsXWall = false;
  engine::Text* DriftScoreText = nullptr;
  engine::Text* textmsh = nullptr;
  engine::Text* KissTheWallText = nullptr;
  engine::Text* KissScoreText = nullptr;
  engine::Transform* dtext = nullptr;
  engine::Transform* KissLine = nullptr;
  engine::Transform* Wall = nullptr;
  LevelManager* LevelManagerScript = nullptr;
  bool KissTheWall = false;
  bool kissdrived = false;
  // Closest distance of the kiss in progress (cm), what its own popup shows.
  float kissCurrent = 10000;

  // A hit this hard (m/s into the surface) banks the pending drift.
  static constexpr float kHitSpeed = 3.0f;
  static constexpr int kKissPopupFrames = 200;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFirstFrame() override;
  void onFrame() override;

  // Banks the pending drift into the score.
  void bank();
  // Drops the pending drift without banking it (a failed run).
  void clearPending();

 private:
  void wallKiss(engine::SceneObject& body);
  float barHeight() const;
  int collisionToken_ = 0;
  bool hit_ = false;
  bool kissing_ = false;  // inside a zone with a kiss under way
};

// A trigger zone beside a marked wall. While the car is inside, the scorer measures the distance
// to this zone's wall.
class KissTheWall : public engine::Component {
 public:
  DriftScore* DriftScript = nullptr;
  // The wall this zone measures to and its axis; left unset, the scorer keeps its own.
  engine::Transform* Wall = nullptr;
  bool IsXWall = false;

  void onTriggerEnter(engine::SceneObject& other) override;
  void onTriggerExit(engine::SceneObject& other) override;
};

}  // namespace cs
