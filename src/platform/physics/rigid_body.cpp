/*
 * Keeps a body's settings and passes them to a Bullet body once one exists. Setters store the
 * value first, so it can be set before bt_ is built; pose and velocity getters read bt_ when
 * present and the fields or the scene object otherwise. Forces and torques add up in force_ and
 * torque_, while impulses and velocity changes go straight into the velocity. Changes that concern
 * the world, such as kinematic state or centre of mass, set dirty_ and call bodyEnabled again.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace cs::physics {

namespace {

// Drag as a fraction lost per second, in Bullet's damping form: v *= (1 - d)^dt.
float dampingOf(float drag) {
  // Makes the decay exponential: drag 1 gives 0.63, so after half a second the speed is 0.37^0.5 =
  // 0.61 of what it was, which is e^-0.5. Negative drag counts as none.
  return 1.0f - std::exp(-std::max(0.0f, drag));
}

}  // namespace

// Defined here because the header only forward-declares the Bullet types that the unique_ptr
// members must delete. bt_ is declared after compound_, so the body goes before its shape.
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::setMass(float kg) {
  // Bullet takes mass 0 as immovable, and addForce divides by the mass, so it is kept above zero.
  mass_ = std::max(kg, 1e-3f);
  if (bt_) applyMassProps();
}

void RigidBody::setDrag(float d) {
  drag_ = d;
  // Bullet sets both dampings in one call, so the unchanged one is passed again.
  if (bt_) bt_->setDamping(dampingOf(drag_), dampingOf(angularDrag_));
}

void RigidBody::setAngularDrag(float d) {
  angularDrag_ = d;
  if (bt_) bt_->setDamping(dampingOf(drag_), dampingOf(angularDrag_));
}

void RigidBody::setUseGravity(bool on) {
  useGravity_ = on;
  if (bt_) applyFlags();
}

void RigidBody::setKinematic(bool on) {
  if (kinematic_ == on) return;
  // Saves the motion while velocity() still reports the dynamic body; once kinematic_ is set, the
  // setters no longer write to bt_.
  if (bt_ && !kinematic_) {
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
  }
  kinematic_ = on;
  dirty_ = true;
  if (inWorld_) {
    if (auto* w = PhysicsWorld::find(scene())) w->bodyEnabled(*this);
  }
}

void RigidBody::setCenterOfMass(Vec3 local) {
  com_ = local;
  // Set before the call, so bodyEnabled sees both the new centre and the flag.
  dirty_ = true;
  if (inWorld_) {
    if (auto* w = PhysicsWorld::find(scene())) w->bodyEnabled(*this);
  }
}

void RigidBody::setInertiaScale(Vec3 k) {
  inertiaScale_ = k;
  if (bt_) applyMassProps();
}

void RigidBody::setSleepAllowed(bool on) {
  sleepAllowed_ = on;
  if (bt_) applyFlags();
}

// Needs bt_ with its shape attached, since the inertia is worked out from the shape and mass, then
// scaled axis by axis. A kinematic body gets mass 0, which Bullet reads as not movable by forces.
void RigidBody::applyMassProps() {
  if (kinematic_) {
    bt_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    bt_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    inertia = inertia * toBt(inertiaScale_);
    bt_->setMassProps(mass_, inertia);
  }
  // setMassProps changes only the local inertia; this brings the world-axes tensor, which
  // invInertiaTimes uses, up to date.
  bt_->updateInertiaTensor();
}

void RigidBody::applyFlags() {
  int flags = bt_->getCollisionFlags();
  if (kinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  bt_->setCollisionFlags(flags);
  // Without this flag Bullet would overwrite the body's own gravity with the world's when the body
  // is added, undoing setUseGravity(false).
  bt_->setFlags(bt_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (auto* w = PhysicsWorld::find(scene()); w && useGravity_ && !kinematic_) {
    bt_->setGravity(toBt(w->gravity()));
  } else {
    bt_->setGravity(btVector3(0, 0, 0));
  }
  bt_->setDamping(dampingOf(drag_), dampingOf(angularDrag_));
  if (kinematic_ || !sleepAllowed_) {
    // The plain setter will not leave DISABLE_DEACTIVATION, so the state is forced both ways.
    // Other states are left alone, so a sleeping body is not woken by a flag change.
    bt_->forceActivationState(DISABLE_DEACTIVATION);
  } else if (bt_->getActivationState() == DISABLE_DEACTIVATION) {
    bt_->forceActivationState(ACTIVE_TAG);
  }
}

Vec3 RigidBody::velocity() const {
  return bt_ ? fromBt(bt_->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
  velocity_ = v;
  if (bt_ && !kinematic_) {
    bt_->setLinearVelocity(toBt(v));
    // A sleeping body would not move with its new velocity until something woke it.
    bt_->activate();
  }
}

Vec3 RigidBody::angularVelocity() const {
  return bt_ ? fromBt(bt_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  if (bt_ && !kinematic_) {
    bt_->setAngularVelocity(toBt(w));
    bt_->activate();
  }
}

Vec3 RigidBody::worldCenterOfMass() const {
  if (bt_) return fromBt(bt_->getCenterOfMassPosition());
  return object().transform().transformPoint(com_);
}

// Adds the spin's share, w × r, with r measured from the centre of mass: 2 rad/s at 3 m from the
// axis adds 6 m/s.
Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
  return velocity() + cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Quat RigidBody::rotation() const {
  if (bt_) return fromBt(bt_->getWorldTransform().getRotation());
  return object().transform().rotation();
}

Vec3 RigidBody::position() const {
  // Bullet's origin is the centre of mass, so the rotated offset is taken off. With com_ (0, -0.5,
  // 0), no rotation and Bullet at height 1, the object is at 1.5.
  if (bt_) return fromBt(bt_->getCenterOfMassPosition()) - rotation() * com_;
  return object().transform().position();
}

Vec3 RigidBody::invInertiaTimes(Vec3 torque) const {
  // There is no inertia before the body is built, so an angular impulse then adds no spin.
  if (!bt_) return {};
  return fromBt(bt_->getInvInertiaTensorWorld() * toBt(torque));
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      // Turned into newtons here: 2 m/s² on 1000 kg adds 2000. The mass at the time of the call
      // counts, not a later one.
      force_ += force * mass_;
      break;
    case ForceMode::Impulse:
      // 500 N·s on 1000 kg adds 0.5 m/s, visible to velocity() at once.
      setVelocity(velocity() + force / mass_);
      break;
    case ForceMode::VelocityChange:
      setVelocity(velocity() + force);
      break;
  }
}

void RigidBody::addRelativeForce(Vec3 force, ForceMode mode) {
  addForce(rotation() * force, mode);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      // Angular acceleration whatever the inertia.
      if (bt_) torque_ += fromBt(bt_->getInvInertiaTensorWorld().inverse() * toBt(torque));
      break;
    case ForceMode::Impulse:
      setAngularVelocity(angularVelocity() + invInertiaTimes(torque));
      break;
    case ForceMode::VelocityChange:
      setAngularVelocity(angularVelocity() + torque);
      break;
  }
}

void RigidBody::addRelativeTorque(Vec3 torque, ForceMode mode) {
  addTorque(rotation() * torque, mode);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  addForce(force, mode);
  Vec3 torque = cross(worldPoint - worldCenterOfMass(), force);
  // An acceleration becomes the torque of the force m·a, so the inertia still counts: 2 m/s² on
  // 1000 kg at a 1 m arm gives 2000 N·m. Passing the mode on would make addTorque cancel the
  // inertia.
  addTorque(mode == ForceMode::Acceleration ? torque * mass_ : torque,
            mode == ForceMode::Acceleration ? ForceMode::Force : mode);
}

void RigidBody::applySubstepForce(Vec3 force, Vec3 worldPoint) {
  if (!bt_ || kinematic_) return;
  // Goes directly to Bullet and bypasses force_. Bullet wants the point as an offset from the
  // centre of mass.
  bt_->applyForce(toBt(force), toBt(worldPoint) - bt_->getCenterOfMassPosition());
}

// An index out of range, such as -1, falls back to the first collider; nullptr means the body has
// none.
Collider* RigidBody::childCollider(int index) const {
  if (index >= 0 && static_cast<size_t>(index) < colliders_.size()) {
    return colliders_[static_cast<size_t>(index)];
  }
  return colliders_.empty() ? nullptr : colliders_.front();
}

void RigidBody::onEnable() {
  PhysicsWorld::of(scene()).bodyEnabled(*this);
}

void RigidBody::onDisable() {
  // Uses find, not of, so a scene without a physics world is accepted.
  if (auto* w = PhysicsWorld::find(scene())) w->bodyDisabled(*this);
}

}  // namespace cs::physics
