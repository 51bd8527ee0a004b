#pragma once
// Collision shapes on scene objects. A collider under a rigid body moves with it (one compound
// body); one without is static. A trigger reports overlaps instead of pushing back, and always
// stands alone, following its scene object.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleMesh;

namespace cs::physics {

class RigidBody;
class PhysicsWorld;

class Collider : public engine::Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  // Offset of the shape in the object's own axes (scaled with it).
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  // A static collider follows its scene object only when movable (triggers always do), so that
  // a track of hundreds of pieces costs nothing per step.
  bool movable() const { return movable_; }
  void setMovable(bool on);
  // Friction and bounciness of the surface.
  float friction() const { return friction_; }
  void setFriction(float f);
  float restitution() const { return restitution_; }
  void setRestitution(float r);

  // The body this collider moves with, once the world has placed it.
  RigidBody* attachedRigidBody() const { return body_; }

  void onEnable() override;
  void onDisable() override;
  // The world does a collider's work: no per-frame calls.
  void onFirstFrame() final {}
  void onFrame() final {}
  void onAfterFrame() final {}
  void onPhysicsStep() final {}

 protected:
  Collider();
  // A new shape for the object's current world scale.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const = 0;
  // Planes and meshes cannot move with a dynamic body.
  virtual bool canBeDynamic() const { return true; }
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  bool trigger_ = false;
  bool movable_ = false;
  Vec3 center_;
  float friction_ = 0.6f;
  float restitution_ = 0.0f;

  // World bookkeeping.
  uint64_t id_ = 0;
  bool inWorld_ = false;  // registered with the world (enabled)
  RigidBody* body_ = nullptr;
  int childIndex_ = -1;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> standalone_;
  Vec3 lastPos_;
  Quat lastRot_;
};

// A box of `size` (full edge lengths) around `center`.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size, Vec3 center = {});
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const override;

 private:
  Vec3 size_ = Vec3::one();
};

// An endless plane through the object's origin, facing its up direction. Static only.
class PlaneCollider : public Collider {
 public:
  PlaneCollider() = default;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const override;
  bool canBeDynamic() const override { return false; }
};

// Triangles in the object's own axes (three indices a triangle). Static only.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const override;
  bool canBeDynamic() const override { return false; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  mutable std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace cs::physics
