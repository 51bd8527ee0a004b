#pragma once
// Bullet's dynamics world with its per-object loops cut down to the objects that can move.
//
// Each sub-step Bullet walks every collision object four times (bounds, kinematic state and
// the two island passes), although a sleeping static collider comes out of each walk as it
// went in. A course has hundreds of them and one or two cars: those walks were a tenth of a
// step. This world keeps a list of the objects that can change (every rigid body, and any
// static collider that is awake), in the world's own order, and walks only that. After any
// object joins or leaves, the next step walks everything once, as Bullet does, so a new
// collider gets the island fields every later step leaves alone; the results are the same
// to the bit.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace cs::physics {

class LeanWorld : public btDiscreteDynamicsWorld {
 public:
  LeanWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config);

  int stepSimulation(btScalar timeStep, int maxSubSteps = 1,
                     btScalar fixedTimeStep = btScalar(1.) / btScalar(60.)) override;
  void updateAabbs() override;

  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

  // True while a step may walk only the moving objects.
  bool walksMovingOnly() const { return !membershipChanged_ && !fullPass_; }
  // The objects that can change, in the order of the world's object array.
  const std::vector<btCollisionObject*>& movingObjects() const { return moving_; }

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  void gatherMoving();

  std::vector<btCollisionObject*> moving_;
  bool membershipChanged_ = true;
  bool fullPass_ = true;
};

}  // namespace cs::physics
