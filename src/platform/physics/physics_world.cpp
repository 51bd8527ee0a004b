/*
 * Keeps a Bullet world in line with a scene's colliders and rigid bodies, steps it and answers ray
 * queries. Enabling, disabling or changing a component only updates lists and marks; resolve()
 * later turns these into Bullet objects, so it runs before a step or a cast. A step pushes poses
 * moved by code into Bullet, runs the sub-steps while gathering touching pairs, writes the dynamic
 * bodies' poses back and then calls the components' hooks. Colliders and bodies are held by bare
 * pointer and own their Bullet objects, so each must leave the world before it is destroyed.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/lean_world.h"
#include "platform/physics/rigid_body.h"

namespace cs::physics {

namespace {

// A contact point closer than this counts as touching (Bullet keeps points a little apart).
constexpr float kTouchDistance = 0.02f;

using PairKey = std::pair<uint64_t, uint64_t>;

// One touching pair as the hooks will hear of it. `a` is the collider with the lower id, and the
// normal and velocity are given from its side.
struct Contact {
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  Vec3 point;
  Vec3 normalOnA;         // from b toward a
  Vec3 relativeVelocity;  // a's velocity minus b's at the point, before the sub-step
};

bool samePose(Vec3 p, Quat q, Vec3 p2, Quat q2) {
  return p == p2 && q == q2;
}

// World pose of the shape. The offset goes through the full transform, scale included; the
// rotation carries no scale, as makeShape() builds that into the shape itself.
void colliderFrame(const Collider& c, Vec3& pos, Quat& rot) {
  const engine::Transform& t = c.object().transform();
  pos = t.transformPoint(c.center());
  rot = t.rotation();
}

}  // namespace

// Bullet's pools are made (and every element written) up front; its 4096 contact manifolds and
// pair algorithms were about 4 MiB, where a race touches a few dozen. Beyond a pool Bullet
// allocates each one from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl {
  // Order matters: `world` points at the four members above it, and members are destroyed in
  // reverse, so it goes before them.
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  LeanWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;

  // Shared by colliders and bodies. It starts at 1 because an id of 0 means that none has been
  // given yet.
  uint64_t nextId = 1;
  std::vector<Collider*> colliders;  // enabled, in the order they were enabled
  std::vector<RigidBody*> bodies;
  // Set by whatever changes the make-up of the world, cleared by resolve(). A body marked dirty_
  // is rebuilt only if this is set too.
  bool needsResolve = false;
  // The standalone colliders that follow their objects (triggers and movable ones), in the
  // order of `colliders`: the only ones the step looks at for moves.
  std::vector<Collider*> followers;
  bool followersDirty = true;
  std::vector<SubstepListener*> listeners;
  // Pairs touching in the last step and in the one under way, keyed by collider ids with the lower
  // first. As ordered maps they also fix the order of events: by id, not by address.
  std::map<PairKey, Contact> previous;
  std::map<PairKey, Contact> current;
  std::vector<const btDbvtProxy*> rayCandidates;  // raycastAll's broadphase answer

  ~Impl() {
    // Components normally leave first; make sure Bullet holds nothing of theirs.
    for (RigidBody* b : bodies) {
      if (b->bt_) world.removeRigidBody(b->bt_.get());
      b->inWorld_ = false;
    }
    for (Collider* c : colliders) {
      if (c->standalone_) world.removeCollisionObject(c->standalone_.get());
      c->inWorld_ = false;
    }
  }

  // The user index tells which type the user pointer has; the two are set together where the
  // Bullet object is built. `childIndex` counts only for bodies, where it is the place in the
  // compound.
  static Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kStandaloneCollider)
      return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
      return static_cast<RigidBody*>(o->getUserPointer())->childCollider(childIndex);
    }
    return nullptr;
  }

  static RigidBody* bodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject ? static_cast<RigidBody*>(o->getUserPointer())
                                            : nullptr;
  }

  // The nearest enabled body at or above the collider's object.
  RigidBody* owningBody(const Collider& c) const {
    // Triggers, planes and meshes stand alone even below a body.
    if (c.isTrigger() || !c.canBeDynamic()) return nullptr;
    for (const engine::SceneObject* o = &c.object(); o; o = o->parent()) {
      for (const auto& comp : o->components()) {
        auto* b = dynamic_cast<RigidBody*>(comp.get());
        if (b && b->inWorld_) return b;
      }
    }
    return nullptr;
  }

  // Leaves shape_ alone when there is no standalone object, since the shape may then be part of a
  // body's compound. Otherwise the object goes before the shape it points at.
  void removeStandalone(Collider& c) {
    if (!c.standalone_) return;
    world.removeCollisionObject(c.standalone_.get());
    c.standalone_.reset();
    c.shape_.reset();
  }

  // The body's compound still holds a bare pointer to the shape freed here, so the body must be
  // rebuilt before the next step or cast. dirty_ asks for that; a caller outside resolve() must
  // set needsResolve as well.
  void detachFromBody(Collider& c) {
    if (!c.body_) return;
    std::erase(c.body_->colliders_, &c);
    c.body_->dirty_ = true;
    c.body_ = nullptr;
    c.childIndex_ = -1;
    c.shape_.reset();
  }

  void buildStandalone(Collider& c) {
    c.shape_.reset();
    c.shape_ = c.makeShape(c.object().transform().lossyScale());
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    Vec3 p;
    Quat q;
    colliderFrame(c, p, q);
    obj->setWorldTransform(toBt(p, q));
    // The pose Bullet now has; syncFromTransforms() moves a follower only when its object's pose
    // differs from this.
    c.lastPos_ = p;
    c.lastRot_ = q;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds contact points for such an object but does not push anything apart.
    // scanContacts() and the ray filter also know a trigger by this flag.
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setFriction(c.friction());
    obj->setRestitution(c.restitution());
    obj->setUserPointer(&c);
    obj->setUserIndex(kStandaloneCollider);
    // Standalone colliders share the static group and mask that group out, so they never pair with
    // one another: a trigger does not notice a wall.
    world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Asleep, its bounds are not refreshed every sub-step (the world only refreshes active
    // objects); one moved by code gets them refreshed where it is moved.
    obj->forceActivationState(ISLAND_SLEEPING);
    c.standalone_ = std::move(obj);
  }

  // Makes the Bullet body anew from the component and its colliders. The velocities are read
  // first, while the old body still exists, and given to the new one, so a change of shape does
  // not stop a moving body.
  void rebuildBody(RigidBody& b) {
    Vec3 v = b.velocity();
    Vec3 w = b.angularVelocity();
    if (b.bt_) {
      world.removeRigidBody(b.bt_.get());
      b.bt_.reset();
    }
    b.compound_.reset();
    const engine::Transform& t = b.object().transform();
    Vec3 objPos = t.position();
    Quat objRot = t.rotation();
    // Bullet places a body by its centre of mass, so the frame sits at com_ and not at the
    // object's origin; toLocal brings each collider's world pose into it.
    btTransform comFrame = toBt(objPos + objRot * b.com_, objRot);
    btTransform toLocal = comFrame.inverse();

    btCollisionShape* shape = &emptyShape;
    if (!b.colliders_.empty()) {
      b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders_.size()));
      for (size_t i = 0; i < b.colliders_.size(); ++i) {
        Collider& c = *b.colliders_[i];
        c.shape_.reset();
        c.shape_ = c.makeShape(c.object().transform().lossyScale());
        // Must equal the shape's place in the compound: contacts and ray hits come back with that
        // index, and childCollider() is asked for the collider by it.
        c.childIndex_ = static_cast<int>(i);
        Vec3 p;
        Quat q;
        colliderFrame(c, p, q);
        b.compound_->addChildShape(toLocal * toBt(p, q), c.shape_.get());
      }
      shape = b.compound_.get();
    }
    // Bullet takes a mass of 0 as a body that forces cannot move.
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic_ ? 0 : b.mass_, nullptr, shape);
    if (!b.colliders_.empty()) {
      // A body has one surface in Bullet, so its first collider's friction and bounciness stand
      // for the whole compound.
      info.m_friction = b.colliders_.front()->friction();
      info.m_restitution = b.colliders_.front()->restitution();
    }
    b.bt_ = std::make_unique<btRigidBody>(info);
    b.bt_->setWorldTransform(comFrame);
    b.bt_->setInterpolationWorldTransform(comFrame);
    b.bt_->setUserPointer(&b);
    b.bt_->setUserIndex(kBodyObject);
    b.applyFlags();
    b.applyMassProps();
    // Fast bodies against thin walls.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = hi - lo;
    float smallest = std::min({ext.x(), ext.y(), ext.z()});
    if (!b.colliders_.empty() && smallest > 0) {
      // A smallest side of 1 gives a threshold of 0.5 and a swept sphere of radius 0.4, which fits
      // inside the shape. A body without colliders has no extent to go by and gets neither.
      b.bt_->setCcdMotionThreshold(smallest * 0.5f);
      b.bt_->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    world.addRigidBody(b.bt_.get());
    b.applyFlags();  // adding to the world resets gravity
    if (!b.kinematic_) {
      b.bt_->setLinearVelocity(toBt(v));
      b.bt_->setAngularVelocity(toBt(w));
    }
    // Recorded as already written, so that the next sync does not take this pose for a move by
    // code.
    b.writtenPos_ = objPos;
    b.writtenRot_ = objRot;
    b.dirty_ = false;
  }

  // Brings the Bullet objects up to date in two passes: first each collider goes to its nearest
  // enabled body or stands alone, then the dirty bodies are rebuilt. Bodies come second because
  // the first pass changes their collider lists.
  void resolve() {
    if (!needsResolve) return;
    needsResolve = false;
    followersDirty = true;
    for (Collider* c : colliders) {
      RigidBody* owner = owningBody(*c);
      if (owner) {
        removeStandalone(*c);
        if (c->body_ != owner) {
          detachFromBody(*c);
          c->body_ = owner;
          owner->colliders_.push_back(c);
          owner->dirty_ = true;
        }
      } else {
        detachFromBody(*c);
        if (!c->standalone_) buildStandalone(*c);
      }
    }
    for (RigidBody* b : bodies) {
      if (b->dirty_ || !b->bt_) rebuildBody(*b);
    }
  }

  // With its pairs forgotten, a disabled trigger sends no exit, and a collider enabled again while
  // still touching counts as newly entered.
  void dropPairsOf(uint64_t id) {
    auto drop = [id](std::map<PairKey, Contact>& m) {
      std::erase_if(m,
                    [id](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
    };
    drop(previous);
    drop(current);
  }

  void syncFromTransforms() {
    for (RigidBody* b : bodies) {
      if (!b->bt_) continue;
      const engine::Transform& t = b->object().transform();
      Vec3 p = t.position();
      Quat q = t.rotation();
      // A dynamic body keeps Bullet's own pose unless code moved its object since the last write.
      // A kinematic one is driven by its object and is placed at every step.
      if (!b->kinematic_ && samePose(p, q, b->writtenPos_, b->writtenRot_)) continue;
      btTransform frame = toBt(p + q * b->com_, q);
      b->bt_->setWorldTransform(frame);
      b->bt_->setInterpolationWorldTransform(frame);
      b->bt_->activate();
      b->writtenPos_ = p;
      b->writtenRot_ = q;
    }
    if (followersDirty) {
      followersDirty = false;
      followers.clear();
      for (Collider* c : colliders)
        if (c->standalone_ && (c->isTrigger() || c->movable())) followers.push_back(c);
    }
    for (Collider* c : followers) {
      Vec3 p;
      Quat q;
      colliderFrame(*c, p, q);
      if (samePose(p, q, c->lastPos_, c->lastRot_)) continue;
      c->standalone_->setWorldTransform(toBt(p, q));
      // A standalone collider sleeps, so the sub-step will not refresh its bounds; without this
      // the broadphase would look for it at its old place.
      world.updateSingleAabb(c->standalone_.get());
      c->lastPos_ = p;
      c->lastRot_ = q;
    }
  }

  // Velocity of the body's point as v + w x r, from the values saved before the sub-step. A spin
  // of (0, 2, 0) moves a point 1 along x at (0, 0, -2). Standalone colliders and kinematic bodies
  // count as still.
  static Vec3 preStepVelocityAt(const btCollisionObject* o, Vec3 point) {
    RigidBody* b = bodyOf(o);
    if (!b || b->kinematic_) return {};
    Vec3 com = fromBt(b->bt_->getCenterOfMassPosition());
    return b->preVelocity_ + cross(b->preAngularVelocity_, point - com);
  }

  // Records at most one contact a manifold: the first point close enough whose two sides are
  // colliders of ours.
  void scanContacts() {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      if (points == 0) continue;
      const btCollisionObject* oa = m->getBody0();
      const btCollisionObject* ob = m->getBody1();
      bool trigger = ((oa->getCollisionFlags() | ob->getCollisionFlags()) &
                      btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        // A trigger needs real contact, a solid pair only nearness: points 0.01 apart count for
        // two solids but not for a trigger.
        if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
        Collider* ca = colliderOf(oa, pt.m_index0);
        Collider* cb = colliderOf(ob, pt.m_index1);
        if (!ca || !cb || ca == cb) continue;
        // Bullet may list a pair either way round. Ids 7 and 3 give the key {3, 7} with collider 3
        // as `a`, and the normal and velocity are turned to match; otherwise one pair could pass
        // for two.
        bool swap = ca->id_ > cb->id_;
        PairKey key = swap ? PairKey{cb->id_, ca->id_} : PairKey{ca->id_, cb->id_};
        // `current` collects over all sub-steps of a step, and the first sighting stays. The
        // reported velocity is thus that of the impact, not what the solver left of it in a later
        // sub-step.
        if (current.count(key)) break;
        Contact c;
        c.trigger = trigger;
        Vec3 pa = fromBt(pt.getPositionWorldOnA());
        Vec3 pb = fromBt(pt.getPositionWorldOnB());
        c.point = (pa + pb) * 0.5f;
        Vec3 normalOnA = fromBt(pt.m_normalWorldOnB);  // points from b toward a
        Vec3 rel = preStepVelocityAt(oa, c.point) - preStepVelocityAt(ob, c.point);
        if (swap) {
          c.a = cb;
          c.b = ca;
          c.normalOnA = -normalOnA;
          c.relativeVelocity = -rel;
        } else {
          c.a = ca;
          c.b = cb;
          c.normalOnA = normalOnA;
          c.relativeVelocity = rel;
        }
        current.emplace(key, c);
        break;
      }
    }
  }

  // Objects that hear about a collider's events: its own and its body's.
  template <typename Fn>
  static void forListeners(Collider& c, Fn&& fn) {
    engine::SceneObject* own = &c.object();
    engine::SceneObject* bodyObj =
        c.attachedRigidBody() ? &c.attachedRigidBody()->object() : nullptr;
    auto call = [&fn](engine::SceneObject& o) {
      const auto& comps = o.components();
      // Hooks may add or remove components, so the list is walked by index and its size read again
      // each time. Components added meanwhile are not called for this event.
      size_t n = comps.size();
      for (size_t i = 0; i < n && i < comps.size(); ++i) {
        engine::Component* comp = comps[i].get();
        if (comp->isActiveAndEnabled()) fn(*comp);
      }
    };
    call(*own);
    if (bodyObj && bodyObj != own) call(*bodyObj);
  }

  // Solid contacts name the body's object, so a hit on any part of a compound reports the whole;
  // trigger hooks get the collider's own object instead.
  static engine::SceneObject& reportedObject(Collider& c) {
    return c.attachedRigidBody() ? c.attachedRigidBody()->object() : c.object();
  }

  void deliver() {
    // Take the lists first: hooks may enable, disable or destroy colliders.
    std::vector<Contact> entered, left;
    for (const auto& [key, c] : current) {
      if (!previous.count(key)) entered.push_back(c);
    }
    // Only triggers report an end; a solid pair that parts is just forgotten.
    for (const auto& [key, c] : previous) {
      if (!current.count(key) && c.trigger) left.push_back(c);
    }
    // Done before any hook runs, so that a collider disabled by a hook has its pairs dropped from
    // the very set the next step compares with.
    previous.swap(current);
    current.clear();

    auto alive = [](Collider* c) { return c->inWorld_; };
    for (const Contact& c : entered) {
      if (!alive(c.a) || !alive(c.b)) continue;
      if (c.trigger) {
        forListeners(*c.a, [&](engine::Component& k) { k.onTriggerEnter(c.b->object()); });
        if (alive(c.a) && alive(c.b)) {
          forListeners(*c.b, [&](engine::Component& k) { k.onTriggerEnter(c.a->object()); });
        }
      } else {
        // Each side hears the other's object, its own velocity relative to the other and a normal
        // pointing toward itself. If `a` falls at (0, -5, 0) onto `b`, then `b` hears (0, 5, 0).
        engine::Collision forA{&reportedObject(*c.b), c.relativeVelocity, c.point, c.normalOnA};
        engine::Collision forB{&reportedObject(*c.a), -c.relativeVelocity, c.point, -c.normalOnA};
        forListeners(*c.a, [&](engine::Component& k) { k.onCollision(forA); });
        if (alive(c.a) && alive(c.b)) {
          forListeners(*c.b, [&](engine::Component& k) { k.onCollision(forB); });
        }
      }
    }
    for (const Contact& c : left) {
      if (!alive(c.a) || !alive(c.b)) continue;
      forListeners(*c.a, [&](engine::Component& k) { k.onTriggerExit(c.b->object()); });
      if (alive(c.a) && alive(c.b)) {
        forListeners(*c.b, [&](engine::Component& k) { k.onTriggerExit(c.a->object()); });
      }
    }
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(toBt(gravity_));
  // Refreshing every static collider's bounds each sub-step was half the cost of a step.
  impl_->world.setForceUpdateAllAabbs(false);
}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// One world a scene, owned by the scene and made at the first call.
PhysicsWorld& PhysicsWorld::of(engine::Scene& scene) {
  if (auto* w = scene.system<PhysicsWorld>()) return *w;
  return scene.addSystem(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::setGravity(Vec3 g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
  // Bullet hands the new gravity to its bodies itself, so each body's own flags are applied again
  // afterwards.
  for (RigidBody* b : impl_->bodies) {
    if (b->bt_) b->applyFlags();
  }
}

// Does pending rebuilds only. An object merely moved since the last step is not followed until
// physicsStep() syncs it, and the casts see the same state.
void PhysicsWorld::refresh() {
  impl_->resolve();
}

void PhysicsWorld::colliderEnabled(Collider& c) {
  if (c.inWorld_) return;
  c.inWorld_ = true;
  // Given once and kept through disabling and enabling again.
  if (c.id_ == 0) c.id_ = impl_->nextId++;
  impl_->colliders.push_back(&c);
  impl_->needsResolve = true;
}

void PhysicsWorld::colliderDisabled(Collider& c) {
  if (!c.inWorld_) return;
  c.inWorld_ = false;
  impl_->removeStandalone(c);
  impl_->detachFromBody(c);
  std::erase(impl_->colliders, &c);
  impl_->dropPairsOf(c.id_);
  impl_->needsResolve = true;
  // `followers` may still hold this collider; the mark has it rebuilt before it is next read.
  impl_->followersDirty = true;
}

void PhysicsWorld::colliderFollowingChanged() {
  impl_->followersDirty = true;
}

// Unlike disabling, this keeps the collider's contact pairs, so a trigger reshaped during an
// overlap does not report entering twice.
void PhysicsWorld::colliderChanged(Collider& c) {
  // Rebuilt from scratch at the next refresh.
  impl_->removeStandalone(c);
  if (c.body_) c.body_->dirty_ = true;
  impl_->detachFromBody(c);
  impl_->needsResolve = true;
  impl_->followersDirty = true;
}

// For a body already in the world this just asks for a rebuild.
void PhysicsWorld::bodyEnabled(RigidBody& b) {
  if (!b.inWorld_) {
    b.inWorld_ = true;
    if (b.id_ == 0) b.id_ = impl_->nextId++;
    impl_->bodies.push_back(&b);
  }
  b.dirty_ = true;
  impl_->needsResolve = true;
}

void PhysicsWorld::bodyDisabled(RigidBody& b) {
  if (!b.inWorld_) return;
  b.inWorld_ = false;
  if (b.bt_) {
    // Saved now, as the Bullet body that holds the live values is freed below.
    b.velocity_ = b.velocity();
    b.angularVelocity_ = b.angularVelocity();
    impl_->world.removeRigidBody(b.bt_.get());
    b.bt_.reset();
  }
  b.compound_.reset();
  // Walks a copy, because detachFromBody() erases from the body's own list. The colliders stay
  // enabled, and the next resolve() puts them under a higher body or on their own.
  for (Collider* c : std::vector<Collider*>(b.colliders_)) {
    impl_->detachFromBody(*c);
    impl_->dropPairsOf(c->id_);
  }
  std::erase(impl_->bodies, &b);
  impl_->needsResolve = true;
}

void PhysicsWorld::objectDestroyed(engine::SceneObject& /*object*/) {
  // Its components have already been disabled, which took them out of the world.
}

