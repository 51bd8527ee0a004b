/*
 * Derives world values by recursing through the parents' transforms on each call; nothing is
 * cached, so a moved parent shows at once in its children. World setters convert into the parent's
 * frame and store only local values.
 */
#include "platform/engine/transform.h"

#include "platform/engine/scene_object.h"

namespace cs::engine {

namespace {
const Transform* parentOf(const Transform& t) {
  SceneObject* p = t.object().parent();
  return p ? &p->transform() : nullptr;
}
}  // namespace

Vec3 Transform::position() const {
  const Transform* p = parentOf(*this);
  if (!p) return localPosition_;
  return p->transformPoint(localPosition_);
}

Quat Transform::rotation() const {
  const Transform* p = parentOf(*this);
  if (!p) return localRotation_;
  return (p->rotation() * localRotation_).normalized();
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parentOf(*this);
  if (!p) return localScale_;
  // Multiplied up the chain without regard to rotation.
  return scale(p->lossyScale(), localScale_);
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parentOf(*this);
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
  const Transform* p = parentOf(*this);
  // The conjugate undoes a unit rotation, which is why stored rotations are kept normalised.
  localRotation_ = p ? (p->rotation().conjugate() * world).normalized() : world.normalized();
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // A target closer than a millionth of a unit gives no usable direction, so the rotation stays.
  if (dir.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::translate(Vec3 delta, bool inWorld) {
  setPosition(position() + (inWorld ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 eulerDeg, bool inWorld) {
  Quat r = Quat::euler(eulerDeg);
  if (inWorld) {
    // On the left the turn is about the world axes; on the right, below, about the object's own.
    setRotation(r * rotation());
  } else {
    localRotation_ = (localRotation_ * r).normalized();
  }
}

Vec3 Transform::transformPoint(Vec3 local) const {
  // Scale, then rotate, then move: (1, 0, 0) with scale 2, no rotation and position (5, 0, 0)
  // becomes (7, 0, 0).
  Vec3 p = localRotation_ * scale(localScale_, local) + localPosition_;
  const Transform* parent = parentOf(*this);
  return parent ? parent->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* parent = parentOf(*this);
  // Undoes the steps of transformPoint in reverse, outermost parent first.
  Vec3 p = parent ? parent->inverseTransformPoint(world) : world;
  Vec3 v = localRotation_.conjugate() * (p - localPosition_);
  // An axis scaled to zero cannot be recovered; it yields 0 instead of a division by zero.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Mat4 Transform::localToWorld() const {
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  const Transform* parent = parentOf(*this);
  return parent ? parent->localToWorld() * local : local;
}

}  // namespace cs::engine
