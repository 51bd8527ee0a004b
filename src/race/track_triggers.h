#pragma once
// The small trigger components of a race track: time-attack checkpoints and knocker points,
// the finish line, and the car's obstacle sensor.

#include "platform/engine/component.h"
#include "race/level_type.h"

namespace cs::engine {
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace cs::engine

namespace cs {

class DriftScore;
class LevelManager;

class CheckPoint : public engine::Component {
 public:
  PointType _Point_Type = PointType::TimeAttack;
  engine::Transform* Camera = nullptr;
  DriftScore* DriftScript = nullptr;
  engine::MeshRenderer* Render = nullptr;
  bool IsDrifted = false;  // judged or knocked; each point counts once per scene
  engine::SceneObject* plusIMG = nullptr;
  engine::SceneObject* zeroIMG = nullptr;
  engine::SceneObject* DestroyOBJ = nullptr;
  int dif = 0;
  int PlusTime = 3;
  engine::MeshRenderer* Mesh = nullptr;

  static constexpr Color kPassed{0.1f, 0.85f, 0.25f, 1};
  static constexpr Color kMissed{0.9f, 0.12f, 0.1f, 1};

  void onFirstFrame() override;
  void onFrame() override;
  void onTriggerEnter(engine::SceneObject& other) override;
  void onTriggerExit(engine::SceneObject& other) override;

 private:
  void judge(bool drifted, float driftAngle);
  void knock(float drAngle);
};

class FinishLine : public engine::Component {
 public:
  LevelManager* LevelScript = nullptr;
  void onTriggerEnter(engine::SceneObject& other) override;
};

// On the player car: a collision with anything tagged "Block" fails the run.
class CollisionBlock : public engine::Component {
 public:
  LevelManager* LevelScript = nullptr;
  void onCollision(const engine::Collision& collision) override;
};

}  // namespace cs
