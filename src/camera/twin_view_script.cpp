/*
 * Turns mouse movement into an orbit camera, with x as yaw and y as pitch in degrees and distance
 * as the radius around curTarget. onAfterFrame reads the input, sends it by button and mode to
 * panning, turning or zooming, and places the camera last, so a change shows in the same frame.
 * onFirstFrame saves the starting angles and distance, which Reset brings back. While curTarget is
 * null the input still changes these values, but the camera is not moved.
 */
#include "camera/twin_view_script.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace cs {

float TwinViewScript::ClampAngle(float angle, float min, float max) {
  // One turn at most is added or removed before clamping. With limits of -90 and 90, -370 becomes
  // -10, while 100 is simply held at 90.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return clamp(angle, min, max);
}

void TwinViewScript::MouseLock(bool flag) {
  // Letting go of the lock mid-drag would make the camera jump.
  if (!flag && scene().engine().input().getMouseButton(engine::MouseButton::Left)) return;
  isMouseLocked = flag;
}

void TwinViewScript::ModelTarget(engine::Transform* /*model*/) {
  curTarget = initTarget;
}

void TwinViewScript::Reset() {
  x = xBk;
  y = yBk;
  distance = distanceBk;
  isFixTarget = true;
  transform().setPosition(Vec3::zero());
  if (target) target->setPosition({0, 1, 0});
}

void TwinViewScript::TargetMove(float dx, float dy) {
  if (isFixTarget || !target) return;
  float dt = scene().engine().time().deltaTime;
  Vec3 v{dx * movSpeed * -0.055f * dt, dy * movSpeed * -0.055f * dt, 0};
  // Turned into world axes by the camera, then applied along the target's own axes.
  target->translate(transform().transformDirection(v), false);
}

void TwinViewScript::CameraRote(float dx, float dy) {
  x += xSpeed * dx * 0.01f;
  y = ClampAngle(y - ySpeed * dy * 0.01f, yMinLimit, yMaxLimit);
}

void TwinViewScript::zoomBy(float amount) {
  // At the default zoomSpeed of 0.5 an amount of 1 takes 0.1 off the distance, so 1 becomes 0.9.
  distance = clamp(distance + amount * -10 * zoomSpeed * 0.02f, zoomMin, zoomMax);
}

void TwinViewScript::CameraZoom(float dx, float dy) {
  distance = clamp(distance + dx * -10 * zoomSpeed * 0.02f + dy * -10 * zoomSpeed * 0.02f, zoomMin,
                   zoomMax);
}

void TwinViewScript::onFirstFrame() {
  xBk = x;
  yBk = y;
  distanceBk = distance;
}

void TwinViewScript::onAfterFrame() {
  const engine::Input& input = scene().engine().input();
  movX = input.getAxis(engine::kAxisMouseX);
  movY = input.getAxis(engine::kAxisMouseY);
  wheel = input.getAxis(kAxisMouseScrollWheel);
  if (wheel == 0) wheel = input.mouseScroll();

  if (!isMouseLocked && input.getMouseButton(engine::MouseButton::Left)) {
    if (mode == "move") {
      TargetMove(movX, movY);
    } else if (mode == "rote") {
      CameraRote(movX, movY);
    } else if (mode == "zoom") {
      zoomBy(movX + movY);
    }
  }
  // The middle and right buttons work in each mode and ignore isMouseLocked.
  if (input.getMouseButton(engine::MouseButton::Middle)) TargetMove(movX, movY);
  if (input.getMouseButton(engine::MouseButton::Right)) zoomBy(movX + movY);
  zoomBy(wheel * zoomWheelBias);

  if (!curTarget) return;
  // The orbit stays centred on curTarget. Once the target is freed, panning moves only the point
  // the camera looks at.
  transform().setPosition(curTarget->position() + Quat::euler(y, x, 0) * Vec3{0, 0, -distance});
  localTarget = (isFixTarget || !target) ? curTarget : target;
  transform().lookAt(localTarget->position(), Vec3::up());
}

}  // namespace cs
