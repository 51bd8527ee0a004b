#pragma once
// A moving body: mass, velocity, forces and torques, drag. Its shape is the compound of the
// non-trigger colliders on its object and below it. Its scene object follows it after each
// step; moving the object from code (a respawn) puts the body there.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"

class btRigidBody;
class btCompoundShape;

namespace cs::physics {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, over the step
  Acceleration,    // m/s², over the step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

class RigidBody : public engine::Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  // Linear and angular drag: the velocity loses this fraction per second (roughly).
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // A kinematic body follows its scene object and pushes others without being pushed.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  // Centre of mass in the object's own axes.
  Vec3 centerOfMass() const { return com_; }
  void setCenterOfMass(Vec3 local);
  // Multiplies the inertia that the shape gives (a car wants its own yaw feel).
  void setInertiaScale(Vec3 k);
  // A body may fall asleep at rest unless told not to (a player car never sleeps).
  void setSleepAllowed(bool on);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // rad/s, world axes
  void setAngularVelocity(Vec3 w);
  // Velocity of the body's material at a world point.
  Vec3 pointVelocity(Vec3 worldPoint) const;
  Vec3 worldCenterOfMass() const;
  // Pose of the body's object as the simulation has it.
  Vec3 position() const;
  Quat rotation() const;

  // Forces and torques in world axes or the body's own; held for the whole next step.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // For code that runs inside a sub-step (the vehicle): a force for this sub-step only.
  void applySubstepForce(Vec3 force, Vec3 worldPoint);

  // The collider a compound child index stands for.
  Collider* childCollider(int index) const;
  const std::vector<Collider*>& colliders() const { return colliders_; }
  bool built() const { return bt_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  void applyMassProps();
  void applyFlags();
  Vec3 invInertiaTimes(Vec3 torque) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool sleepAllowed_ = true;
  Vec3 com_;
  Vec3 inertiaScale_ = Vec3::one();

  // Values held until the body exists.
  Vec3 velocity_;
  Vec3 angularVelocity_;
  // Forces of the coming step, world axes.
  Vec3 force_;
  Vec3 torque_;

  // World bookkeeping.
  uint64_t id_ = 0;
  bool inWorld_ = false;
  bool dirty_ = true;
  std::vector<Collider*> colliders_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> bt_;
  Vec3 writtenPos_;
  Quat writtenRot_;
  Vec3 preVelocity_;
  Vec3 preAngularVelocity_;
};

}  // namespace cs::physics
