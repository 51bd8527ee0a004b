#pragma once
// The race's driving camera. It sits on its own rig object (with a `pivot` child carrying the
// collision offset and the camera below that), follows the player's car in one of the views of
// CameraMode, steps through them on request and remembers the choice, shakes on hits, orbits by
// drag and keeps walls from hiding the car.

#include <functional>
#include <map>

#include "camera/camera_mode.h"
#include "camera/chase_view_math.h"
#include "platform/engine/component.h"
#include "platform/physics/layers.h"

namespace cs::engine {
class Camera;
class SceneObject;
}  // namespace cs::engine
namespace cs::physics {
class RigidBody;
}
namespace cs::vehicle {
class VehicleController;
struct VehicleSettings;
class HoodCameraMount;
class WheelCameraMount;
class FixedCameraHelper;
class CinematicCameraHelper;
}  // namespace cs::vehicle

namespace cs {

// A drag on the screen as the drag panel passes it on, in pixels.
struct PointerEventData {
  Vec2 position;
  Vec2 delta;
};

class ZVK_Camera : public engine::Component {
 public:
  ZVK_Camera();
  ~ZVK_Camera() override;

  int CamOgr = 6;
  bool isRendering = true;
  vehicle::VehicleController* playerCar = nullptr;
  physics::RigidBody* playerRigid = nullptr;
  float playerSpeed = 0;
  Vec3 playerVelocity;
  engine::Camera* thisCam = nullptr;
  engine::SceneObject* pivot = nullptr;
  CameraMode cameraMode = CameraMode::TPS;
  int CurrentCamera = 0;
  CameraMode lastCameraMode = CameraMode::TPS;
  bool useTopCameraMode = false;
  bool useHoodCameraMode = true;
  bool useOrbitInTPSCameraMode = false;
  bool useOrbitInHoodCameraMode = false;
  bool useWheelCameraMode = true;
  bool useFixedCameraMode = false;
  bool useCinematicCameraMode = false;
  bool useOrthoForTopCamera = false;
  bool useOcclusion = true;
  physics::LayerMask occlusionLayerMask = physics::kAllLayers;
  bool useAutoChangeCamera = false;
  float autoChangeCameraTimer = 0;
  Vec3 topCameraAngle{45, 45, 0};
  float distanceOffset = 0;
  float maximumZDistanceOffset = 10;
  float topCameraDistance = 100;
  Vec3 targetPosition;
  Vec3 lastFollowerPosition;
  Vec3 lastTargetPosition;
  int direction = 1;
  int lastDirection = 1;
  float TPSDistance = 6;
  float TPSHeight = 2;
  float TPSHeightDamping = 10;
  float TPSRotationDamping = 5;
  float TPSTiltMaximum = 15;
  float TPSTiltMultiplier = 2;
  float TPSTiltAngle = 0;
  float TPSYawAngle = 0;
  float TPSPitchAngle = 7;
  float targetFieldOfView = 60;
  float TPSMinimumFOV = 50;
  float TPSMaximumFOV = 70;
  float hoodCameraFOV = 60;
  float wheelCameraFOV = 60;
  float minimumOrtSize = 10;
  float maximumOrtSize = 20;
  int cameraSwitchCount = 0;
  vehicle::HoodCameraMount* hoodCam = nullptr;
  vehicle::WheelCameraMount* wheelCam = nullptr;
  vehicle::FixedCameraHelper* fixedCam = nullptr;
  vehicle::CinematicCameraHelper* cinematicCam = nullptr;
  Vec3 collisionVector;
  Vec3 collisionPos;
  Quat collisionRot;
  float index = 0;
  Quat orbitRotation;
  float orbitX = 0;
  float orbitY = 0;
  float minOrbitY = -20;
  float maxOrbitY = 80;
  float orbitXSpeed = 7.5f;
  float orbitYSpeed = 5;
  float orbitResetTimer = 0;
  Quat currentRotation;
  Quat wantedRotation;
  float currentHeight = 0;
  float wantedHeight = 0;

  // Raised with the rig's object each time a camera is enabled; the scene's vehicle manager
  // takes the raiser as the active player camera.
  using onTLWCameraSpawned = std::function<void(engine::SceneObject& TLWCamera)>;

  // Operations.
  void SetTarget(engine::SceneObject& player);
  void RemoveTarget();
  void ChangeCamera();
  void ChangeCamera(CameraMode mode);
  void ToggleCamera(bool state);
  void OnDrag(const PointerEventData& pointerData);
  void Collision(const engine::Collision& collision);

  // Lifecycle.
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onFrame() override;
  void onAfterFrame() override;

  // The chase views' configured values, as the view math takes them.
  ChaseTuning tuning() const;

 private:
  void GetTarget();
  void ResetCamera();
  bool Occluding(Vec3 targetFollow);
  void OccludeRay(Vec3 targetFollow);
  void chaseView(ChaseView view);
  void FPS();
  void FIXED();
  void ORBIT();
  void parentRig(engine::SceneObject* parent);
  float frameTime() const;
  vehicle::VehicleSettings& settings();

  vehicle::VehicleSettings* settings_ = nullptr;
  int collisionToken_ = 0;
};

}  // namespace cs