// Listeners are not owned, are held once however often they are added, and are called in the order
// they were added.
void PhysicsWorld::addSubstepListener(SubstepListener* listener) {
  if (std::find(impl_->listeners.begin(), impl_->listeners.end(), listener) ==
      impl_->listeners.end()) {
    impl_->listeners.push_back(listener);
  }
}

void PhysicsWorld::removeSubstepListener(SubstepListener* listener) {
  std::erase(impl_->listeners, listener);
}

// One step of `dt`, cut into equal sub-steps: 0.02 in 4 parts gives h = 0.005. With no time to
// pass it still does the pending rebuilds, but moves nothing and calls no hook.
void PhysicsWorld::physicsStep(float dt) {
  Impl& im = *impl_;
  im.resolve();
  if (dt <= 0) return;
  im.syncFromTransforms();
  float h = dt / static_cast<float>(substeps_);
  for (int s = 0; s < substeps_; ++s) {
    for (RigidBody* b : im.bodies) {
      if (!b->bt_ || b->kinematic_) continue;
      // Taken before forces, listeners and the solver act, since contacts report the speed at
      // which things met.
      b->preVelocity_ = fromBt(b->bt_->getLinearVelocity());
      b->preAngularVelocity_ = fromBt(b->bt_->getAngularVelocity());
      if (b->force_ != Vec3{} || b->torque_ != Vec3{}) {
        b->bt_->activate();
        // Bullet clears forces after each stepSimulation(), so the step's force is applied anew in
        // every sub-step and dropped only after the last.
        b->bt_->applyCentralForce(toBt(b->force_));
        b->bt_->applyTorque(toBt(b->torque_));
      }
    }
    for (size_t i = 0; i < im.listeners.size(); ++i) im.listeners[i]->onPhysicsSubstep(h);
    // With a maximum of 0 Bullet simulates exactly `h` in one go, with no time carried over or
    // interpolated.
    im.world.stepSimulation(h, 0);
    im.scanContacts();
  }
  for (RigidBody* b : im.bodies) {
    b->force_ = {};
    b->torque_ = {};
    if (!b->bt_ || b->kinematic_) continue;
    Vec3 p = b->position();
    Quat q = b->rotation();
    engine::Transform& t = b->object().transform();
    t.setPosition(p);
    t.setRotation(q);
    // Read back what the transform holds, so that only a real move by code counts as one.
    b->writtenPos_ = t.position();
    b->writtenRot_ = t.rotation();
  }
  ++steps_;
  // Last, so that hooks find the final poses, the new step count and lists they may change.
  im.deliver();
}

