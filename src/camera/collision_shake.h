#pragma once
// How a hit shakes the chase camera: the pivot is knocked away from the impact, tilted, and the
// field of view dips and wobbles.

#include <optional>

#include "platform/core/math.h"

namespace cs {

struct ShakeKick {
  Vec3 collisionVector;  // the impact in rig axes, scaled down
  Vec3 positionKick;     // added to collisionPos
  Quat rotation;         // the new collisionRot
  float targetFieldOfView = 0;
  float wobble = 0;  // the new index, 0..10
};

// Hits under this strength leave the camera still.
inline constexpr float kShakeThreshold = 5.0f;

// Nothing for a hit that is too weak, or one without any motion off the rig's vertical.
std::optional<ShakeKick> collisionShake(Vec3 relativeVelocity, Vec3 contactNormal, Quat rigRotation,
                                        float currentFieldOfView);

}  // namespace cs
