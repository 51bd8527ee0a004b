#pragma once
// Focus helpers for a camera's depth-of-field effect (the DepthOfField component on the same
// object). Its focus distance is what these move: AutoDOF pulls it to whatever the camera looks
// at, lerpDOF swings it toward a set distance and, with PingPong, back again.

#include "platform/engine/component.h"

namespace cs::engine {
class DepthOfField;
class Transform;
}  // namespace cs::engine

namespace cs {

class AutoDOF : public engine::Component {
 public:
  float delay = 1;  // how fast the focus follows, per second
  engine::Transform* cameraTransform = nullptr;
  engine::DepthOfField* dof = nullptr;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFirstFrame() override;
  void onPhysicsStep() override;

 private:
  bool started_ = false;
};

class lerpDOF : public engine::Component {
 public:
  float startFL = 0;
  float lerpTo = 8;
  float damping = 0.25f;
  float Optimizer = 0.25f;
  bool PingPong = true;

  void onCreate() override;
  void onFrame() override;

 private:
  engine::DepthOfField* dof() const;
  float smoothDelta_ = -1;  // the frame time, smoothed over a few frames
};

}  // namespace cs