namespace {

// Keeps the nearest hit that passes the filter. `filter` is a reference and must outlive the cast.
struct RayCallback : btCollisionWorld::RayResultCallback {
  const CastFilter& filter;
  btVector3 from, to;
  btVector3 point, normal;
  const btCollisionObject* hitObject = nullptr;
  int child = -1;

  RayCallback(const CastFilter& f, btVector3 a, btVector3 b) : filter(f), from(a), to(b) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o) return false;
    if (filter.triggers == QueryTriggers::Ignore &&
        (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
      return false;
    }
    const engine::SceneObject* so = nullptr;
    if (o->getUserIndex() == kBodyObject) {
      auto* b = static_cast<const RigidBody*>(o->getUserPointer());
      if (b == filter.ignoreBody) return false;
      // A compound is filtered by the layer of the body's object; the layers of its colliders'
      // objects play no part.
      so = &b->object();
    } else if (o->getUserIndex() == kStandaloneCollider) {
      so = &static_cast<const Collider*>(o->getUserPointer())->object();
    } else {
      return false;
    }
    return inMask(filter.layers, so->layer());
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // Equal distances pass, so of two surfaces in the same place the one tested last wins.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hitObject = r.m_collisionObject;
    // For a compound Bullet puts the child's index here. A standalone mesh gives a triangle number
    // instead, which colliderOf() ignores.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    point = from.lerp(to, r.m_hitFraction);
    return r.m_hitFraction;
  }
};

}  // namespace

