#pragma once
// The garage camera: moved to one of its preset placements (the car, a part, a menu), it then
// circles its target slowly, or follows a one-finger drag sideways.

#include <vector>

#include "platform/engine/component.h"

namespace cs::engine {
class Camera;
class Transform;
}  // namespace cs::engine

namespace cs {

// One preset placement: where the camera stands, how it is turned, what it circles from there.
struct Changes {
  Vec3 Vector;
  float X = 0, Y = 0, Z = 0;
  engine::Transform* Transf = nullptr;
};

class CameraRotateAround : public engine::Component {
 public:
  float cameraRotateSpeed = 3;
  engine::Transform* vehicleRoot = nullptr;
  bool RotateOff = false;
  float x = 0;  // degrees per frame
  float y = 0;
  std::vector<Changes> _Changes;
  // The camera whose field of view follows the drag; found on this object or below when unset.
  engine::Camera* mainCamera = nullptr;

  // Moves to preset `num`: at once before the first frame, smoothly after it.
  void ChangeTarget(int num);
  // Whether it is still on its way to the last preset asked for.
  bool moving() const { return moving_; }
  void ChangePosition(Vec3 Pos, float X, float Y, float Z, engine::Transform* Root);
  void RotateOn() { RotateOff = true; }
  void RotateOfff() { RotateOff = false; }

  void onCreate() override;
  void onFirstFrame() override;
  void onAfterFrame() override;

 private:
  bool placed_ = false;  // the first frame's placement has happened: later moves glide
  bool moving_ = false;
  Vec3 goalPosition_;
  Quat goalRotation_;
};

}  // namespace cs
