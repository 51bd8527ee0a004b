#pragma once
// The mouse-driven model viewer: orbit, pan and zoom around a model with the mouse buttons and
// wheel. It sits on the viewing camera's object.

#include <string>

#include "platform/engine/component.h"

namespace cs::engine {
class Transform;
}

namespace cs {

// The wheel axis the viewer reads; the engine's own scroll count stands in when nobody sets it.
inline constexpr const char* kAxisMouseScrollWheel = "Mouse ScrollWheel";

class TwinViewScript : public engine::Component {
 public:
  engine::Transform* target = nullptr;
  engine::Transform* initTarget = nullptr;
  std::string mode = "rote";
  float x = 180;
  float y = 30;
  float distance = 1;
  float xSpeed = 500;
  float ySpeed = 250;
  float movSpeed = 250;
  float yMinLimit = -90;
  float yMaxLimit = 90;
  float zoomSpeed = 0.5f;
  float zoomWheelBias = 5;
  float zoomMin = 0.1f;
  float zoomMax = 5;
  engine::Transform* curTarget = nullptr;
  float xBk = 0, yBk = 0;
  float movX = 0, movY = 0, wheel = 0;
  float distanceBk = 0;
  Vec3 cameraBk;
  bool isMouseLocked = false;
  bool isFixTarget = true;
  engine::Transform* localTarget = nullptr;

  void ModeRote() { mode = "rote"; }
  void ModeMove() { mode = "move"; }
  void ModeZoom() { mode = "zoom"; }
  void MouseLock(bool flag);
  void FixTarget(bool flag) { isFixTarget = flag; }
  void ModelTarget(engine::Transform* model);
  void Reset();
  void TargetMove(float dx, float dy);
  void CameraRote(float dx, float dy);
  void CameraZoom(float dx, float dy);
  static float ClampAngle(float angle, float min, float max);

  void onFirstFrame() override;
  void onAfterFrame() override;

 private:
  void zoomBy(float amount);
};

}  // namespace cs