// `direction` need not have length 1: (0, 0, 2) with a distance of 10 is scaled by 5 and ends 10
// away.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           const CastFilter& filter) {
  float len = direction.length();
  if (len <= 0 || maxDistance <= 0) return false;
  // Bullet needs an end point: an endless ray is a very long one.
  float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e5f;
  return linecast(origin, origin + direction * (reach / len), hit, filter);
}

namespace {

// The ray's end as raycast() works it out; false for a ray that cannot hit anything.
bool rayEnds(const RayQuery& q, btVector3& a, btVector3& b) {
  float len = q.direction.length();
  if (len <= 0 || q.maxDistance <= 0) return false;
  float reach = std::isfinite(q.maxDistance) ? q.maxDistance : 1.0e5f;
  a = toBt(q.origin);
  b = toBt(q.origin + q.direction * (reach / len));
  // Far from the world's origin a very short ray can round to no length at all.
  return (b - a).length2() > 0;
}

// Leaves `hit` untouched when it returns false. The distance is the ray's length times the hit
// fraction: 10 long, hit at 0.25, gives 2.5.
bool answerOf(const RayCallback& cb, const btVector3& a, const btVector3& b, RaycastHit& hit) {
  if (!cb.hitObject) return false;
  Collider* c = PhysicsWorld::Impl::colliderOf(cb.hitObject, cb.child);
  if (!c) return false;
  hit.point = fromBt(cb.point);
  hit.normal = fromBt(cb.normal.normalized());
  hit.distance = (b - a).length() * cb.m_closestHitFraction;
  hit.collider = c;
  hit.rigidBody = PhysicsWorld::Impl::bodyOf(cb.hitObject);
  hit.object = &c->object();
  return true;
}

struct CollectProxies : btBroadphaseAabbCallback {
  explicit CollectProxies(std::vector<const btDbvtProxy*>& o) : out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    // The cast down holds because the broadphase is a btDbvtBroadphase, whose proxies are of this
    // type.
    out.push_back(static_cast<const btDbvtProxy*>(proxy));
    return true;
  }
  std::vector<const btDbvtProxy*>& out;
};

}  // namespace

