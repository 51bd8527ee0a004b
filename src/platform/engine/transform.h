/*
 * Holds an object's local position, rotation and scale, and offers world values worked out through
 * the owner's parent on demand. Only the three local fields are state, so world setters and
 * directions all come back to them.
 */
#pragma once
// Position, rotation and scale of a scene object relative to its parent; world values derived.

#include "platform/core/math.h"

namespace cs::engine {

// Declared only, because scene_object.h includes this header and a reference needs no more.
class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  // Normalised here since the inverse conversions use the conjugate as the inverse.
  void setLocalRotation(Quat r) { localRotation_ = r.normalized(); }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::euler(deg); }

  // World values.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  // Turns the object so that its forward points at `target`.
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
  // By default `delta` runs along the object's own axes, unscaled.
  void translate(Vec3 delta, bool inWorld = false);
  void rotate(Vec3 eulerDeg, bool inWorld = false);

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  // Directions take rotation only; position and scale play no part, so length is kept.
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().conjugate() * world; }
  Mat4 localToWorld() const;

  SceneObject& object() const { return owner_; }

 private:
  // The owner holds this transform as a member, so the reference lives as long as it does.
  SceneObject& owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
};

}  // namespace cs::engine
