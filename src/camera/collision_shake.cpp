#include "camera/collision_shake.h"

#include <cmath>

namespace cs {

std::optional<ShakeKick> collisionShake(Vec3 relativeVelocity, Vec3 contactNormal, Quat rigRotation,
                                        float currentFieldOfView) {
  Vec3 up = rigRotation * Vec3::up();
  Vec3 v = relativeVelocity * (1.0f - std::fabs(dot(up, contactNormal)));
  float speed = v.length();
  // A purely vertical (or zero) impact has no direction to shake along; dividing by it would
  // put NaN into the field of view.
  if (!(speed > 0.0f) || !std::isfinite(speed)) return std::nullopt;
  float d = std::fabs(dot(contactNormal, v / speed));
  if (speed * d < kShakeThreshold) return std::nullopt;

  ShakeKick kick;
  kick.collisionVector = (rigRotation.conjugate() * v) / 30.0f;
  kick.positionKick = -(kick.collisionVector * 5.0f);
  const Vec3& c = kick.collisionVector;
  kick.rotation = Quat::euler(-10.0f * c.z, -10.0f * c.y, -10.0f * c.x);
  kick.targetFieldOfView = currentFieldOfView - clamp(relativeVelocity.length(), 0.0f, 15.0f);
  kick.wobble = clamp(d * speed * 50.0f, 0.0f, 10.0f);
  return kick;
}

}  // namespace cs
