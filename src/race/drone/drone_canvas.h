#pragma once
// The drone's on-screen sticks. DroneCanvasC sits on a stick's handle and turns how far the
// handle is from its rest position into control values; DroneStickDrag moves the handle with
// the finger (or the mouse) and tells DroneCanvasC about the drag and its end.

#include "platform/engine/component.h"

namespace cs::engine {
class SceneObject;
class UiRect;
}  // namespace cs::engine

namespace cs {

// A stick's offset pushed away from zero by `offset`: at rest it is 0, any movement jumps past
// the offset in its direction.
float droneStickValue(float delta, int offset);

class DroneCanvasC : public engine::Component {
 public:
  // Points of the handle, y up: where it rests and where it is.
  Vec2 LstartButton;
  Vec2 RButton;
  Vec2 LButton;
  Vec2 RstartButton;
  bool RL = false;  // the right stick (else the left one)
  float Rx = 0;
  float Ry = 0;
  float Lx = 0;
  float Ly = 0;
  int ForwardBackward = 50;
  int Tilt = 50;
  int FlyLeftRight = 50;
  int UpDown = 50;
  engine::SceneObject* Drone = nullptr;

  void Drag();
  void endDrag();

  void onFirstFrame() override;
  void onFrame() override;

  // The handle's position as a point with y up (the canvas runs y down).
  Vec2 handlePosition() const;

 private:
  void copyStrengths();
};

// Follows a finger that goes down on the stick's base (the handle's parent) until it lifts,
// keeping the handle within `radius` of its rest.
class DroneStickDrag : public engine::Component {
 public:
  float radius = 110;  // canvas units

  // A drag as the pointer makes it, in canvas units from the rest position (y down); the
  // automation mode calls these too.
  void dragTo(Vec2 offset);
  void release();
  bool dragging() const { return pointer_ != kNone; }

  void onFirstFrame() override;
  void onFrame() override;
  // A stick hidden mid-drag lets go, so the drone does not fly on with stale values.
  void onDisable() override { release(); }

 private:
  static constexpr int kNone = -2;
  static constexpr int kMouse = -1;
  engine::UiRect* handle() const;
  Vec2 rest_;
  int pointer_ = kNone;
  Vec2 grab_;  // where the pointer went down, canvas units
};

}  // namespace cs
