#pragma once
// The physics of one scene, on Bullet. Stepped by the engine loop once per fixed step (after
// every behaviour's physics step): it places new colliders and bodies, runs the sub-steps,
// moves the scene objects to their bodies and then delivers trigger and collision events.

#include <limits>
#include <memory>

#include "platform/engine/scene.h"
#include "platform/physics/raycast_hit.h"

namespace cs::physics {

class Collider;
class RigidBody;

// Something that acts inside each sub-step, before the solver (the vehicles' wheels).
class SubstepListener {
 public:
  virtual ~SubstepListener() = default;
  virtual void onPhysicsSubstep(float h) = 0;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsWorld : public engine::SceneSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The scene's world, made on first use.
  static PhysicsWorld& of(engine::Scene& scene);
  static PhysicsWorld* find(const engine::Scene& scene) { return scene.system<PhysicsWorld>(); }

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  // Sub-steps of each fixed step (2 by default: the tyres like 120 Hz).
  int substeps() const { return substeps_; }
  void setSubsteps(int n) { substeps_ = n < 1 ? 1 : n; }

  void physicsStep(float dt) override;
  void objectDestroyed(engine::SceneObject& object) override;

  // Nearest hit along a ray (direction need not be unit length).
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
               const CastFilter& filter = {});
  // Nearest hit between two points.
  bool linecast(Vec3 from, Vec3 to, RaycastHit& hit, const CastFilter& filter = {});

  void addSubstepListener(SubstepListener* listener);
  void removeSubstepListener(SubstepListener* listener);

  long stepCount() const { return steps_; }
  // Places colliders and bodies that were enabled since the last step (casts do it too).
  void refresh();

  // Called by the components.
  void colliderEnabled(Collider& c);
  void colliderDisabled(Collider& c);
  void bodyEnabled(RigidBody& b);
  void bodyDisabled(RigidBody& b);
  void colliderChanged(Collider& c);
  void colliderFollowingChanged();  // a collider became movable or stopped being so

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  int substeps_ = 2;
  long steps_ = 0;
};

}  // namespace cs::physics
