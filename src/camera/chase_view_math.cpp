/*
 * Computes where a chase view's rig stands, how it turns and how wide it sees, from the car's
 * motion. A mode is first mapped to a chase view, which then selects the formulas.
 * chaseWantedRotation gives the rotation to ease toward, and placeChaseRig takes the eased one and
 * combines distance, height, pitch lift and roll into a placement. Nothing is stored here between
 * calls: the orbit's angles and timer live in the caller's OrbitState.
 */
#include "camera/chase_view_math.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

// Shrinks the offsets as the car picks up speed, down to three quarters.
float speedShrink(float s, float perHundred) {
  // With s = 20 and perHundred = 2.6 the blend is 0.52, giving 1 - 0.25 * 0.52 = 0.87. Three
  // quarters is reached near s = 38 for 2.6 and near s = 28 for 3.6.
  return lerp(1.0f, 0.75f, s * perHundred / 100.0f);
}

}  // namespace

// For modes that are not chase views `out` is left untouched, so check the result before using it.
bool chaseViewFor(CameraMode mode, ChaseView& out) {
  switch (mode) {
    case CameraMode::TPS:
      out = ChaseView::TPS;
      return true;
    case CameraMode::TpsTwo:
      out = ChaseView::TPStwo;
      return true;
    case CameraMode::TpsThree:
      out = ChaseView::TPSThree;
      return true;
    case CameraMode::STAT:
      out = ChaseView::Stat;
      return true;
    case CameraMode::STATtwo:
      out = ChaseView::Stattwo;
      return true;
    case CameraMode::Statthree:
      out = ChaseView::Statthree;
      return true;
    default:
      return false;
  }
}

// Stattwo and Statthree ignore the configured damping; at 60 frames per second their factor is 5 /
// 60, about 0.083.
float chaseSmoothingFactor(ChaseView view, float rotationDamping, float dt) {
  if (view == ChaseView::Stattwo || view == ChaseView::Statthree) return 5.0f * dt;
  return rotationDamping * dt;
}

// Two effects oppose each other: the speed term pushes the rig back while the shrink draws it in.
// For TPS, carSpeed 40 and s 20 give 1 + 6 * 0.87 = 6.22. Stattwo and Statthree do not shrink.
float chaseDistance(ChaseView view, float carSpeed, float playerSpeed, float s) {
  switch (view) {
    case ChaseView::TPS:
    case ChaseView::TPStwo:
      return carSpeed / 40.0f + 6.0f * speedShrink(s, 2.6f);
    case ChaseView::TPSThree:
      return 9.0f + 6.0f * speedShrink(s, 2.6f);
    case ChaseView::Stat:
      return playerSpeed / 85.0f + 6.0f * speedShrink(s, 2.6f);
    case ChaseView::Stattwo:
    case ChaseView::Statthree:
      return playerSpeed / 85.0f + 6.0f;
  }
  return 6.0f;
}

float chaseHeight(float s) {
  return 2.3f * speedShrink(s, 3.6f);
}

float chasePitchLift(float s) {
  return 16.0f * speedShrink(s, 3.6f);
}

// Below 1, vx counts twice, in the clamp and in the blend, so slight sliding barely tilts. With
// maximum 15 and multiplier 2, vx = 10 gives -15 * 0.2 * 2 = -6 degrees.
float chaseTiltFromSideways(float vx, float tiltMaximum, float tiltMultiplier) {
  return lerp(0.0f, tiltMaximum * clamp(-vx, -1.0f, 1.0f), std::fabs(vx) / 50.0f) * tiltMultiplier;
}

Vec3 chaseSwayTarget(ChaseView view, float driftAngle) {
  switch (view) {
    case ChaseView::TPS:
    case ChaseView::Stat:
      return {driftAngle * -3.1f, 0, 0};
    case ChaseView::TPSThree:
      return {-driftAngle, 3, 0};
    case ChaseView::Statthree:
      return {1, 0, 5.1f};
    case ChaseView::TPStwo:
    case ChaseView::Stattwo:
      return Vec3::zero();
  }
  return Vec3::zero();
}

