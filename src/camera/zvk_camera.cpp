/*
 * Runs the driving camera in two steps per frame: onFrame eases speed, car-space velocity and
 * field of view, then onAfterFrame places the rig for the current view. Changing the view only
 * sets cameraMode; onAfterFrame sees that it differs from lastCameraMode and calls ResetCamera,
 * which clears offsets and hangs the rig on the right parent. SetTarget goes through GetTarget to
 * find the car's body and camera mounts, and no view runs until both playerCar and playerRigid are
 * set. Hits and drags leave their effect in shared fields, which the view steps apply and fade
 * over later frames.
 */
#include "camera/zvk_camera.h"

#include <cmath>

#include "camera/collision_shake.h"
#include "platform/core/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/camera_helpers.h"
#include "platform/vehicle/camera_mounts.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/pref_keys.h"

namespace cs {

namespace {

// Built on first use and shared by the read in onCreate and the write in ChangeCamera, so both
// work on the same entry.
const std::string& settingCamKey() {
  static const std::string key = keys::settingCam(2);
  return key;
}

// Climbs from the hit object through its parents, so a hit on a wheel or body panel counts as the
// car. A null hit gives false.
bool isPartOf(const engine::SceneObject* hit, const engine::SceneObject& car) {
  for (const engine::SceneObject* o = hit; o; o = o->parent()) {
    if (o == &car) return true;
  }
  return false;
}

}  // namespace

ZVK_Camera::ZVK_Camera() = default;

ZVK_Camera::~ZVK_Camera() = default;

vehicle::VehicleSettings& ZVK_Camera::settings() {
  if (!settings_) settings_ = &vehicle::VehicleSettings::of(scene().engine());
  return *settings_;
}

float ZVK_Camera::frameTime() const {
  return scene().engine().time().deltaTime;
}

ChaseTuning ZVK_Camera::tuning() const {
  ChaseTuning t;
  t.rotationDamping = TPSRotationDamping;
  t.tiltMaximum = TPSTiltMaximum;
  t.tiltMultiplier = TPSTiltMultiplier;
  t.yawAngle = TPSYawAngle;
  t.minimumFov = TPSMinimumFOV;
  t.maximumFov = TPSMaximumFOV;
  return t;
}

// --- lifecycle ------------------------------------------------------------------------------

void ZVK_Camera::onCreate() {
  // Replaces the header's default of 6. The cycle then has positions 0 to 7, which matches the
  // upper bound in ChangeCamera.
  CamOgr = 8;
  store::PreferenceStore& store = scene().engine().store();
  if (store.hasKey(settingCamKey())) {
    cameraSwitchCount = store.getInt(settingCamKey());
    if (!inCycle(cameraSwitchCount)) {
      log::write(log::Level::Warning, "ZVK_Camera: stored view position " +
                                          std::to_string(cameraSwitchCount) +
                                          " is out of range, using 0");
      cameraSwitchCount = 0;
    }
  }
  // A stored TpsTwo is not brought back: the configured view stays, the count keeps its place.
  if (inCycle(cameraSwitchCount) && cameraSwitchCount != 3) {
    cameraMode = cycleMode(cameraSwitchCount);
  }
  thisCam = object().getComponentInChildren<engine::Camera>(true);
  settings();
}

void ZVK_Camera::onEnable() {
  vehicle::VehicleSceneManager& manager = vehicle::VehicleSceneManager::of(scene());
  manager.cameraSpawned(object());
  // A token of 0 means not subscribed. The check keeps a repeated enable from subscribing twice,
  // which would apply each hit two times.
  if (!collisionToken_) {
    collisionToken_ = manager.subscribePlayerCollision(
        [this](vehicle::VehicleController&, const engine::Collision& c) { Collision(c); });
  }
  lastFollowerPosition = transform().position();
  lastTargetPosition = transform().position();
}

void ZVK_Camera::onDisable() {
  if (collisionToken_) {
    // The manager may already be gone when the scene is torn down; then there is nothing to
    // unsubscribe from.
    if (auto* manager = vehicle::VehicleSceneManager::find(scene())) {
      manager->unsubscribePlayerCollision(collisionToken_);
    }
  }
  collisionToken_ = 0;
}

void ZVK_Camera::onDestroy() {
  // Harmless after an earlier onDisable, because that call has already zeroed the token.
  onDisable();
}

// --- operations -----------------------------------------------------------------------------

void ZVK_Camera::SetTarget(engine::SceneObject& player) {
  // An object without a VehicleController leaves playerCar null. GetTarget then returns at once
  // and the views stop running.
  playerCar = player.getComponent<vehicle::VehicleController>();
  GetTarget();
}

void ZVK_Camera::RemoveTarget() {
  // In the hood and wheel views the rig hangs on a mount inside the car, so it is taken off before
  // the car is let go.
  object().setParent(nullptr, true);
  playerCar = nullptr;
  playerRigid = nullptr;
}

void ZVK_Camera::ChangeCamera() {
  cameraSwitchCount += 1;
  // With CamOgr at 8, a step from 7 reaches 8 and wraps to 0 and TPS; a step from 2 simply takes
  // position 3.
  if (cameraSwitchCount >= CamOgr) {
    cameraSwitchCount = 0;
    cameraMode = CameraMode::TPS;
  } else if (cameraSwitchCount <= 7) {
    cameraMode = cycleMode(cameraSwitchCount);
  }
  // Stored on each step, so onCreate can restore the position later.
  scene().engine().store().setInt(settingCamKey(), cameraSwitchCount);
}

void ZVK_Camera::ChangeCamera(CameraMode mode) {
  // The count and the stored position stay untouched, so the next plain ChangeCamera continues
  // from the old place in the cycle, not from this view.
  cameraMode = mode;
}

void ZVK_Camera::ToggleCamera(bool state) {
  // Only the flag changes here; onFrame switches the camera on or off.
  isRendering = state;
}

void ZVK_Camera::OnDrag(const PointerEventData& pointerData) {
  // With the default speeds, a drag of 10 pixels across adds 1.5 to orbitX, and 10 pixels along y
  // takes 1 from orbitY. The limits on orbitY are applied later, in ORBIT.
  orbitX += pointerData.delta.x * orbitXSpeed * 0.02f;
  orbitY -= pointerData.delta.y * orbitYSpeed * 0.02f;
  orbitResetTimer = 0;
}

void ZVK_Camera::Collision(const engine::Collision& collision) {
  // Shake belongs to the TPS view alone; hits in the other views are ignored.
  if (!isActiveAndEnabled() || !isRendering || cameraMode != CameraMode::TPS) return;
  float fov = thisCam ? thisCam->fieldOfView : targetFieldOfView;
  auto kick = collisionShake(collision.relativeVelocity, collision.contactNormal,
                             transform().rotation(), fov);
  if (!kick) return;
  collisionVector = kick->collisionVector;
  // Position kicks add up over quick hits, while rotation, field of view and wobble are replaced
  // by those of the newest hit.
  collisionPos += kick->positionKick;
  collisionRot = kick->rotation;
  targetFieldOfView = kick->targetFieldOfView;
  index = kick->wobble;
}

// --- target ---------------------------------------------------------------------------------

void ZVK_Camera::GetTarget() {
  if (!playerCar) return;
  engine::SceneObject& car = playerCar->object();
  if (auto* config = car.getComponent<vehicle::VehicleCameraConfig>()) {
    TPSDistance = config->distance;
    TPSHeight = config->height;
  }
  playerRigid = playerCar->rigidBody();
  // Second choice when the controller has no body of its own to give. If this fails too, onFrame
  // tries again on the next frame.
  if (!playerRigid) playerRigid = car.getComponent<physics::RigidBody>();
  hoodCam = car.getComponentInChildren<vehicle::HoodCameraMount>(true);
  wheelCam = car.getComponentInChildren<vehicle::WheelCameraMount>(true);
  fixedCam = vehicle::FixedCameraHelper::find(scene());
  cinematicCam = vehicle::CinematicCameraHelper::find(scene());
  // Must follow the lookups above, because ResetCamera parents the rig to the mounts found there.
  ResetCamera();
}

// --- frame steps ----------------------------------------------------------------------------

void ZVK_Camera::onFrame() {
  engine::SceneObject* camObject = thisCam ? &thisCam->object() : nullptr;
  // A camera on the rig itself cannot switch its own object off: it switches the component.
  auto showCamera = [&](bool on) {
    if (!camObject) return;
    if (camObject == &object()) {
      thisCam->setEnabled(on);
    } else if (camObject->activeSelf() != on) {
      camObject->setActive(on);
    }
  };
  // onAfterFrame does not check isRendering, so the rig keeps following the car while the picture
  // is off.
  if (!isRendering) {
    showCamera(false);
    return;
  }
  showCamera(true);
  if (!playerCar || !playerRigid) {
    GetTarget();
    return;
  }
  float dt = frameTime();
  // At 60 frames a second the factor is about 0.083, so the eased speed closes roughly a twelfth
  // of the gap per frame.
  playerSpeed = lerp(playerSpeed, playerCar->speed, dt * 5);
  // The conjugate rotation takes the world velocity into the car's own axes. Its x is then the
  // sideways speed that chaseView turns into tilt.
  playerVelocity = playerCar->rotation().conjugate() * playerRigid->velocity();
  // Falls by 5 per second, so a wobble of 5 lasts about one second.
  if (index > 0) index -= dt * 5;
  if (thisCam) thisCam->fieldOfView = lerp(thisCam->fieldOfView, targetFieldOfView, dt * 5);
}

void ZVK_Camera::onAfterFrame() {
  if (!playerCar || !playerRigid || !playerCar->object().activeInHierarchy()) return;

  ChaseView view;
  if (chaseViewFor(cameraMode, view)) {
    chaseView(view);
    CurrentCamera = cyclePosition(cameraMode);
    bool orbitAfter =
        view == ChaseView::TPS || view == ChaseView::Stat || view == ChaseView::Stattwo;
    // Runs after chaseView has used the angles, so the limits and easing from this step show in
    // the next frame.
    if (orbitAfter && useOrbitInTPSCameraMode) ORBIT();
  } else if (cameraMode == CameraMode::FPS) {
    FPS();
    CurrentCamera = cyclePosition(cameraMode);
    if (useOrbitInHoodCameraMode) ORBIT();
  } else if (cameraMode == CameraMode::FIXED) {
    FIXED();
    CurrentCamera = cyclePosition(cameraMode);
  }

  // Catches a switch whoever made it: button, automation, key or timer. The ChangeCamera calls
  // below come after this check, so their reset happens in the next frame.
  if (lastCameraMode != cameraMode) ResetCamera();
  lastCameraMode = cameraMode;

  autoChangeCameraTimer += frameTime();
  if (scene().engine().input().getKeyDown(settings().changeCameraKey)) ChangeCamera();
  // Only this branch zeroes the timer, so a manual change does not put off the next automatic one.
  if (useAutoChangeCamera && autoChangeCameraTimer > 10) {
    autoChangeCameraTimer = 0;
    ChangeCamera();
  }
}

// --- reset ----------------------------------------------------------------------------------

void ZVK_Camera::parentRig(engine::SceneObject* parent) {
  object().setParent(parent, false);
  // Cleared after the parent is set, so the rig lands exactly on the mount instead of keeping an
  // offset from its old place.
  transform().setLocalPosition(Vec3::zero());
  transform().setLocalRotation(Quat::identity());
}

void ZVK_Camera::ResetCamera() {
  // Tracking is stopped for whichever view comes next; the FIXED case below turns it on again.
  if (fixedCam) fixedCam->canTrackNow = false;
  TPSTiltAngle = 0;
  collisionPos = Vec3::zero();
  collisionRot = Quat::identity();
  if (thisCam) {
    thisCam->transform().setLocalPosition(Vec3::zero());
    thisCam->transform().setLocalRotation(Quat::identity());
  }
  // The pivot takes the shake values just cleared above, so a hit in the old view does not carry
  // over into the new one.
  if (pivot) {
    pivot->transform().setLocalPosition(collisionPos);
    pivot->transform().setLocalRotation(collisionRot);
  }
  lastFollowerPosition = transform().position();
  lastTargetPosition = targetPosition;
  orbitX = 0;
  orbitY = 0;
  if (thisCam) thisCam->orthographic = false;

  switch (cameraMode) {
    case CameraMode::TPS:
      // This view is placed in world coordinates, so the rig must not inherit movement from a
      // mount.
      object().setParent(nullptr, false);
      targetFieldOfView = TPSMaximumFOV;
      break;
    case CameraMode::FPS:
      // A car without this mount leaves the rig on its current parent; only the field of view
      // changes.
      if (hoodCam) parentRig(&hoodCam->object());
      targetFieldOfView = hoodCameraFOV;
      break;
    case CameraMode::WHEEL:
      if (wheelCam) parentRig(&wheelCam->object());
      targetFieldOfView = wheelCameraFOV;
      break;
    case CameraMode::FIXED:
      if (fixedCam) {
        parentRig(&fixedCam->object());
        fixedCam->canTrackNow = true;
      }
      targetFieldOfView = 60;
      break;
    case CameraMode::CINEMATIC:
      if (cinematicCam && cinematicCam->pivot) parentRig(cinematicCam->pivot);
      targetFieldOfView = 30;
      break;
    case CameraMode::TOP: {
      object().setParent(nullptr, false);
      if (pivot) {
        pivot->transform().setLocalPosition(Vec3::zero());
        pivot->transform().setLocalRotation(Quat::identity());
      }
      targetFieldOfView = minimumOrtSize;
      if (playerCar) {
        Vec3 carPos = playerCar->position();
        // The point lies distanceOffset ahead of the car; at the default of 0 it is the car's own
        // position.
        targetPosition = carPos + playerCar->transform().forward() * distanceOffset;
        transform().setPosition(carPos);
        lastFollowerPosition = carPos;
        lastTargetPosition = targetPosition;
      }
      break;
    }
    default:
      break;
  }
}

// --- occlusion ------------------------------------------------------------------------------

bool ZVK_Camera::Occluding(Vec3 targetFollow) {
  if (!playerCar) return false;
  auto* world = physics::PhysicsWorld::find(scene());
  if (!world) return false;
  int vehicleLayer = physics::layerFromName(settings().vehicleLayer);
  // A negative result means the layer name is unknown, so the configured index is used instead.
  if (vehicleLayer < 0) vehicleLayer = settings().vehicleLayerIndex;
  physics::CastFilter filter;
  // Takes the vehicle layer out of the mask, so other cars on it do not count as hiding the
  // player's.
  filter.layers = physics::kAllLayers & ~physics::layerBit(vehicleLayer);
  filter.triggers = physics::QueryTriggers::Ignore;
  filter.ignoreBody = playerRigid;
  physics::RaycastHit hit;
  if (!world->linecast(targetFollow, transform().position(), hit, filter)) return false;
  // Parts of the car can lie on another layer and still be hit; they do not count as an obstacle.
  return !isPartOf(hit.object, playerCar->object());
}

void ZVK_Camera::OccludeRay(Vec3 targetFollow) {
  if (!playerCar) return;
  auto* world = physics::PhysicsWorld::find(scene());
  if (!world) return;
  physics::CastFilter filter;
  // Unlike Occluding, this uses the configurable mask. Its default takes in all layers, so another
  // vehicle can also pull the camera in.
  filter.layers = occlusionLayerMask;
  filter.triggers = physics::QueryTriggers::Ignore;
  filter.ignoreBody = playerRigid;
  physics::RaycastHit hit;
  // Cast from above the car: its root sits at road level.
  Vec3 from = targetFollow + playerCar->transform().up() * kOcclusionLift;
  Vec3 camera = transform().position();
  if (!world->linecast(from, camera, hit, filter)) return;
  if (isPartOf(hit.object, playerCar->object())) return;
  Vec3 placed;
  // When no new position is given, the rig stays where the view put it.
  if (occludedCameraPosition(from, camera, hit.point, hit.normal, placed)) {
    transform().setPosition(placed);
  }
}

// --- views ----------------------------------------------------------------------------------

void ZVK_Camera::chaseView(ChaseView view) {
  const engine::Time& time = scene().engine().time();
  float dt = time.deltaTime;
  vehicle::VehicleController& car = *playerCar;

  // A change of driving direction drops the dragged angles, so the camera starts straight in the
  // new direction.
  if (car.direction != lastDirection) {
    direction = car.direction;
    orbitX = 0;
    orbitY = 0;
  }
  lastDirection = car.direction;

  bool orbiting = useOrbitInTPSCameraMode;
  bool lookBack = scene().engine().input().getKey(engine::Key::B);
  // OnDrag collects angles even when orbiting is off, so zeros are passed here to keep them out of
  // the view.
  wantedRotation = chaseWantedRotation(car.rotation(), direction, orbiting ? orbitX : 0,
                                       orbiting ? orbitY : 0, lookBack);
  // During the first second the rotation is set directly, so the camera does not swing in from its
  // starting orientation.
  if (time.time > 1) {
    currentRotation =
        nlerp(currentRotation, wantedRotation, chaseSmoothingFactor(view, TPSRotationDamping, dt));
  } else {
    currentRotation = wantedRotation;
  }

  TPSTiltAngle = chaseTiltFromSideways(playerVelocity.x, TPSTiltMaximum, TPSTiltMultiplier);
  float s = playerRigid->velocity().length();
  ChasePlacement place = placeChaseRig(view, tuning(), car.position(), currentRotation, car.speed,
                                       playerSpeed, s, TPSTiltAngle, car.driftAngle);
  targetPosition = place.position;
  transform().setPosition(targetPosition);
  if (thisCam) {
    engine::Transform& cam = thisCam->transform();
    // Drift sway goes on the camera, hit shake on the pivot and following on the rig, so the three
    // add up without overwriting each other.
    cam.setLocalPosition(lerp(cam.localPosition(), chaseSwayTarget(view, car.driftAngle), dt * 3));
  }
  transform().setRotation(place.rotation);
  lastFollowerPosition = transform().position();
  lastTargetPosition = targetPosition;

  // Shake recovery.
  collisionPos = lerp(collisionPos, Vec3::zero(), time.unscaledDeltaTime * 5);
  if (dt != 0) collisionRot = nlerp(collisionRot, Quat::identity(), dt * 5);
  // The pivot eases towards the fading kick instead of copying it, so a hit builds up over a few
  // frames rather than jumping.
  if (pivot) {
    engine::Transform& p = pivot->transform();
    p.setLocalPosition(lerp(p.localPosition(), collisionPos, dt * 10));
    p.setLocalRotation(nlerp(p.localRotation(), collisionRot, dt * 10));
  }

  // Set anew on each pass, replacing the value Collision left; the rest of the shake comes in
  // through index.
  targetFieldOfView = chaseFieldOfView(view, tuning(), playerSpeed, index);
  // Comes last because it shortens the line to the rig's final position; an earlier call would be
  // overwritten by the placement above.
  if (useOcclusion) OccludeRay(car.position());
}

void ZVK_Camera::FPS() {
  float dt = frameTime();
  vehicle::VehicleController& car = *playerCar;
  // orbitRotation comes from ORBIT, which runs after this, so a drag shows one frame later.
  transform().setRotation(nlerp(transform().rotation(), car.rotation() * orbitRotation, dt * 5));
  if (thisCam) {
    engine::Transform& cam = thisCam->transform();
    // A drift angle of 0.5 turns the camera by 25 degrees; from 1 upwards it stays at 50.
    Quat sway = Quat::euler(0, clamp(car.driftAngle * 50, -50, 50), 0);
    cam.setLocalRotation(nlerp(cam.localRotation(), sway, dt * 3));
  }
}

void ZVK_Camera::FIXED() {
  if (!fixedCam) return;
  engine::SceneObject& helper = fixedCam->object();
  // Taken off its parent so that the helper does not move along with it.
  if (helper.parent()) helper.setParent(nullptr, true);
  if (useOcclusion && Occluding(playerCar->position())) fixedCam->changePosition();
}

void ZVK_Camera::ORBIT() {
  OrbitState orbit{orbitX, orbitY, orbitResetTimer, orbitRotation};
  // orbitStep works on a copy of the four values, so they are written back below for the next
  // frame.
  orbitStep(orbit, minOrbitY, maxOrbitY, playerSpeed, frameTime());
  orbitX = orbit.x;
  orbitY = orbit.y;
  orbitResetTimer = orbit.resetTimer;
  orbitRotation = orbit.rotation;
}

}  // namespace cs