// Casts many rays with one walk of the broadphase: a box query collects the candidates for all,
// then each ray tests them by itself. Only as many rays are cast as there are answers.
void PhysicsWorld::raycastAll(std::span<const RayQuery> rays, std::span<RayAnswer> answers,
                              const CastFilter& filter) {
  Impl& im = *impl_;
  im.resolve();
  const size_t n = std::min(rays.size(), answers.size());
  // Starts inside out, so the first end point sets both corners.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    answers[i] = {};
    btVector3 a, b;
    if (!rayEnds(rays[i], a, b)) continue;
    lo.setMin(a);
    lo.setMin(b);
    hi.setMax(a);
    hi.setMax(b);
    any = true;
  }
  if (!any) return;
  // Every collider a ray's own broadphase walk would reach lies in the box round all the rays
  // (a little larger, for rounding). The tree hands leaves over in the same depth-first order
  // to a box query as to a ray, so each ray below meets its colliders in the order it would
  // have alone, which keeps a tie between two surfaces going the same way.
  const btVector3 pad(1e-3f, 1e-3f, 1e-3f);
  im.rayCandidates.clear();
  CollectProxies collect(im.rayCandidates);
  im.broadphase.aabbTest(lo - pad, hi + pad, collect);
  const btVector3 zero(0, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    btVector3 a, b;
    if (!rayEnds(rays[i], a, b)) continue;
    RayCallback cb(filter, a, b);
    // As the world's own ray walk sets itself up.
    btVector3 dir = b - a;
    dir.normalize();
    btVector3 inv;
    unsigned int signs[3];
    for (int k = 0; k < 3; ++k) {
      // For a ray from (0, 0, 0) to (3, 0, 4) dir is (0.6, 0, 0.8) and lambdaMax 5; the zero in y
      // becomes a huge inverse instead of a division by zero.
      inv[k] = dir[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[k];
      signs[k] = inv[k] < 0.0;
    }
    const btScalar lambdaMax = dir.dot(b - a);
    btTransform from, to;
    from.setIdentity();
    from.setOrigin(a);
    to.setIdentity();
    to.setOrigin(b);
    for (const btDbvtProxy* proxy : im.rayCandidates) {
      // Nothing can be nearer than a hit at the ray's start.
      if (cb.m_closestHitFraction == btScalar(0.f)) break;
      btVector3 bounds[2] = {proxy->leaf->volume.Mins() - zero, proxy->leaf->volume.Maxs() - zero};
      btScalar tmin = 1.f, lambdaMin = 0.f;
      if (!btRayAabb2(a, inv, signs, bounds, tmin, lambdaMin, lambdaMax)) continue;
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
      btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(),
                                      cb);
    }
    answers[i].hit = answerOf(cb, a, b, answers[i].nearest);
  }
}

// Resolves first, so colliders changed since the last step are hit in their new form. `hit` is
// written only when the result is true.
bool PhysicsWorld::linecast(Vec3 from, Vec3 to, RaycastHit& hit, const CastFilter& filter) {
  impl_->resolve();
  btVector3 a = toBt(from), b = toBt(to);
  if ((b - a).length2() <= 0) return false;
  RayCallback cb(filter, a, b);
  impl_->world.rayTest(a, b, cb);
  if (!cb.hitObject) return false;
  Collider* c = Impl::colliderOf(cb.hitObject, cb.child);
  if (!c) return false;
  hit.point = fromBt(cb.point);
  hit.normal = fromBt(cb.normal.normalized());
  hit.distance = (b - a).length() * cb.m_closestHitFraction;
  hit.collider = c;
  hit.rigidBody = Impl::bodyOf(cb.hitObject);
  hit.object = &c->object();
  return true;
}

}  // namespace cs::physics