// The limit applies after the tilt multiplier, so no view leans past tiltMaximum. In Stat a drift
// of 1 asks for -20, is held to -15 and rolls the rig by +15 when yawAngle is 0.
float chaseRoll(ChaseView view, const ChaseTuning& tuning, float tiltAngle, float driftAngle) {
  float lean = view == ChaseView::Stat ? driftAngle * -20.0f : tiltAngle;
  return tuning.yawAngle - clamp(lean, -tuning.tiltMaximum, tuning.tiltMaximum);
}

// The cosine is 1 at wobble 0, so a calm camera already sits 5 above the blend: playerSpeed 35
// with the default tuning gives 60 + 5 = 65.
float chaseFieldOfView(ChaseView view, const ChaseTuning& tuning, float playerSpeed, float wobble) {
  if (view == ChaseView::Stat) return 46.0f;
  return lerp(tuning.minimumFov, tuning.maximumFov, std::fabs(playerSpeed) / 70.0f) +
         5.0f * std::cos(wobble);
}

// Each turn is multiplied on the right and so acts in the axes left by the one before. Pitching
// before the yaw would tilt about the car's sideways axis instead of the orbit's.
Quat chaseWantedRotation(Quat carRotation, int direction, float orbitYaw, float orbitPitch,
                         bool lookBack) {
  float yaw = (direction == 1 ? 0.0f : 180.0f) + orbitYaw;
  Quat wanted = carRotation * Quat::angleAxis(yaw, Vec3::up());
  wanted = wanted * Quat::angleAxis(orbitPitch, Vec3::right());
  if (lookBack) wanted = wanted * Quat::angleAxis(180.0f, Vec3::up());
  return wanted.normalized();
}

ChasePlacement placeChaseRig(ChaseView view, const ChaseTuning& tuning, Vec3 carPosition,
                             Quat currentRotation, float carSpeed, float playerSpeed, float s,
                             float tiltAngle, float driftAngle) {
  ChasePlacement out;
  Vec3 forward = currentRotation * Vec3::forward();
  out.position = carPosition - forward * chaseDistance(view, carSpeed, playerSpeed, s);
  out.position += Vec3::up() * chaseHeight(s);

  // Face the car for the yaw; pitch comes from the chase rotation, roll from the lean.
  float yaw = 0;
  Vec3 toCar = carPosition - out.position;
  // With the rig on top of the car there is no direction to look along, so yaw stays 0.
  if (toCar.lengthSquared() > 1e-12f) yaw = Quat::lookRotation(toCar).eulerAngles().y;
  float pitch = currentRotation.eulerAngles().x + chasePitchLift(s);
  out.rotation = Quat::euler(pitch, yaw, chaseRoll(view, tuning, tiltAngle, driftAngle));
  return out;
}

void orbitStep(OrbitState& orbit, float minY, float maxY, float playerSpeed, float dt) {
  orbit.y = clamp(orbit.y, minY, maxY);
  // Built before the reset below, so a recentred orbit shows in the rotation only on the next
  // call.
  orbit.rotation = Quat::euler(orbit.y, orbit.x, 0);
  // Only yaw beyond 1 degree runs the timer. Slowing to 10 or less pauses it without clearing it,
  // so the two seconds may be gathered in pieces.
  if (playerSpeed > 10 && std::fabs(orbit.x) > 1) orbit.resetTimer += dt;
  if (playerSpeed > 10 && orbit.resetTimer >= 2) {
    orbit.x = 0;
    orbit.y = 0;
    orbit.resetTimer = 0;
  }
}

bool occludedCameraPosition(Vec3 from, Vec3 camera, Vec3 hit, Vec3 normal, Vec3& out) {
  Vec3 ray = camera - from;
  // The surface faces away from the cast: it was met from inside, not in the way.
  if (dot(ray, normal) >= 0) return false;
  // Standing 0.2 off the surface keeps the camera from lying in it.
  out = hit + normal * 0.2f;
  // Ground-like surfaces (facing up) keep the camera above them; it never drops below the
  // height it was cast from less the lift.
  if (normal.y > 0.5f) out.y = std::max(out.y, hit.y + 0.3f);
  // The floor is the lower of the wanted camera height and 0.9 below the cast's start. A cast from
  // height 1.2 toward a camera at 2.3 gives a floor of 0.3; a camera wanted lower than that is not
  // lifted by this line above its own height.
  out.y = std::max(out.y, std::min(camera.y, from.y - kOcclusionLift + 0.3f));
  return true;
}

}  // namespace cs
