/*
 * Places the garage camera at presets and circles it around the preset's target. ChangeTarget
 * either snaps to a preset or stores it as a goal; after each frame the camera first updates its
 * turn speed from touch, then glides toward the goal, then turns about the target. The glide and
 * the circling run together, so the goal has to circle too.
 */
#include "camera/camera_rotate_around.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace cs {

namespace {

// The garage opens on the start view.
constexpr int kStartPreset = 4;

}  // namespace

void CameraRotateAround::onCreate() {
  if (!mainCamera) mainCamera = object().getComponentInChildren<engine::Camera>(true);
}

void CameraRotateAround::onFirstFrame() {
  // The presets must be filled in by now. placed_ is set only afterwards, so this first placement
  // snaps instead of gliding.
  ChangeTarget(kStartPreset);
  placed_ = true;
}

void CameraRotateAround::ChangeTarget(int num) {
  if (num < 0 || static_cast<size_t>(num) >= _Changes.size()) {
    // A bad index leaves the placement, the target and any glide under way as they were.
    log::write(log::Level::Warning, "CameraRotateAround: no preset " + std::to_string(num) + " (" +
                                        std::to_string(_Changes.size()) + " presets)");
    return;
  }
  const Changes& c = _Changes[static_cast<size_t>(num)];
  if (!placed_) {
    ChangePosition(c.Vector, c.X, c.Y, c.Z, c.Transf);
    moving_ = false;
    return;
  }
  goalPosition_ = c.Vector;
  goalRotation_ = Quat::euler(c.X, c.Y, c.Z);
  vehicleRoot = c.Transf;
  moving_ = true;
}

// Moves at once but leaves the goal and moving_ alone, so a glide under way carries on from the
// new place.
void CameraRotateAround::ChangePosition(Vec3 Pos, float X, float Y, float Z,
                                        engine::Transform* Root) {
  transform().setPosition(Pos);
  transform().setRotation(Quat::euler(X, Y, Z));
  vehicleRoot = Root;
}

void CameraRotateAround::onAfterFrame() {
  engine::Engine& engine = scene().engine();
  float dt = engine.time().deltaTime;
  const engine::Input& input = engine.input();
  auto easeFov = [&] {
    if (mainCamera) mainCamera->fieldOfView = lerp(mainCamera->fieldOfView, 46, dt);
  };

  // Without a single finger, or with RotateOff set, the turn eases to a slow drift: 3 * 0.02 =
  // 0.06 degrees per frame by default. A finger resting still matches neither branch and keeps the
  // last turn.
  if (input.touchCount() != 1 || RotateOff) {
    x = lerp(x, cameraRotateSpeed * 0.02f, dt * 3);
    easeFov();
  } else if (const engine::Touch& touch = input.touches().front();
             touch.phase == engine::TouchPhase::Moved) {
    // Drag is capped at 2 either way, so a movement of 5 aims for 2 * 3 = 6 degrees per frame at
    // the default speed.
    x = lerp(x, clamp(touch.deltaPosition.x, -2, 2) * cameraRotateSpeed, dt * 3);
    if (mainCamera) mainCamera->fieldOfView = clamp(mainCamera->fieldOfView, 40, 46);
    easeFov();
  }

  if (moving_) {
    // Glide to the preset: most of the way in about half a second, whatever the frame rate.
    const float k = 1 - std::exp(-dt * 6);
    Vec3 at = lerp(transform().position(), goalPosition_, k);
    Quat facing = nlerp(transform().rotation(), goalRotation_, k);
    // Easing alone never quite arrives, so the last bit is snapped to end the glide. The absolute
    // value is needed because a quaternion and its negative are the same rotation.
    if (distance(at, goalPosition_) < 0.005f && std::abs(dot(facing, goalRotation_)) > 0.99999f) {
      at = goalPosition_;
      facing = goalRotation_;
      moving_ = false;
    }
    transform().setPosition(at);
    transform().setRotation(facing);
  }

  if (!vehicleRoot) return;
  // Turn about the world vertical through the target: position and heading alike (and the
  // place it is gliding to).
  Vec3 centre = vehicleRoot->position();
  Quat turn = Quat::angleAxis(x, Vec3::up());
  transform().setPosition(centre + turn * (transform().position() - centre));
  transform().setRotation(turn * transform().rotation());
  // Turning the goal by the same step keeps it fixed relative to the circling camera; otherwise
  // the glide would pull against the turn.
  if (moving_) {
    goalPosition_ = centre + turn * (goalPosition_ - centre);
    goalRotation_ = turn * goalRotation_;
  }
}

}  // namespace cs
