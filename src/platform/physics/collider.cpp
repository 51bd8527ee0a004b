/*
 * Keeps the settings of colliders and tells the scene's PhysicsWorld when they change. The world
 * drops the old Bullet shape and later calls makeShape, with the object's world scale, for a new
 * one. Only enabling creates a world; the other calls look for an existing one.
 */
#include "platform/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/scene.h"
#include "platform/physics/physics_world.h"

namespace cs::physics {

Collider::Collider() {
  skipFrameHooks();
}
Collider::~Collider() = default;

void Collider::setTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  shapeChanged();
}

void Collider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void Collider::setMovable(bool on) {
  if (movable_ == on) return;
  movable_ = on;
  if (!inWorld_) return;
  // Following only decides whether the world checks the collider for moves, so the shape is kept.
  if (auto* w = PhysicsWorld::find(scene())) w->colliderFollowingChanged();
}

void Collider::setFriction(float f) {
  friction_ = f;
  shapeChanged();
}

void Collider::setRestitution(float r) {
  restitution_ = r;
  shapeChanged();
}

void Collider::shapeChanged() {
  // Outside the world storing the value is enough, since it is read when the shape is built.
  if (!inWorld_) return;
  if (auto* w = PhysicsWorld::find(scene())) w->colliderChanged(*this);
}

void Collider::onEnable() {
  PhysicsWorld::of(scene()).colliderEnabled(*this);
}

void Collider::onDisable() {
  if (auto* w = PhysicsWorld::find(scene())) w->colliderDisabled(*this);
}

BoxCollider::BoxCollider(Vec3 size, Vec3 center) : size_(size) {
  setCenter(center);
}

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 worldScale) const {
  // Bullet takes half extents, which must not be negative: size 2 at a mirrored scale of -3 gives
  // -3, then 3.
  Vec3 half = scale(size_, worldScale) * 0.5f;
  half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

std::unique_ptr<btCollisionShape> PlaneCollider::makeShape(Vec3 /*worldScale*/) const {
  return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 worldScale) const {
  // Bullet's mesh shape points to this triangle list without owning it, so the collider keeps it
  // alive as long as the shape is used.
  mesh_ = std::make_unique<btTriangleMesh>(true, false);
  // Leftover indices that make no full triangle are ignored: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    auto at = [&](size_t k) {
      uint32_t idx = indices_[i + k];
      Vec3 v = idx < vertices_.size() ? scale(vertices_[idx], worldScale) : Vec3{};
      return btVector3(v.x, v.y, v.z);
    };
    mesh_->addTriangle(at(0), at(1), at(2), false);
  }
  if (mesh_->getNumTriangles() == 0) {
    // Bullet cannot build a tree of nothing; an empty mesh collides with nothing.
    return std::make_unique<btEmptyShape>();
  }
  return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true, true);
}

}  // namespace cs::physics
