#include "platform/physics/lean_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>

namespace cs::physics {

namespace {

// Bullet's island passes, over the moving objects only. A static collider skipped here keeps
// the tag -1 and companion -2 that the last full pass gave it, and nothing in a step reads or
// writes them otherwise (it never merges islands and the solver treats it as fixed).
class LeanIslands : public btSimulationIslandManager {
 public:
  explicit LeanIslands(const LeanWorld& world) : world_(world) {}

  void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
    if (!world_.walksMovingOnly()) {
      btSimulationIslandManager::updateActivationState(colWorld, dispatcher);
      return;
    }
    int index = 0;
    for (btCollisionObject* o : world_.movingObjects()) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
  }

  void storeIslandActivationState(btCollisionWorld* colWorld) override {
    if (!world_.walksMovingOnly()) {
      btSimulationIslandManager::storeIslandActivationState(colWorld);
      return;
    }
    int index = 0;
    for (btCollisionObject* o : world_.movingObjects()) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  const LeanWorld& world_;
};

// A static collider that sleeps can only be woken by code (Bullet's own wake-ups pass static
// objects by), and code that does so adds it afresh.
bool staysPut(const btCollisionObject* o) {
  return !btRigidBody::upcast(o) && o->isStaticObject() &&
         o->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace

LeanWorld::LeanWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The base made its own island manager and frees it as one: swap ours in the same way.
  const bool split = m_islandManager->getSplitIslands();
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  void* mem = btAlignedAlloc(sizeof(LeanIslands), 16);
  m_islandManager = new (mem) LeanIslands(*this);
  m_islandManager->setSplitIslands(split);
}

void LeanWorld::gatherMoving() {
  moving_.clear();
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!staysPut(o)) moving_.push_back(o);
  }
}

int LeanWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
  fullPass_ = membershipChanged_;
  if (membershipChanged_) {
    gatherMoving();
    membershipChanged_ = false;
  }
  const int steps = btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
  fullPass_ = false;
  return steps;
}

void LeanWorld::updateAabbs() {
  if (!walksMovingOnly() || m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (btCollisionObject* o : moving_)
    if (o->isActive()) updateSingleAabb(o);
}

void LeanWorld::saveKinematicState(btScalar timeStep) {
  if (!walksMovingOnly()) {
    btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    return;
  }
  for (btCollisionObject* o : moving_) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

void LeanWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  membershipChanged_ = true;
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void LeanWorld::removeCollisionObject(btCollisionObject* object) {
  membershipChanged_ = true;
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void LeanWorld::addRigidBody(btRigidBody* body) {
  membershipChanged_ = true;
  btDiscreteDynamicsWorld::addRigidBody(body);
}

void LeanWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  membershipChanged_ = true;
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void LeanWorld::removeRigidBody(btRigidBody* body) {
  membershipChanged_ = true;
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

}  // namespace cs::physics
