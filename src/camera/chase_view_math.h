#pragma once
// The numbers of the six chase views, as pure functions of what the car does, so that every
// view can be checked without a car. `s` is the magnitude of the car's rigid-body velocity,
// `carSpeed` the vehicle's speed this frame and `playerSpeed` the camera's smoothed copy of it.

#include "camera/camera_mode.h"
#include "platform/core/math.h"

namespace cs {

enum class ChaseView { TPS, TPStwo, TPSThree, Stat, Stattwo, Statthree };

// The chase view drawn for a mode; false for the modes that are not chase views.
bool chaseViewFor(CameraMode mode, ChaseView& out);

// The configured values of the camera that the chase views read.
struct ChaseTuning {
  float rotationDamping = 5;  // TPSRotationDamping
  float tiltMaximum = 15;     // TPSTiltMaximum
  float tiltMultiplier = 2;   // TPSTiltMultiplier
  float yawAngle = 0;         // TPSYawAngle, a fixed roll offset
  float minimumFov = 50;      // TPSMinimumFOV
  float maximumFov = 70;      // TPSMaximumFOV
};

// Factor with which the chase rotation eases toward the wanted one this frame.
float chaseSmoothingFactor(ChaseView view, float rotationDamping, float dt);
// How far behind the car the rig stands.
float chaseDistance(ChaseView view, float carSpeed, float playerSpeed, float s);
// How far above the car the rig stands.
float chaseHeight(float s);
// Pitch added to the chase rotation's own, degrees.
float chasePitchLift(float s);
// Roll from sideways motion (vx in the car's own axes).
float chaseTiltFromSideways(float vx, float tiltMaximum, float tiltMultiplier);
// Where the camera sways to under the rig.
Vec3 chaseSwayTarget(ChaseView view, float driftAngle);
// Euler z of the rig.
float chaseRoll(ChaseView view, const ChaseTuning& tuning, float tiltAngle, float driftAngle);
// Field of view the view aims for; `wobble` is the collision phase in radians.
float chaseFieldOfView(ChaseView view, const ChaseTuning& tuning, float playerSpeed, float wobble);

// The wanted chase rotation: the car's, turned about its own vertical by the travel direction
// and the orbit yaw, then about its own sideways axis by the orbit pitch; the look-back key
// turns it a further half turn.
Quat chaseWantedRotation(Quat carRotation, int direction, float orbitYaw, float orbitPitch,
                         bool lookBack);

struct ChasePlacement {
  Vec3 position;  // targetPosition
  Quat rotation;  // the rig's rotation after aiming
};
// Where the rig stands and how it is turned, given the smoothed chase rotation.
ChasePlacement placeChaseRig(ChaseView view, const ChaseTuning& tuning, Vec3 carPosition,
                             Quat currentRotation, float carSpeed, float playerSpeed, float s,
                             float tiltAngle, float driftAngle);

// Occlusion: the camera is cast for from a point this far above the car (its root can sit at
// road level, and a cast from there starts in the road).
inline constexpr float kOcclusionLift = 1.2f;
// Where the camera goes when the cast from `from` to `camera` met a surface at `hit` with
// `normal`: just in front of it, never below the surface it hit nor below the cast's start's
// ground clearance. A hit from the back of a surface (inside the road) is ignored.
bool occludedCameraPosition(Vec3 from, Vec3 camera, Vec3 hit, Vec3 normal, Vec3& out);

// The orbit add-on: clamps the pitch, builds the orbit rotation and brings an orbit left
// off-centre at speed back after two seconds.
struct OrbitState {
  float x = 0;  // yaw, degrees
  float y = 0;  // pitch, degrees
  float resetTimer = 0;
  Quat rotation;
};
void orbitStep(OrbitState& orbit, float minY, float maxY, float playerSpeed, float dt);

}  // namespace cs
